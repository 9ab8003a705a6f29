# Flags shared by every target of the three builds. The presets also turn warnings into
# errors (CMAKE_COMPILE_WARNING_AS_ERROR), so that the builds stay clean.
add_compile_options(-Wall -Wextra)

# The 32-bit builds compute with SSE2 like the 64-bit one, so that all three give
# the same results and loops vectorise; gcc -m32 and mingw default to the x87.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(sse_maths -msse2 -mfpmath=sse)
  add_compile_options(${sse_maths})
  # A compiler that took the flags but still evaluated floats in x87 extended precision
  # would give results that differ from the 64-bit build only in the last bits.
  include(CheckCSourceCompiles)
  list(JOIN sse_maths " " CMAKE_REQUIRED_FLAGS)
  check_c_source_compiles([[
#include <float.h>
#if FLT_EVAL_METHOD != 0
#error floats are not evaluated in their own precision
#endif
int main(void) { return 0; }
]] QUORREL_SSE_MATHS)
  unset(CMAKE_REQUIRED_FLAGS)
  if(NOT QUORREL_SSE_MATHS)
    message(FATAL_ERROR "${CMAKE_C_COMPILER} does not do its float maths in SSE with ${sse_maths}")
  endif()
endif()

if(WIN32)
  # No compiler runtime DLLs (libgcc, libstdc++, libwinpthread) beside quorrel.dll or the
  # test programs: a host machine has none of them.
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()

option(QUORREL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(QUORREL_SANITIZE)
  # Every report is fatal, so a test cannot pass over one.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
endif()

option(QUORREL_TSAN "Build with ThreadSanitizer" OFF)
if(QUORREL_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

option(QUORREL_FUZZ "Build the libFuzzer targets with clang, every library they link instrumented" OFF)
if(QUORREL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUORREL_FUZZ needs clang for libFuzzer; ${CMAKE_CXX_COMPILER_ID} was found")
  endif()
  # Coverage and checks in the libraries too, not only the harnesses: the fuzzer steers by
  # the branches it sees, and a fault in an uninstrumented reader goes unreported. The fuzz
  # targets link libFuzzer itself (-fsanitize=fuzzer); nothing else here has a main of its own.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow
                      -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
endif()

# Native-only libraries (libsndfile, cairo, CLI11, libsamplerate) are looked for in the
# native build alone.
if(NOT CMAKE_CROSSCOMPILING AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(QUORREL_NATIVE ON)
else()
  set(QUORREL_NATIVE OFF)
endif()

# The render tool's tests of its own libraries (libsndfile reads its outputs back) and the
# benchmarks: native only, and left out of a build that hunts data races, where they would only
# add time. The tool itself is built for Windows too, where the host loads the module.
option(QUORREL_EXTRAS "Build the render tool and the benchmarks" ON)
if(QUORREL_NATIVE AND QUORREL_EXTRAS)
  set(QUORREL_TOOLS ON)
else()
  set(QUORREL_TOOLS OFF)
endif()
if((QUORREL_NATIVE OR WIN32) AND QUORREL_EXTRAS)
  set(QUORREL_INFO_TOOL ON)
else()
  set(QUORREL_INFO_TOOL OFF)
endif()
