# tavro.exe's Windows resources (icon, version information, manifest) and its PE subsystem version.
# The icon is drawn by the Linux build's tavro-mkdata (TAVRO_LINUX_BUILD); without it the exe is
# built with the version and manifest only, and says so.
enable_language(RC)
set(TAVRO_VERSION ${PROJECT_VERSION})
string(REPLACE "." "," TAVRO_VERSION_COMMAS "${TAVRO_VERSION},0")
set(TAVRO_VERSION_QUAD "${TAVRO_VERSION}.0")
# The copyright line of the licence, as Explorer's Details show it.
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE TAVRO_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
set(_res ${CMAKE_BINARY_DIR}/resources)
set(TAVRO_MANIFEST ${_res}/tavro.manifest)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/tavro.manifest ${TAVRO_MANIFEST} @ONLY)

set(_linux "${TAVRO_LINUX_BUILD}")
if(NOT _linux)
  set(_linux ${CMAKE_SOURCE_DIR}/build)
endif()
set(_mkdata ${_linux}/tavro-mkdata)
set(TAVRO_ICO ${_res}/icons/tavro.ico)
if(EXISTS ${_mkdata})
  add_custom_command(OUTPUT ${TAVRO_ICO}
                     COMMAND ${_mkdata} --only winicon --out ${_res}
                     DEPENDS ${_mkdata}
                     COMMENT "Drawing tavro.ico")
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/tavro.rc.in ${_res}/tavro.rc @ONLY)
else()
  message(WARNING "No ${_mkdata}: tavro.exe is built without its icon (build the Linux tavro-mkdata first)")
  file(READ ${CMAKE_SOURCE_DIR}/packaging/windows/tavro.rc.in _rc)
  string(REGEX REPLACE "1 ICON [^\n]*\n" "" _rc "${_rc}")
  file(CONFIGURE OUTPUT ${_res}/tavro.rc CONTENT "${_rc}" @ONLY)
  set(TAVRO_ICO)
endif()
target_sources(tavro PRIVATE ${_res}/tavro.rc)
set_source_files_properties(${_res}/tavro.rc PROPERTIES OBJECT_DEPENDS "${TAVRO_ICO};${TAVRO_MANIFEST}")

# The oldest Windows whose API the exe calls (GetSystemTimePreciseAsFileTime): Windows 8, 6.2.
target_link_options(tavro PRIVATE -Wl,--major-subsystem-version,6,--minor-subsystem-version,2
                    -Wl,--major-os-version,6,--minor-os-version,2)
