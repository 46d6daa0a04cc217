#!/bin/sh
# Installs the build into a temporary prefix and starts the installed program on a virtual X
# server: it must come up with its menus, read from the data folder of the prefix.
#   installed_program_test.sh CMAKE BUILD_DIR XVFB_RUN SOURCE_RESOURCES
set -eu
cmake=$1
build=$2
xvfb=$3
resources=$4
work=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$work"' EXIT INT TERM

"$cmake" --install "$build" --prefix "$work/prefix" > "$work/install.log"
# Every resource file (menus, tables, icons) is installed.
diff -r "$resources" "$work/prefix/share/ferrow/resources"
# The help pages made by the build are installed beside them, with the index the help opens.
for page in index.html helpfinder.html helpindex.txt; do
  [ -f "$work/prefix/share/ferrow/htmlhelp/$page" ] || { echo "no help page $page"; exit 1; }
done
# A home of its own: no profile of the user's is read, none is left behind.
mkdir -p "$work/home"
if ! HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    QT_QPA_PLATFORM=xcb "$xvfb" -a -s "-screen 0 1280x1024x24" \
    "$work/prefix/bin/ferrow" --print-menus > "$work/out" 2> "$work/err"; then
  echo "the installed program failed:"; cat "$work/out" "$work/err"; exit 1
fi
cat "$work/out"
grep -qx "resources: $work/prefix/share/ferrow/resources/" "$work/out" || { echo "resources not from the prefix"; exit 1; }
for menu in "&File" "&Edit" "&View"; do
  grep -qxF "menu: $menu" "$work/out" || { echo "no menu $menu"; exit 1; }
done
