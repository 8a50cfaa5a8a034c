# Install-time step: writes the desktop entry for the prefix the files are installed to.
# In: TAVRO_APP_ID, TAVRO_GAMES_DIR and TAVRO_DATA_DIR (relative to the prefix), TAVRO_TEMPLATE,
# TAVRO_OUT_DIR (a scratch folder of the build). Exec is quoted by the desktop entry rules when
# the program's path holds a reserved character.
get_filename_component(_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(_program "${_prefix}/${TAVRO_GAMES_DIR}/tavro")
string(REPLACE "%" "%%" _program "${_program}")
if(_program MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" _program "${_program}")
  set(_program "\"${_program}\"")
endif()
# The file's own string escape: every backslash doubled.
string(REPLACE "\\" "\\\\" TAVRO_EXEC "${_program}")
string(REPLACE "\\" "\\\\" TAVRO_CONTENT_DIR "${_prefix}/${TAVRO_DATA_DIR}")
configure_file("${TAVRO_TEMPLATE}" "${TAVRO_OUT_DIR}/${TAVRO_APP_ID}.desktop" @ONLY)
file(INSTALL DESTINATION "${_prefix}/share/applications" TYPE FILE FILES "${TAVRO_OUT_DIR}/${TAVRO_APP_ID}.desktop")
