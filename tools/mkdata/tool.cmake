# tavro-mkdata: cairo drawing, FreeType fonts and the shared image code of tools/common.
include(${CMAKE_SOURCE_DIR}/tools/common/common.cmake)
target_link_libraries(tavro-mkdata PRIVATE tavro_tools_common)
# The music and jingles are rendered with libfluidsynth and a General MIDI soundfont.
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
target_link_libraries(tavro-mkdata PRIVATE PkgConfig::FLUIDSYNTH)
