# CLI11 and nlohmann-json, under the names of Debian's packages. Both are header-only, so the
# Windows build takes Debian's native copies too; but they lie in /usr/include beside the
# native system's own headers, which must stay out of a cross build. There each library's
# folder is linked into a folder that holds nothing else.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(CLI11 REQUIRED)
  find_package(nlohmann_json REQUIRED)
  return()
endif()

set(header_only_root ${CMAKE_BINARY_DIR}/header_only)
foreach(library IN ITEMS "CLI11::CLI11 CLI CLI.hpp" "nlohmann_json::nlohmann_json nlohmann json.hpp")
  separate_arguments(library)
  list(GET library 0 target)
  list(GET library 1 folder)
  list(GET library 2 header)
  find_path(QUORREL_${folder}_HEADERS ${folder}/${header} PATHS /usr/include
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  file(MAKE_DIRECTORY ${header_only_root})
  file(CREATE_LINK ${QUORREL_${folder}_HEADERS}/${folder} ${header_only_root}/${folder} SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} SYSTEM INTERFACE ${header_only_root})
endforeach()
