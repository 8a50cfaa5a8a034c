# The backend contract: one suite of the calls of platform.h, built once per backend with that
# backend's probe (the system's side), and run on each: headless; SDL on its dummy and offscreen
# drivers and on X11 under Xvfb; Win32 under Wine on Xvfb; the web build under node.
file(GLOB CONTRACT_CASES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/contract/*_test.cpp)
set(CONTRACT_COMMON ${CONTRACT_CASES} ${CMAKE_SOURCE_DIR}/tests/contract/contract_main.cpp
    ${CMAKE_SOURCE_DIR}/tests/contract/contract_support.cpp)

# The cases are compiled once for a build; contract_NAME links them with the probe of the
# backend and its platform library.
add_library(contract_cases OBJECT ${CONTRACT_COMMON})
target_include_directories(contract_cases PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(contract_cases PRIVATE GTest::gtest)
function(tavro_contract name probe platform)
  add_executable(contract_${name} $<TARGET_OBJECTS:contract_cases> ${CMAKE_SOURCE_DIR}/tests/contract/probe_${probe}.cpp)
  target_include_directories(contract_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(contract_${name} PRIVATE ${platform} GTest::gtest ${ARGN})
endfunction()

if(WIN32)
  tavro_contract(win32 win32 tavro_platform_win32)
  # In a real window on Xvfb, with a sound device (ALSA's output sent to a file): alone, as the
  # other window tests under Wine.
  add_test(NAME contract_win32 COMMAND bash ${CMAKE_SOURCE_DIR}/tests/contract/wine_contract.sh
           ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} $<TARGET_FILE:contract_win32>)
  set_tests_properties(contract_win32 PROPERTIES SKIP_RETURN_CODE 77 RUN_SERIAL TRUE TIMEOUT 600)
elseif(EMSCRIPTEN)
  # The files in memory (MEMFS, as in the page): Asyncify's fsync needs a mounted file system,
  # which node's raw one is not. Under node there is no page: the file, clock and sound-less
  # cases; in Chromium (contract_web_page, tests/contract/web_contract.sh) every case.
  set(_contract_web_link -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=262144
      --js-library ${CMAKE_SOURCE_DIR}/src/platform/web/tavro_web.js)
  tavro_contract(web web tavro_platform_web)
  target_link_options(contract_web PRIVATE ${_contract_web_link} -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)
  add_test(NAME contract_web COMMAND ${TAVRO_NODE} $<TARGET_FILE:contract_web>)
  set_tests_properties(contract_web PROPERTIES TIMEOUT 600)
  tavro_contract(web_page web tavro_platform_web)
  target_link_options(contract_web_page PRIVATE ${_contract_web_link} -sENVIRONMENT=web
                      "-sEXPORTED_FUNCTIONS=[_main,_WebAudioMix,_WebFrameStats]")
else()
  tavro_contract(headless headless tavro_platform_headless)
  add_test(NAME contract_headless COMMAND contract_headless)
  find_package(X11 REQUIRED)
  tavro_contract(sdl sdl tavro_platform_sdl X11::X11)
  # No display: the drivers that show nothing, with SDL's dummy sound device; speech is asked of
  # a speech-dispatcher socket that is not there (so none is started).
  foreach(driver dummy offscreen)
    add_test(NAME contract_sdl_${driver} COMMAND contract_sdl)
    set_tests_properties(contract_sdl_${driver} PROPERTIES ENVIRONMENT
      "SDL_VIDEODRIVER=${driver};SDL_AUDIODRIVER=dummy;TAVRO_CONTRACT_SOUND=1;DISPLAY=;WAYLAND_DISPLAY=;SPEECHD_ADDRESS=unix_socket:${CMAKE_BINARY_DIR}/no-speechd.sock")
  endforeach()
  # The X11 driver under Xvfb: a real window, the X server's focus, unmapping and pixels.
  add_test(NAME contract_sdl_x11 COMMAND bash ${CMAKE_SOURCE_DIR}/tests/contract/sdl_xvfb_contract.sh
           $<TARGET_FILE:contract_sdl>)
  set_tests_properties(contract_sdl_x11 PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
endif()
