# tavro-pack: shares the image and sprite code of tools/common with tavro-mkdata.
include(${CMAKE_SOURCE_DIR}/tools/common/common.cmake)
target_link_libraries(tavro-pack PRIVATE tavro_tools_common)
# tavro-pack uses no cairo code (its PNGs go through the program's own encoder): link only the
# libraries it calls, so the installed tool needs nothing beyond the C/C++ runtime.
target_link_options(tavro-pack PRIVATE -Wl,--as-needed)
