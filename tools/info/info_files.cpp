#include "info_files.h"

#include <algorithm>
#include <filesystem>

#include "standard_stream.h"
#include "system_names.h"

namespace fs = std::filesystem;

namespace {

bool isWave(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".wav";
}

template <typename Iterator>
std::string listInto(const fs::path& folder, std::vector<std::string>& found) {
  std::error_code error;
  for (Iterator it(folder, fs::directory_options::none, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code kind;
    if (isWave(it->path()) && !it->is_directory(kind))
      found.push_back(platform::systemNameOf(it->path()));
  }
  return error ? "cannot be listed: " + error.message() : "";
}

void addFolder(const std::string& folder, bool recursive, std::vector<NamedFile>& files) {
  std::vector<std::string> found;
  const fs::path where = platform::pathOf(folder);
  const std::string problem = recursive ? listInto<fs::recursive_directory_iterator>(where, found)
                                        : listInto<fs::directory_iterator>(where, found);
  std::sort(found.begin(), found.end());
  for (const std::string& path : found) files.push_back({path, ""});
  if (!problem.empty()) {
    files.push_back({folder, "is a folder that " + problem});
  } else if (found.empty()) {
    files.push_back({folder, std::string("is a folder that holds no .wav file") +
                                 (recursive ? "" : " (--recursive looks in the folders in it)")});
  }
}

}  // namespace

std::vector<NamedFile> infoFiles(const std::vector<std::string>& arguments, bool recursive) {
  std::vector<NamedFile> files;
  for (const std::string& argument : arguments) {
    std::error_code error;
    if (argument != kStandardStream && fs::is_directory(platform::pathOf(argument), error)) {
      addFolder(argument, recursive, files);
    } else {
      files.push_back({argument, ""});
    }
  }
  return files;
}
