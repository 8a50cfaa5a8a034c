# The graphics benchmark measures SDL2's blitters as its baselines.
target_link_libraries(bench_gfx PRIVATE PkgConfig::SDL2)
