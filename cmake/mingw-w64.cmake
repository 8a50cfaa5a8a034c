# Cross-build for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64), static, no DLLs to ship.
# Configure and build (from the source folder):
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
#   ninja -C build-win
# The test binaries run under Wine: ctest --test-dir build-win (scripts/wine_run.sh runs each one).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The -posix flavour of the compilers: std::thread and std::mutex (the sound thread, GoogleTest).
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything linked in (libstdc++, libgcc, winpthread): the .exe files need only system DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
