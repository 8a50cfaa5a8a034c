# The cards and scene benchmark makes its own deck and location when no default data is present.
if(TARGET tavro_test_support)
  target_link_libraries(bench_cards_scene PRIVATE tavro_test_support)
  target_compile_definitions(bench_cards_scene PRIVATE TAVRO_BENCH_FIXTURES=1)
endif()
