# Shared by run.sh and test.sh: package installation and the build folder.
set -euo pipefail

FERROW_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
FERROW_JOBS="${FERROW_JOBS:-$(nproc 2>/dev/null || echo 4)}"

# Packages the program needs to build and run.
FERROW_RUN_PACKAGES=(build-essential cmake ninja-build pkg-config
  libpng-dev libjpeg62-turbo-dev libgif-dev zlib1g-dev libisal-dev
  qt6-base-dev libqt6opengl6-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri)
# Packages the tests need besides: GoogleTest, Google Benchmark, the independent tools that made
# and check the fixtures and open the exports (POV-Ray, assimp, ezdxf, rsvg, GDAL; PROJ's tools
# check the map projections), a virtual X server, a locale with a decimal comma, and CGAL (with the
# number libraries it needs) as the reference of the triangulation's tests and benchmark, and
# OpenCV's image processing as the reference of the Gaussian, convolution and magic wand benchmarks.
FERROW_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev imagemagick gdal-bin
  povray assimp-utils python3-ezdxf librsvg2-bin
  xvfb xauth x11-apps locales clang libclang-rt-dev libnoise-dev libcgal-dev libgmp-dev libmpfr-dev
  proj-bin libopencv-imgproc-dev)

ferrow_install_packages() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}

# A locale that writes a decimal comma, for the tests that prove numbers in files ignore it.
ferrow_ensure_comma_locale() {
  if locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then return 0; fi
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  if [ -f /etc/locale.gen ]; then
    $sudo sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
    $sudo locale-gen >/dev/null || true
  fi
}

ferrow_configure() {
  local dir="$1"; shift
  cmake -S "$FERROW_ROOT" -B "$dir" -G Ninja "$@"
}
