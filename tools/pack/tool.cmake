# tavro-pack: shares the image and sprite code of tools/common with tavro-mkdata.
include(${CMAKE_SOURCE_DIR}/tools/common/common.cmake)
target_link_libraries(tavro-pack PRIVATE tavro_tools_common)
# The pack tests in tests/tools run tavro-pack; build it first.
function(_tavro_tool_tests_need_pack)
  if(TARGET test_tools)
    add_dependencies(test_tools tavro-pack)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _tavro_tool_tests_need_pack)
