# The present benchmark records its session on the fixture data.
target_sources(bench_present PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/game_data.cpp)
target_include_directories(bench_present PRIVATE ${CMAKE_SOURCE_DIR}/tests)
