# cmake -DNM=<nm> -DOBJDUMP=<objdump> -P check_uncounted.cmake <binary> <function>...: fails,
# naming them, when any of the named functions of the binary's anonymous namespace is missing
# (inlined into a caller, where the coverage instrumentation counts it after all) or holds
# coverage counters or comparison hooks. A harness's own checks, counted, take the fuzzer's
# time and steer it by the harness's branches instead of the code under test.
math(EXPR last "${CMAKE_ARGC} - 1")
set(binary "${CMAKE_ARGV5}")
execute_process(COMMAND ${NM} ${binary} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} cannot read ${binary}")
endif()
set(wrong "")
foreach(i RANGE 6 ${last})
  set(name "${CMAKE_ARGV${i}}")
  string(LENGTH "${name}" length)
  if(NOT symbols MATCHES " [Tt] (_ZN12_GLOBAL__N_1${length}${name}[^\n]*)")
    list(APPEND wrong "${name}: no function of its own")
    continue()
  endif()
  set(symbol "${CMAKE_MATCH_1}")
  execute_process(COMMAND ${OBJDUMP} -d --disassemble-symbols=${symbol} ${binary}
                  OUTPUT_VARIABLE code RESULT_VARIABLE failed)
  if(failed OR NOT code MATCHES "<${symbol}>:")
    list(APPEND wrong "${name}: cannot be disassembled")
  elseif(code MATCHES "__sancov_|__sanitizer_cov_")
    list(APPEND wrong "${name}: counted for coverage")
  endif()
endforeach()
if(wrong)
  list(JOIN wrong "\n  " listed)
  message(FATAL_ERROR "${binary}:\n  ${listed}")
endif()
math(EXPR checked "${last} - 5")
message(STATUS "${checked} functions uncounted")
