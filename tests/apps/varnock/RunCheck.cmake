# Runs `varnock check DIR` and requires its exit code and that every EXPECT line (a regular
# expression, separated by "|;|") appears in its output.
execute_process(COMMAND ${VARNOCK} check ${DIR} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT code EQUAL ${EXIT})
  message(FATAL_ERROR "varnock check ${DIR} exited with ${code}, expected ${EXIT}")
endif()
string(REPLACE "|;|" ";" lines "${EXPECT}")
foreach(line IN LISTS lines)
  if(NOT out MATCHES "${line}")
    message(FATAL_ERROR "missing from the output: ${line}")
  endif()
endforeach()
