# pelqcli -v and pelqcli --version print the version and nothing else; no
# argument, --help or any other single argument, and more than two
# arguments, print the usage on the standard error stream, exit with status
# 2 and write no file (without arguments the files would go to the root
# folder).
foreach(flag -v --version)
  execute_process(COMMAND ${PROGRAM} ${flag} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pelqcli ${flag} exited with ${rc}: ${err}")
  endif()
  if(NOT out STREQUAL "0.8.2\n")
    message(FATAL_ERROR "pelqcli ${flag} printed '${out}' instead of '0.8.2'")
  endif()
endforeach()
set(scratch ${CMAKE_CURRENT_BINARY_DIR}/version_check_scratch)
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch})
foreach(args "" "--help" "--bogus" "a;b;c")
  execute_process(COMMAND ${PROGRAM} ${args} WORKING_DIRECTORY ${scratch}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "pelqcli '${args}' exited with ${rc} instead of 2")
  endif()
  if(NOT out STREQUAL "" OR NOT err MATCHES "^usage: pelqcli WORKDIR/ x")
    message(FATAL_ERROR "pelqcli '${args}' printed '${out}' and '${err}' instead of the usage")
  endif()
endforeach()
file(GLOB written ${scratch}/*)
if(written)
  message(FATAL_ERROR "pelqcli without a work folder wrote ${written}")
endif()
file(REMOVE_RECURSE ${scratch})
