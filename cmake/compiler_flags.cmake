# Flags shared by every target of the three builds.
add_compile_options(-Wall -Wextra)

# The 32-bit builds compute with SSE2 like the 64-bit one, so that all three give
# the same results and loops vectorise.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_compile_options(-msse2 -mfpmath=sse)
endif()

if(WIN32)
  # No compiler runtime DLLs beside quorrel.dll or the test programs.
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()

option(QUORREL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(QUORREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# Native-only libraries (libsndfile, cairo, CLI11) are looked for in the native build alone.
if(NOT CMAKE_CROSSCOMPILING AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(QUORREL_NATIVE ON)
else()
  set(QUORREL_NATIVE OFF)
endif()
