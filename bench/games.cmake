# The frame benchmarks build their data folder with the test fixture's writer.
target_sources(bench_games PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/game_data.cpp)
target_include_directories(bench_games PRIVATE ${CMAKE_SOURCE_DIR}/tests)
