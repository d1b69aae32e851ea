# Runs `varnock ARGS...` (ARGS separated by "|;|") and requires its exit code and that its output
# (stdout and stderr together) holds the regular expression EXPECT on a single line.
string(REPLACE "|;|" ";" args "${ARGS}")
execute_process(COMMAND ${VARNOCK} ${args} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT code EQUAL ${EXIT})
  message(FATAL_ERROR "varnock ${args} exited with ${code}, expected ${EXIT}")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "missing from the output: ${EXPECT}")
endif()
