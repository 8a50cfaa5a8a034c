# tavro-mkdata: cairo drawing, FreeType fonts and the shared image code of tools/common (Linux only).
include(${CMAKE_SOURCE_DIR}/tools/common/common.cmake)
target_link_libraries(tavro-mkdata PRIVATE tavro_tools_draw)
# The music and jingles are rendered with libfluidsynth and a General MIDI soundfont.
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
target_link_libraries(tavro-mkdata PRIVATE PkgConfig::FLUIDSYNTH)
# The sound content tests in tests/tools run tavro-mkdata and tavro-pack; build them first.
function(_tavro_tool_tests_need_tools)
  if(TARGET test_tools)
    add_dependencies(test_tools tavro-mkdata tavro-pack)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _tavro_tool_tests_need_tools)
