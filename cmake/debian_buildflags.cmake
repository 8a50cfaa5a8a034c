# The packaged build's flags from dpkg-buildflags, with every hardening feature (fortify, stack
# protector, relro, bindnow), applied to all targets defined after this file is included.
option(TAVRO_DEB_BUILDFLAGS "Build with the hardening flags of dpkg-buildflags (the Debian package)" OFF)
if(TAVRO_DEB_BUILDFLAGS)
  find_program(TAVRO_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
  foreach(kind CPPFLAGS CXXFLAGS CFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${TAVRO_DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE _flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(_flags UNIX_COMMAND "${_flags}")
    if(kind STREQUAL CPPFLAGS)
      add_compile_options(${_flags})
    elseif(kind STREQUAL CXXFLAGS)
      add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${_flags}>")
    elseif(kind STREQUAL CFLAGS)
      add_compile_options("$<$<COMPILE_LANGUAGE:C>:${_flags}>")
    else()
      add_link_options(${_flags})
    endif()
  endforeach()
endif()
