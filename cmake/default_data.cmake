# The test run's default data: tavro-mkdata into OUT (cmake -DMKDATA=... -DOUT=... -P this), made
# afresh in a folder beside it and renamed into place only when whole, so a failed or cut run
# never leaves a partial folder for the content tests to take.
if(NOT MKDATA OR NOT OUT)
  message(FATAL_ERROR "usage: cmake -DMKDATA=tavro-mkdata -DOUT=folder -P default_data.cmake")
endif()
file(REMOVE_RECURSE "${OUT}" "${OUT}.part")
execute_process(COMMAND "${MKDATA}" --out "${OUT}.part" OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE_RECURSE "${OUT}.part")
  message(FATAL_ERROR "tavro-mkdata failed (${status})")
endif()
file(RENAME "${OUT}.part" "${OUT}")
