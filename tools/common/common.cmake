# Shared code of the content tools (image files, sprite sets, drawing helpers); defined once.
if(NOT TARGET tavro_tools_common)
  pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-ft freetype2)
  file(GLOB _common CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/common/*.cpp)
  add_library(tavro_tools_common STATIC ${_common})
  target_include_directories(tavro_tools_common PUBLIC ${CMAKE_SOURCE_DIR}/tools/common)
  target_link_libraries(tavro_tools_common PUBLIC PkgConfig::CAIRO)
  find_package(Threads REQUIRED)
  target_link_libraries(tavro_tools_common PUBLIC Threads::Threads)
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
