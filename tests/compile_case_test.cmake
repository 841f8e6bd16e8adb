# Builds one target of the tree and checks the compiler's verdict: cmake -DTREE=... -DTARGET=... -DREFUSED=ON|OFF -P
execute_process(COMMAND ${CMAKE_COMMAND} --build ${TREE} --target ${TARGET} RESULT_VARIABLE status OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
if(REFUSED AND status EQUAL 0)
  message(FATAL_ERROR "${TARGET} compiled, where the compiler should have refused it")
elseif(REFUSED AND NOT output MATCHES "error")
  message(FATAL_ERROR "${TARGET} failed without a compiler error:\n${output}")
elseif(NOT REFUSED AND NOT status EQUAL 0)
  message(FATAL_ERROR "${TARGET} did not compile:\n${output}")
endif()
