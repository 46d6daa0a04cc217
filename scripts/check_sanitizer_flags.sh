#!/usr/bin/env bash
# Fails unless every compile command of a build carries each of the given flags, so that no object
# of a sanitizer or fuzz build is compiled without them (a flag added to one folder's targets only
# would leave the library's undefined behaviour reported but not failing).
# Usage: check_sanitizer_flags.sh BUILD_DIR FLAG...
set -euo pipefail
build="$1"; shift
commands="$build/compile_commands.json"
[ -f "$commands" ] || { echo "no $commands" >&2; exit 1; }
total=$(grep -c '"command":' "$commands" || true)
[ "$total" -gt 0 ] || { echo "$commands lists no compile command" >&2; exit 1; }
status=0
for flag in "$@"; do
  missing=$( (grep '"command":' "$commands" | grep -v -F -e "$flag" || true) | wc -l)
  if [ "$missing" -ne 0 ]; then
    echo "$missing of $total compile commands in $build lack $flag, for example:" >&2
    (grep -n '"command":' "$commands" | grep -v -F -e "$flag" || true) | head -n 3 | cut -c1-300 >&2
    status=1
  fi
done
if [ "$status" -eq 0 ]; then echo "All $total compile commands in $build carry: $*"; fi
exit "$status"
