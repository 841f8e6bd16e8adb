# Builds one target of the tree and checks the compiler's verdict: where REFUSAL is given, the build must fail
# with a compiler error that names it (a pattern), else it must succeed.
# Usage: cmake -DTREE=... -DTARGET=... [-DREFUSAL=PATTERN] -P compile_case_test.cmake
execute_process(COMMAND ${CMAKE_COMMAND} --build ${TREE} --target ${TARGET} RESULT_VARIABLE status OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
if(REFUSAL AND status EQUAL 0)
  message(FATAL_ERROR "${TARGET} compiled, where the compiler should have refused it")
elseif(REFUSAL AND NOT output MATCHES "error[^\n]*(${REFUSAL})")
  message(FATAL_ERROR "${TARGET} failed without a compiler error naming ${REFUSAL}:\n${output}")
elseif(NOT REFUSAL AND NOT status EQUAL 0)
  message(FATAL_ERROR "${TARGET} did not compile:\n${output}")
endif()
