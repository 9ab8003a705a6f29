# cmake -DNM=<nm> -P check_reads_wrapped.cmake <library>: fails unless every read the library
# imports goes through the fuzz host's counting wrapper (__wrap_pread64), so that a change of
# the file layer's system call cannot leave the budget of reads counting nothing.
set(library "${CMAKE_ARGV4}")
execute_process(COMMAND ${NM} -D --undefined-only ${library} OUTPUT_VARIABLE imports
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} cannot read ${library}")
endif()
if(NOT imports MATCHES "__wrap_pread64")
  message(FATAL_ERROR "${library} reads through no counted call")
endif()
string(REGEX MATCHALL " U (read|pread|pread64|readv|preadv|preadv2|fread|fread_unlocked)(@[^\n]*)?\n"
       uncounted "${imports}")
if(uncounted)
  message(FATAL_ERROR "${library} reads uncounted:${uncounted}")
endif()
message(STATUS "every read of ${library} counted")
