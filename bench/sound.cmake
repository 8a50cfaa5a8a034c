# The sound benchmark compares the ADPCM decoder with libsndfile's IMA ADPCM decoder.
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
target_link_libraries(bench_sound PRIVATE PkgConfig::SNDFILE)
