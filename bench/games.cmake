# The frame benchmarks build their data folder with the test fixture's writer.
target_sources(bench_games PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/game_data.cpp)
target_include_directories(bench_games PRIVATE ${CMAKE_SOURCE_DIR}/tests)
# The frames on the default content use the data folder tavro-mkdata makes.
if(TARGET tavro-mkdata)
  add_dependencies(bench_games tavro-mkdata)
  target_compile_definitions(bench_games PRIVATE TAVRO_MKDATA="$<TARGET_FILE:tavro-mkdata>")
endif()
