# The browser program: tavro.js and tavro.wasm, and the page in dist/ with its content beside it (tools/web/make_page.mjs).
# TAVRO_WEB_DATA is content made by the Linux build's tavro-mkdata (setup.sh makes it afresh for
# the page in build-web/content, never a data/ folder a player has used).
set(TAVRO_WEB_DATA ${CMAKE_SOURCE_DIR}/data CACHE PATH "Content folder the page is made from")
set(TAVRO_WEB_DIST ${CMAKE_SOURCE_DIR}/dist/tavro-web CACHE PATH "Folder the page is written to")
option(TAVRO_WEB_ASYNCIFY "Link the game with Asyncify (off only to measure what it costs)" ON)
find_program(TAVRO_NODE node REQUIRED)
set(_web src/platform/web)
set(_link
    -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0
    -sEXPORTED_RUNTIME_METHODS=[FS] "-sEXPORTED_FUNCTIONS=[_main,_WebAudioMix,_WebFrameStats]"
    --js-library ${CMAKE_SOURCE_DIR}/${_web}/tavro_web.js)
if(TAVRO_WEB_ASYNCIFY)
  # Waits unwind to the page and return (emscripten_sleep); the save stack holds the deepest wait.
  list(APPEND _link -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=262144)
endif()
target_link_options(tavro PRIVATE ${_link})
set_target_properties(tavro PROPERTIES SUFFIX ".js" LINK_DEPENDS "${CMAKE_SOURCE_DIR}/${_web}/tavro_web.js")
# The page is written anew whenever the program, the page's sources or the content change.
file(GLOB_RECURSE _web_content CONFIGURE_DEPENDS ${TAVRO_WEB_DATA}/*)
set(_page_sources ${CMAKE_SOURCE_DIR}/${_web}/index.html ${CMAKE_SOURCE_DIR}/${_web}/service_worker.js
    ${CMAKE_SOURCE_DIR}/tools/web/make_page.mjs)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/page.stamp
  COMMAND ${TAVRO_NODE} ${CMAKE_SOURCE_DIR}/tools/web/make_page.mjs --data ${TAVRO_WEB_DATA}
          --js $<TARGET_FILE_DIR:tavro>/tavro.js --wasm $<TARGET_FILE_DIR:tavro>/tavro.wasm
          --src ${CMAKE_SOURCE_DIR}/${_web} --out ${TAVRO_WEB_DIST}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/page.stamp
  DEPENDS tavro ${_page_sources} ${_web_content}
  COMMENT "Writing the page to ${TAVRO_WEB_DIST}")
add_custom_target(web-dist ALL DEPENDS ${CMAKE_BINARY_DIR}/page.stamp)
