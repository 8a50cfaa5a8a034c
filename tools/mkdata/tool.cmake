# tavro-mkdata: cairo drawing, FreeType fonts and the shared image code of tools/common.
include(${CMAKE_SOURCE_DIR}/tools/common/common.cmake)
target_link_libraries(tavro-mkdata PRIVATE tavro_tools_common)
