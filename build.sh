#!/usr/bin/env bash
# Sorvel's two set-up commands:
#   ./build.sh run    build the program and start it
#   ./build.sh test   build everything with AddressSanitizer and UBSan and run every test
# Each installs the Debian packages that are missing (as root), or prints the apt-get line.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$root"

packages=(g++ cmake ninja-build ccache pkg-config libgtest-dev libbenchmark-dev libpixman-1-dev
  zlib1g-dev libpng-dev libjpeg-dev liblua5.1-0-dev libtinyxml-dev libboost-dev qt6-base-dev
  libgl-dev libharfbuzz-dev fonts-ipafont-gothic fonts-ipafont-mincho fonts-droid-fallback fonts-noto-cjk fontconfig
  python3 python3-pil python3-fonttools python3-freetype libxml2-utils libsane-dev
  libmypaint-dev assimp-utils python3-psd-tools imagemagick libvips-dev ffmpeg sane-utils poppler-utils clang
  qt6-translations-l10n qt6-wayland weston xvfb openbox icewm mutter fluxbox xfwm4 x11-utils xdotool libxcb1-dev)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  else
    echo "These packages are missing. Install them, then run this command again:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
}

configure() {
  local dir=$1
  shift
  local launcher=()
  if command -v ccache >/dev/null 2>&1; then
    # Relative paths in the cache keys let a fresh clone anywhere reuse earlier results.
    export CCACHE_BASEDIR="$root"
    export CCACHE_NOHASHDIR=true
    # Lets the precompiled headers (cmake/Sorvel.cmake) and the sources that use them be cached.
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$root" -B "$dir" -G Ninja "${launcher[@]}" "$@"
}

jobs=$(nproc 2>/dev/null || echo 2)

# True when the compiler can build libFuzzer programs (clang with its runtime, Debian's
# libclang-rt-14-dev).
links_libfuzzer() {
  local probe
  probe=$(mktemp -d)
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    > "$probe/probe.cpp"
  local status=0
  "$1" -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1 || status=1
  rm -rf "$probe"
  return $status
}

# The test build uses g++, and the fuzz targets run over their seed inputs. With CXX=clang++ it
# uses clang and, when clang can link libFuzzer, fuzzes each target for a few seconds.
test_compiler() {
  local cxx=${CXX:-}
  [ -z "$cxx" ] && return 0
  case "$("$cxx" --version 2>/dev/null | head -n 1)" in
    *clang*) ;;
    *)
      echo "-DCMAKE_CXX_COMPILER=$(command -v "$cxx") -DCMAKE_C_COMPILER=$(command -v "${CC:-gcc}")" \
        "-DSORVEL_FUZZ=OFF"
      return 0
      ;;
  esac
  # Full paths, so that a second configure sees the compilers it cached.
  local cc
  cc=$(command -v "${CC:-${cxx%++}}" || echo "${CC:-${cxx%++}}")
  cxx=$(command -v "$cxx")
  if links_libfuzzer "$cxx"; then
    echo "-DCMAKE_CXX_COMPILER=$cxx -DCMAKE_C_COMPILER=$cc -DSORVEL_FUZZ=ON"
  else
    echo "Note: $cxx cannot link libFuzzer (libclang-rt-14-dev): the fuzz targets only run their seeds." >&2
    # clang was asked for by name; otherwise g++ builds.
    [ -n "${CXX:-}" ] && echo "-DCMAKE_CXX_COMPILER=$cxx -DCMAKE_C_COMPILER=$cc -DSORVEL_FUZZ=OFF"
  fi
  return 0
}

case "${1:-}" in
  run)
    install_missing
    configure build/release -DCMAKE_BUILD_TYPE=Release -DSORVEL_TESTS=OFF
    cmake --build build/release -j "$jobs"
    shift
    exec build/release/app/sorvel "$@"
    ;;
  test)
    install_missing
    start=$SECONDS
    read -r -a compiler <<< "$(test_compiler)"
    # Line tables (-g1) are all the sanitizers' reports need; full debug information would cost a
    # fifth more compile time and twice the object size.
    configure build/test "${compiler[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVEL_SANITIZE=ON \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1"
    configured=$SECONDS
    cmake --build build/test -j "$jobs"
    built=$SECONDS
    export QT_QPA_PLATFORM=offscreen
    # Tests compare our encoders with the system's own tools (Python with Pillow, xmllint, iconv).
    export PATH="/usr/bin:/bin:$PATH"
    status=0
    # The tree compiles with clang as well: a syntax-only pass over every source, unless clang built
    # it already. It runs beside the tests at the lowest priority, so that it takes only the
    # processor time they leave (tests waiting on a window manager or a child process, the last
    # long tests of the run) and slows no test down; its report follows theirs.
    clang_pid=
    clang_log=build/test/clang_syntax_check.log
    case "${compiler[*]:-}" in
      *clang*) ;;
      *)
        nice -n 19 python3 tools/clang_syntax_check.py build/test --jobs "$jobs" > "$clang_log" 2>&1 &
        clang_pid=$!
        # An interrupted run leaves no check running behind it.
        trap '[ -n "$clang_pid" ] && kill "$clang_pid" 2>/dev/null' EXIT
        ;;
    esac
    # The tests run in groups, a few processes per folder (cmake/Sorvel.cmake); the same tests one
    # by one are labelled "each".
    ctest --test-dir build/test --output-on-failure -j "$jobs" --timeout 600 -LE each || status=$?
    echo "GoogleTest: $(grep -c '^\[       OK \]' build/test/Testing/Temporary/LastTest.log || true) tests passed"
    tested=$SECONDS
    clang_check=
    if [ -n "$clang_pid" ]; then
      wait "$clang_pid" || status=$?
      clang_pid=
      cat "$clang_log"
      clang_check=", clang check $((SECONDS - built))s beside them, $((SECONDS - tested))s after them"
    fi
    # The times of the steps, to keep an eye on what CI spends.
    echo "configure $((configured - start))s, build $((built - configured))s," \
      "tests $((tested - built))s$clang_check on $jobs jobs"
    exit $status
    ;;
  *)
    echo "usage: ./build.sh run | ./build.sh test" >&2
    exit 2
    ;;
esac
