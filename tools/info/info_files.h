// The files that --info names: each argument as given, a folder as the .wav files in it.
#pragma once

#include <string>
#include <vector>

struct NamedFile {
  std::string path;
  std::string problem;  // set when a folder cannot be listed, or holds no .wav file
};

// A folder gives its .wav files (any case of the extension) sorted by name, and with
// `recursive` those of the folders below it too; anything else is kept as it is.
std::vector<NamedFile> infoFiles(const std::vector<std::string>& arguments, bool recursive);
