# The installed programs find their own help file: cmake --install puts the
# programs and their data under a fresh prefix, and the installed pelqcli,
# run from another folder on a work folder without a help file, answers
# findhelp from PREFIX/share/zarn/aide_cas.
set(prefix ${SCRATCH}/prefix)
set(work ${SCRATCH}/work/)
set(elsewhere ${SCRATCH}/elsewhere)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${work} ${elsewhere})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}): ${err}")
endif()
if(NOT EXISTS ${prefix}/share/zarn/aide_cas)
  message(FATAL_ERROR "the help file was not installed in ${prefix}/share/zarn")
endif()
# A marker entry: the answer must come from the installed file.
file(APPEND ${prefix}/share/zarn/aide_cas "# zzinstalledmarker\n0 x\n2 Installed with the programs.\n")
file(WRITE ${work}/Cas.txt "findhelp(zzinstalledmarker,2)")
execute_process(COMMAND ${prefix}/bin/pelqcli ${work} x WORKING_DIRECTORY ${elsewhere}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed pelqcli exited with ${rc}: ${err}")
endif()
file(READ ${work}/Out.txt result)
file(REMOVE_RECURSE ${SCRATCH})
string(FIND "${result}" "Installed with the programs." found)
if(found EQUAL -1)
  message(FATAL_ERROR "findhelp did not read the installed help file: ${result}")
endif()
