# Linux install layout and the Debian package: programs, default content, desktop entry, icons.
#   bin/tavro, bin/tavro-pack
#   share/games/tavro/data/            the default content, made by tavro-mkdata at install time
#   share/applications/tavro.desktop
#   share/icons/hicolor/{64x64,256x256}/apps/tavro.png
include(GNUInstallDirs)
set(TAVRO_INSTALL_DATA_DIR "${CMAKE_INSTALL_DATADIR}/games/tavro/data")

# The file layer finds the installed content relative to the running program first, then at
# the configured prefix (for a copy of the program moved out of its tree).
file(RELATIVE_PATH _tavro_data_from_bin "/${CMAKE_INSTALL_BINDIR}" "/${TAVRO_INSTALL_DATA_DIR}")
set(TAVRO_INSTALLED_DATA "${CMAKE_INSTALL_PREFIX}/${TAVRO_INSTALL_DATA_DIR}")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/data_roots.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  TAVRO_DATA_FROM_BIN="${_tavro_data_from_bin}" TAVRO_INSTALLED_DATA="${TAVRO_INSTALLED_DATA}")

install(TARGETS tavro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The menu entry starts the game inside the installed content, a folder that holds no "data"
# entry, so the user's folder is used even when the launcher's folder (often HOME) has a data/.
configure_file(${CMAKE_SOURCE_DIR}/packaging/tavro.desktop.in ${CMAKE_BINARY_DIR}/tavro.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/tavro.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

if(TARGET tavro-mkdata AND TARGET tavro-pack)
  install(TARGETS tavro-pack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The content is made afresh whenever tavro-mkdata is newer than the last run, so a play
  # session in the source tree (high scores, working copies) never ends up in a package.
  set(_content "${CMAKE_BINARY_DIR}/content")
  install(CODE "
    set(_mk \"$<TARGET_FILE:tavro-mkdata>\")
    if(NOT EXISTS \"${_content}/stamp\" OR \"\${_mk}\" IS_NEWER_THAN \"${_content}/stamp\")
      message(STATUS \"Making the default content into ${_content}/data\")
      file(REMOVE_RECURSE \"${_content}\")
      execute_process(COMMAND \"\${_mk}\" --out \"${_content}/data\" RESULT_VARIABLE _rc OUTPUT_QUIET)
      if(NOT _rc EQUAL 0)
        message(FATAL_ERROR \"tavro-mkdata failed: \${_rc}\")
      endif()
      file(TOUCH \"${_content}/stamp\")
    endif()
  ")
  install(DIRECTORY ${_content}/data/ DESTINATION ${TAVRO_INSTALL_DATA_DIR} PATTERN icons EXCLUDE)
  foreach(size 64 256)
    install(FILES ${_content}/data/icons/tavro${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tavro.png)
  endforeach()
endif()

# cpack -G DEB (scripts/setup.sh package): installs where cmake --install would, so the
# prefix compiled into the program is the package's own. It packages what is built, without
# building everything first (tests and benchmarks are not part of it).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavro)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "card games: grid poker with wild cards and a seven-column patience")
set(CPACK_PACKAGE_DESCRIPTION "Two card games on one table, drawn pixel by pixel with their own music,
scenery, decks and high scores: a poker game on a five-by-five grid of face-down
cards with two wild cards, and a seven-column patience. tavro-pack helps people
make their own decks and locations.")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tavro developers")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Depends from the libraries the programs load (dpkg-shlibdeps): SDL2 and the C/C++ runtime.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
