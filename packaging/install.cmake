# Linux install layout and the two Debian packages made from it (component "game": tavro,
# component "data": tavro-data, architecture-independent):
#   games/tavro, games/tavro-pack                                  game
#   share/applications/<id>.desktop, share/metainfo/<id>.metainfo.xml  game
#   share/icons/hicolor/{16..256}/apps/<id>.png, scalable/apps/<id>.svg  game
#   share/man/man6/tavro.6.gz, share/man/man1/tavro-pack.1.gz      game
#   share/doc/tavro/{copyright,changelog.Debian.gz,README.md.gz}    game
#   share/games/tavro/data/            the default content, made by tavro-mkdata at install time  data
#   share/doc/tavro-data/{copyright,changelog.Debian.gz}            data
include(GNUInstallDirs)
# The project's domain: the AppStream id, the desktop entry's and icons' names and the contact;
# and its address, where the repository's files are published (the metainfo's home page, and its
# screenshot docs/table.png, which scripts/docs_picture.sh makes). Publishing changes only these.
set(TAVRO_DOMAIN "tavro.org")
set(TAVRO_ADDRESS "https://${TAVRO_DOMAIN}")
set(TAVRO_APP_ID "org.tavro.Tavro")
set(TAVRO_CONTACT "The Tavro developers <tavro@${TAVRO_DOMAIN}>")
set(TAVRO_RELEASE_DATE "2026-12-18")
set(TAVRO_DEBIAN_RELEASE 1)
set(TAVRO_INSTALL_GAMES_DIR "games")
set(TAVRO_INSTALL_DATA_DIR "${CMAKE_INSTALL_DATADIR}/games/tavro/data")

# The file layer finds the installed content relative to the running program first, then at
# the configured prefix (for a copy of the program moved out of its tree).
file(RELATIVE_PATH _tavro_data_from_bin "/${TAVRO_INSTALL_GAMES_DIR}" "/${TAVRO_INSTALL_DATA_DIR}")
set(TAVRO_INSTALLED_DATA "${CMAKE_INSTALL_PREFIX}/${TAVRO_INSTALL_DATA_DIR}")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/data_roots.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  TAVRO_DATA_FROM_BIN="${_tavro_data_from_bin}" TAVRO_INSTALLED_DATA="${TAVRO_INSTALLED_DATA}")
# The SDL window's class (X11) and app id (Wayland) are the desktop entry's name.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/sdl/sdl_window_identity.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  TAVRO_APP_ID="${TAVRO_APP_ID}")

# Files made at configure time: the metainfo, the manual pages and changelog compressed
# reproducibly (gzip -9n), the README for the doc folder.
set(_pk ${CMAKE_SOURCE_DIR}/packaging)
set(_gen ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${_gen})
configure_file(${_pk}/tavro.metainfo.xml.in ${_gen}/${TAVRO_APP_ID}.metainfo.xml @ONLY)
configure_file(${_pk}/tavro.6.in ${_gen}/tavro.6 @ONLY)
configure_file(${_pk}/tavro-pack.1.in ${_gen}/tavro-pack.1 @ONLY)
configure_file(${_pk}/changelog ${_gen}/changelog COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/README.md ${_gen}/README.md COPYONLY)
foreach(f tavro.6 tavro-pack.1 changelog README.md)
  execute_process(COMMAND gzip -9n -c ${_gen}/${f} OUTPUT_FILE ${_gen}/${f}.gz RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "gzip of ${f} failed")
  endif()
endforeach()

install(TARGETS tavro RUNTIME DESTINATION ${TAVRO_INSTALL_GAMES_DIR} COMPONENT game)
# The menu entry is written when installing, so its Exec and Path follow the prefix the files
# go to (cmake --install --prefix DIR, or the package's /usr). It starts the game inside the
# installed content, a folder that holds no "data" entry, so the user's folder is used even
# when the launcher's folder (often HOME) has a data/.
install(CODE "
  set(TAVRO_APP_ID \"${TAVRO_APP_ID}\")
  set(TAVRO_GAMES_DIR \"${TAVRO_INSTALL_GAMES_DIR}\")
  set(TAVRO_DATA_DIR \"${TAVRO_INSTALL_DATA_DIR}\")
  set(TAVRO_TEMPLATE \"${_pk}/tavro.desktop.in\")
  set(TAVRO_OUT_DIR \"${_gen}/desktop\")
  include(\"${_pk}/desktop_entry.cmake\")
" COMPONENT game)
install(FILES ${_gen}/${TAVRO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(FILES ${_gen}/tavro.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${_gen}/tavro-pack.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT game)
foreach(pkg tavro tavro-data)
  if(pkg STREQUAL tavro)
    set(_component game)
  else()
    set(_component data)
  endif()
  install(FILES ${_pk}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${pkg} COMPONENT ${_component})
  install(FILES ${_gen}/changelog.gz RENAME changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${pkg} COMPONENT ${_component})
endforeach()
install(FILES ${_gen}/README.md.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavro COMPONENT game)
install(FILES ${_pk}/lintian-overrides.tavro RENAME tavro DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT game)
install(FILES ${_pk}/lintian-overrides.tavro-data RENAME tavro-data
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT data)

if(TARGET tavro-mkdata AND TARGET tavro-pack)
  install(TARGETS tavro-pack RUNTIME DESTINATION ${TAVRO_INSTALL_GAMES_DIR} COMPONENT game)
  # A stripped install (the package) also drops the compiler's notes, as Debian's own tools do.
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(_p tavro tavro-pack)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TAVRO_INSTALL_GAMES_DIR}/\${_p}\" RESULT_VARIABLE _rc)
        if(NOT _rc EQUAL 0)
          message(FATAL_ERROR \"strip of \${_p} failed\")
        endif()
      endforeach()
    endif()
  " COMPONENT game)
  # The content is made afresh whenever tavro-mkdata is newer than the last run, so a play
  # session in the source tree (high scores, working copies) never ends up in a package. Both
  # components run this step (the icons belong to the game, the rest to the data); the second
  # run finds the stamp and does nothing.
  set(_content "${CMAKE_BINARY_DIR}/content")
  set(_make_content "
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
  install(CODE "${_make_content}" COMPONENT game)
  install(CODE "${_make_content}" COMPONENT data)
  install(DIRECTORY ${_content}/data/ DESTINATION ${TAVRO_INSTALL_DATA_DIR} COMPONENT data PATTERN icons EXCLUDE)
  foreach(size 16 24 32 48 64 128 256)
    install(FILES ${_content}/data/icons/tavro${size}.png COMPONENT game
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${TAVRO_APP_ID}.png)
  endforeach()
  install(FILES ${_content}/data/icons/tavro.svg COMPONENT game
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${TAVRO_APP_ID}.svg)
endif()

# cpack -G DEB: two packages, always laid out under /usr. The prefix compiled into the
# program is only its fallback (setup.sh package configures /usr); the program finds the
# content from its own folder. It packages what is built, without building everything first
# (tests and benchmarks are not part of it).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TAVRO_DEBIAN_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAVRO_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The first line of each description is its summary (no shared summary is prepended).
set(CPACK_DEBIAN_GAME_PACKAGE_NAME tavro)
set(CPACK_DEBIAN_GAME_DESCRIPTION "card games: grid poker with wild cards and a seven-column patience
Two card games on one table, drawn pixel by pixel with their own music,
scenery, decks and high scores: a poker game on a five-by-five grid of
face-down cards with two wild cards, and a seven-column patience.
tavro-pack helps people make their own decks and locations.")
# Depends: the content of the same version, and from the libraries the programs load
# (dpkg-shlibdeps) SDL2 and the C/C++ runtime.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "tavro-data (= ${PROJECT_VERSION}-${TAVRO_DEBIAN_RELEASE})")
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
# Speech goes through libspeechd, loaded at run time: recommended, so the game speaks where a
# screen reader runs, never depended on; the speech service itself is a suggestion.
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "libspeechd2")
set(CPACK_DEBIAN_GAME_PACKAGE_SUGGESTS "speech-dispatcher")
set(CPACK_DEBIAN_DATA_PACKAGE_NAME tavro-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_DESCRIPTION "default content of the Tavro card games
The fonts, pointers, menus, four decks, six animated locations with their
ambiences, the music and the sound effects of the Tavro card games, made by
the game's own content builder.")
set(CPACK_STRIP_FILES ON)
include(CPack)
