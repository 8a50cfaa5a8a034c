#!/usr/bin/env bash
# Set-up for Tavro: installs missing Debian packages, builds into build/, makes data/, then plays or tests.
#   bash scripts/setup.sh play      build the game and the data builder, make data/, start the game
#   bash scripts/setup.sh test      build everything and run the whole test suite
#   bash scripts/setup.sh package   build the programs and the Debian package into dist/
#   bash scripts/setup.sh windows   cross-build tavro.exe and write dist/tavro-windows-x64.zip and dist/tavro-setup-x64.exe
#   bash scripts/setup.sh web       build the browser page with Emscripten into build-web/ and write dist/tavro-web/
# JOBS sets the build and test parallelism (default: the number of cores).
set -euo pipefail

# Debian packages, one list per mode; each mode installs only its own list.
# play: the compiler and build tools, SDL2, the speech-dispatcher client's header (libspeechd-dev;
# the library is loaded at run time), and what tavro-mkdata needs to make data/ (cairo
# drawing, FreeType and the DejaVu fonts, libfluidsynth and the General MIDI soundfont).
PLAY_PACKAGES="g++ cmake ninja-build pkg-config libsdl2-dev libspeechd-dev libcairo2-dev libfreetype-dev fonts-dejavu-core fonts-dejavu-extra libfluidsynth-dev fluid-soundfont-gm"
# package: the Debian packages (CPack, dpkg-shlibdeps and file, dpkg-buildflags) and their checks
# (desktop entry, lintian, AppStream metainfo, manual pages).
PACKAGE_PACKAGES="$PLAY_PACKAGES dpkg-dev file desktop-file-utils lintian appstream man-db"
# windows: the mingw-w64 cross compilers (the -posix ones, for C++ threads), zip and nsis (the installer).
WINDOWS_PACKAGES="$PLAY_PACKAGES g++-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix zip nsis"
# test: all of the above, GoogleTest, Google Benchmark and libsndfile (the sound benchmark), the
# real-window tests (Xvfb, xdotool, ImageMagick, x11-apps, xwininfo from x11-utils), sanitizers and fuzzers (clang), Wine
# to run the Windows test binaries and tavro.exe (GoogleTest is built from the googletest
# package's sources), X pointer images for the Windows window test, Xlib for the backend contract's
# X11 side (focus, unmapping, the pixels on screen), nsis for the installer test,
# tmux for a console that the Windows console test reads back as a person sees it, GNOME's
# settings schemas for the test of the screen-reader setting that turns speech on.
TEST_PACKAGES="$PACKAGE_PACKAGES g++-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix zip nsis libgtest-dev googletest libbenchmark-dev libpng-dev libsndfile1-dev xvfb xauth xdotool imagemagick x11-apps x11-utils clang libclang-rt-dev wine wine64 libxfixes-dev libx11-dev tmux gsettings-desktop-schemas"
# web: Emscripten (which runs on node); the page's content is made by tavro-mkdata. The browser
# tests also need Chromium and npm (puppeteer-core through tests/web/package-lock.json): test's
# list. A node that brings its own npm (NodeSource's) needs no Debian npm, which would conflict
# with it.
WEB_PACKAGES="$PLAY_PACKAGES emscripten nodejs"
TEST_PACKAGES="$TEST_PACKAGES emscripten nodejs chromium"
command -v npm >/dev/null || TEST_PACKAGES="$TEST_PACKAGES npm"
# The CPU-in-play measurement (scripts/cpu_in_play.sh) plays a Debian patience game beside Tavro.
TEST_PACKAGES="$TEST_PACKAGES aisleriot"

MODE="${1:-play}"
case "$MODE" in play|test|package|windows|web) ;; *) echo "usage: bash scripts/setup.sh play|test|package|windows|web" >&2; exit 2 ;; esac
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

case "$MODE" in
  play) PACKAGES="$PLAY_PACKAGES" ;;
  package) PACKAGES="$PACKAGE_PACKAGES" ;;
  windows) PACKAGES="$WINDOWS_PACKAGES" ;;
  test) PACKAGES="$TEST_PACKAGES" ;;
  web) PACKAGES="$WEB_PACKAGES" ;;
esac
missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y $missing
  else
    echo "Missing packages. Install them with:"
    echo "  sudo apt-get install$missing"
    echo "or, where sudo is not set up, as root:"
    echo "  su -c 'apt-get install$missing'"
    exit 1
  fi
fi

JOBS="${JOBS:-$(nproc)}"
# Each mode configures what it builds, so switching modes in one build/ never keeps another
# mode's choice: play and windows build no tests (GoogleTest is not installed for them).
if [ "$MODE" = package ]; then
  # The packaged build has a folder of its own: /usr, and the hardening flags of dpkg-buildflags.
  cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DTAVRO_DEB_BUILDFLAGS=ON -DTAVRO_TESTS=OFF -DTAVRO_BENCH=OFF
  ninja -C build-deb -j "$JOBS" tavro tavro-pack tavro-mkdata  # what the packages hold and make their content
  rm -rf build-deb/package
  cpack --config build-deb/CPackConfig.cmake -B build-deb/package
  mkdir -p dist
  cp build-deb/package/*.deb dist/
  ls -l dist/*.deb
  exit 0
fi
if [ "$MODE" = test ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRO_TESTS=ON -DTAVRO_BENCH=ON
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRO_TESTS=OFF -DTAVRO_BENCH=OFF
fi
if [ "$MODE" = play ]; then
  ninja -C build -j "$JOBS" tavro tavro-mkdata  # only what playing needs: no tests, no benchmarks
elif [ "$MODE" = windows ]; then
  ninja -C build -j "$JOBS" tavro-mkdata  # the zip's data/ is made by the Linux data builder
elif [ "$MODE" = web ]; then
  ninja -C build -j "$JOBS" tavro-mkdata  # the page's content is made by the Linux data builder
else
  ninja -C build -j "$JOBS"
fi

if [ ! -d data ] && [ -x build/tavro-mkdata ]; then
  build/tavro-mkdata --out data
fi

if [ "$MODE" = play ]; then
  exec build/tavro "${@:2}"
fi

# The browser build: Emscripten into build-web/ (-O2, no sanitizers), the page written to
# dist/tavro-web/ with its content beside it, made afresh by tavro-mkdata in build-web/content
# (never the data/ a player may have played from). Debian's emscripten needs acorn from
# /usr/share/nodejs.
# build_web ON|OFF [TARGETS...]: with or without the test suites.
build_web() {
  export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
  rm -rf build-web/content
  build/tavro-mkdata --out build-web/content >/dev/null
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DTAVRO_TESTS="$1" -DTAVRO_WEB_DATA="$ROOT/build-web/content" -DTAVRO_WEB_DIST="$ROOT/dist/tavro-web"
  ninja -C build-web -j "$JOBS" "${@:2}"
}
if [ "$MODE" = web ]; then
  build_web OFF tavro web-dist
  echo "The page is in dist/tavro-web. Serve it and open http://localhost:8000/ in a browser:"
  echo "  python3 -m http.server -d dist/tavro-web"
  exit 0
fi

# The Windows build: cross-built with mingw-w64 into build-win/ (the test run uses it too).
configure_windows() {
  cmake -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DTAVRO_LINUX_BUILD="$ROOT/build" "$@"
}
if [ "$MODE" = windows ]; then
  configure_windows -DTAVRO_TESTS=OFF
  ninja -C build-win -j "$JOBS" tavro
  exec bash scripts/package_windows.sh build-win build dist/tavro-windows-x64.zip dist/tavro-setup-x64.exe
fi

ctest --test-dir build -j "$JOBS" --output-on-failure

# The Windows build and its tests under Wine, in a prefix of its own inside build-win/: the suite
# (scripts/wine_test.sh runs each test binary whole), tavro.exe played in a real window on Xvfb
# and its sound captured through ALSA (tests/wine).
configure_windows -DTAVRO_TESTS=ON
ninja -C build-win -j "$JOBS"
win_status=0
ctest --test-dir build-win -j "$JOBS" --output-on-failure || win_status=$?
WINEPREFIX="$ROOT/build-win/wine-prefix" wineserver -k 2>/dev/null || true
[ "$win_status" = 0 ] || exit "$win_status"

# The browser build: the platform-free suites and the backend contract under node, then the page
# played in Chromium and the backend contract in a page of its own.
build_web ON
ctest --test-dir build-web -j "$JOBS" --output-on-failure
(cd tests/web && npm ci --no-audit --no-fund)
bash tests/web/run.sh "$ROOT/dist/tavro-web" "$ROOT/build" "$ROOT/build-web/content"
bash tests/contract/web_contract.sh "$ROOT/build-web"

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRO_SANITIZE=ON -DTAVRO_BENCH=OFF
ninja -C build-asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -j "$JOBS" --output-on-failure


# Every loader's libFuzzer target for a bounded time on its seed corpus.
JOBS="$JOBS" bash scripts/fuzz.sh "${FUZZ_SECONDS:-30}"
