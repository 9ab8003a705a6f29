// The files that --info names: each argument as given, a folder as the .wav files in it, and
// on Windows a wildcard as the files it matches.
#pragma once

#include <string>
#include <vector>

#include "refusal_reasons.h"

struct NamedFile {
  std::string path;   // as the system's narrow file functions take it; empty where they cannot
  std::string shown;  // the name as UTF-8 (on POSIX, its bytes as they stand), for the report
  // Set when the file is refused before it is looked at: a folder that cannot be listed or
  // holds no .wav file, or a name found that the module cannot be given.
  std::string problem;
  Reason reason = Reason::Folder;
};

// A folder gives its .wav files (any case of the extension) sorted by name, and with
// `recursive` those of the folders below it too; a wildcard that matches gives its matches
// sorted by name, a folder among them as above; anything else is kept as it is.
std::vector<NamedFile> infoFiles(const std::vector<std::string>& arguments, bool recursive);
