# cmake -DNM=<nm> -P check_harness_uncounted.cmake <object>...: fails, naming them, when any
# of a fuzz harness's objects holds coverage counters or comparison hooks, or carries no
# AddressSanitizer checks. A harness's own checks, counted, take the fuzzer's time and steer
# it by the harness's branches instead of the code under test; its memory is still checked.
math(EXPR last "${CMAKE_ARGC} - 1")
set(wrong "")
foreach(i RANGE 4 ${last})
  set(object "${CMAKE_ARGV${i}}")
  execute_process(COMMAND ${NM} ${object} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} cannot read ${object}")
  endif()
  if(symbols MATCHES "__sancov_|__sanitizer_cov_")
    list(APPEND wrong "${object}: counted for coverage")
  elseif(NOT symbols MATCHES "__asan_")
    list(APPEND wrong "${object}: without address checks")
  endif()
endforeach()
if(wrong)
  list(JOIN wrong "\n  " listed)
  message(FATAL_ERROR "${listed}")
endif()
math(EXPR checked "${last} - 3")
message(STATUS "${checked} harness objects uncounted")
