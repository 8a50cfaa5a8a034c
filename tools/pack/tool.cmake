# tavro-pack: shares the image and sprite code of tools/common with tavro-mkdata.
include(${CMAKE_SOURCE_DIR}/tools/common/common.cmake)
target_link_libraries(tavro-pack PRIVATE tavro_tools_common)
