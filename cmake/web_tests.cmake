# Tests of the browser build: the platform-free suites, built with em++ and run whole under node.
# Left out: folders that need processes, signals, rlimits, users or FIFOs (faults), the long
# soak, the content tools and the Wine scripts; the installed Linux game's roots and the
# folder-listing cache aged through utimensat; the Windows and the Linux forms.
file(GLOB TESTS_LEFT_OUT CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
     tests/faults/*.cpp tests/soak/*.cpp tests/tools/*.cpp tests/*/*_win32_test.cpp tests/*/*_linux_test.cpp)
list(APPEND TESTS_LEFT_OUT tests/shell/data_roots_test.cpp tests/platform/folder_listing_test.cpp)
# Synchronous instantiation: this toolchain's loader would fetch() a file path under node 18 and later.
set(TAVRO_WEB_TEST_LINK -sWASM_ASYNC_COMPILATION=0 -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
find_program(TAVRO_NODE node REQUIRED)
# Death tests need a child process, which node has not for a wasm program: files holding one
# are left out.
file(GLOB _web_all_tests CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} tests/*/*.cpp)
foreach(t ${_web_all_tests})
  file(READ ${CMAKE_SOURCE_DIR}/${t} _body)
  if(_body MATCHES "(EXPECT|ASSERT)_(EXIT|DEATH)")
    list(APPEND TESTS_LEFT_OUT ${t})
  endif()
endforeach()
