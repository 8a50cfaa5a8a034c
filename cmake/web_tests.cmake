# Tests of the browser build: the platform-free suites, built with em++ and run whole under node.
# Left out: folders that need processes, signals, rlimits, users or FIFOs (faults), the long
# soak, the content tools and the Wine scripts; the installed Linux game's roots and the
# folder-listing cache aged through utimensat; the Windows forms.
file(GLOB TESTS_LEFT_OUT CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
     tests/faults/*.cpp tests/soak/*.cpp tests/tools/*.cpp tests/*/*_win32_test.cpp)
list(APPEND TESTS_LEFT_OUT tests/shell/data_roots_test.cpp tests/platform/folder_listing_test.cpp)
set(TAVRO_WEB_TEST_LINK -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
find_program(TAVRO_NODE node REQUIRED)
