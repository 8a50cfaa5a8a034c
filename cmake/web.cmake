# The browser program: tavro.js and tavro.wasm with the content packed beside them, and the page in dist/.
# TAVRO_WEB_DATA is the content folder made by the Linux build's tavro-mkdata.
set(TAVRO_WEB_DATA ${CMAKE_SOURCE_DIR}/data CACHE PATH "Content folder packed with the page")
set(TAVRO_WEB_DIST ${CMAKE_SOURCE_DIR}/dist/tavro-web CACHE PATH "Folder the page is written to")
option(TAVRO_WEB_ASYNCIFY "Link the game with Asyncify (off only to measure what it costs)" ON)
set(_web src/platform/web)
set(_link
    -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0
    -sEXPORTED_RUNTIME_METHODS=[FS] "-sEXPORTED_FUNCTIONS=[_main,_WebAudioMix,_WebFrameStats]"
    --js-library ${CMAKE_SOURCE_DIR}/${_web}/tavro_web.js
    "--preload-file" "${TAVRO_WEB_DATA}@/tavro/data")
if(TAVRO_WEB_ASYNCIFY)
  # Waits unwind to the page and return (emscripten_sleep); the save stack holds the deepest wait.
  list(APPEND _link -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=262144)
endif()
target_link_options(tavro PRIVATE ${_link})
# Packed at the link: the program is linked again when the glue or any content file changes.
file(GLOB_RECURSE _web_content CONFIGURE_DEPENDS ${TAVRO_WEB_DATA}/*)
set_target_properties(tavro PROPERTIES SUFFIX ".js" LINK_DEPENDS "${CMAKE_SOURCE_DIR}/${_web}/tavro_web.js;${_web_content}")
add_custom_target(web-dist ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVRO_WEB_DIST}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/${_web}/index.html $<TARGET_FILE_DIR:tavro>/tavro.js
          $<TARGET_FILE_DIR:tavro>/tavro.wasm $<TARGET_FILE_DIR:tavro>/tavro.data ${TAVRO_WEB_DIST}
  DEPENDS tavro ${CMAKE_SOURCE_DIR}/${_web}/index.html
  COMMENT "Writing the page to ${TAVRO_WEB_DIST}")
