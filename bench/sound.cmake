# The sound benchmark compares the ADPCM decoder with libsndfile's IMA ADPCM decoder; without
# libsndfile (libsndfile1-dev) it is left out of the default build.
pkg_check_modules(SNDFILE QUIET IMPORTED_TARGET sndfile)
if(SNDFILE_FOUND)
  target_link_libraries(bench_sound PRIVATE PkgConfig::SNDFILE)
else()
  message(STATUS "libsndfile not found: bench_sound is not built")
  set_target_properties(bench_sound PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
