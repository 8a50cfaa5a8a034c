# Shared code of the content tools; defined once. tavro_tools_common (picture and sound files,
# sprite sets, measures) needs no drawing library, so tavro-pack builds for Windows too;
# tavro_tools_draw (cairo canvases, FreeType faces, surface conversions) serves tavro-mkdata.
if(NOT TARGET tavro_tools_common)
  file(GLOB _common CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/common/*.cpp)
  set(_drawing ${CMAKE_SOURCE_DIR}/tools/common/draw.cpp ${CMAKE_SOURCE_DIR}/tools/common/surfaces.cpp)
  list(REMOVE_ITEM _common ${_drawing})
  add_library(tavro_tools_common STATIC ${_common})
  target_include_directories(tavro_tools_common PUBLIC ${CMAKE_SOURCE_DIR}/tools/common)
  target_link_libraries(tavro_tools_common PUBLIC tavro_platform_headless)  # its PNG writer
  if(NOT WIN32)
    pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-ft freetype2)
    find_package(Threads REQUIRED)
    add_library(tavro_tools_draw STATIC ${_drawing})
    target_link_libraries(tavro_tools_draw PUBLIC tavro_tools_common PkgConfig::CAIRO Threads::Threads)
  endif()
endif()

# The tool tests (tests/tools) use this library too; the test target exists only once the
# whole directory is read, so the link is added at the end of it.
function(_tavro_link_tool_tests)
  if(TARGET test_tools)
    target_link_libraries(test_tools PRIVATE tavro_tools_common)
  endif()
endfunction()
if(NOT _TAVRO_TOOL_TESTS_DEFERRED)
  set(_TAVRO_TOOL_TESTS_DEFERRED ON)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _tavro_link_tool_tests)
endif()
