/*
 * Expands the command line's arguments into the list of files to report on, keeping the arguments'
 * order. Each argument is tried as a folder first, then as a wildcard pattern, and otherwise
 * stands as given. Folder contents and wildcard matches are sorted by their UTF-8 names. What goes
 * wrong is not thrown or dropped here but becomes an entry whose problem is filled in, so it takes
 * its place in the report.
 */
#include "info_files.h"

#include <algorithm>
#include <filesystem>

#include "standard_stream.h"
#include "system_names.h"
#include "wildcards.h"

namespace fs = std::filesystem;

namespace {

// Windows finds such a name by its wide form, but the module's host hands a name over in the
// code page, and the module opens it so.
constexpr const char* kOutsideCodePage =
    "has a character in its name, or in a folder's on its path, that the system's code page "
    "lacks: the host passes file names to the module in the code page, so the module cannot "
    "open it; rename the file or folder";

// "Kick.WAV" counts as well as "kick.wav". The unsigned char matters: tolower is undefined for
// negative values, which a plain char may hold.
bool isWave(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".wav";
}

NamedFile named(std::string path, std::string shown) {
  NamedFile file;
  file.path = std::move(path);
  file.shown = std::move(shown);
  return file;
}

NamedFile given(const std::string& argument) { return named(argument, platform::utf8Of(argument)); }

// An empty system name marks a path the code page cannot carry; the entry stays in the list with
// its reason.
NamedFile found(const fs::path& path) {
  NamedFile file = named(platform::systemNameOf(path), platform::utf8NameOf(path));
  if (file.path.empty()) {
    file.problem = kOutsideCodePage;
    file.reason = Reason::OutsideCodePage;
  }
  return file;
}

// By name, as the report gives them.
void sortByName(std::vector<fs::path>& paths) {
  std::vector<std::pair<std::string, fs::path>> named;
  named.reserve(paths.size());
  // std::move here is only a cast: the path is moved from when the pair is built, after utf8NameOf
  // has read it.
  for (fs::path& path : paths) named.emplace_back(platform::utf8NameOf(path), std::move(path));
  std::sort(named.begin(), named.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  paths.clear();
  for (auto& [name, path] : named) paths.push_back(std::move(path));
}

template <typename Iterator>
std::string listInto(const fs::path& folder, std::vector<fs::path>& found) {
  std::error_code error;
  // increment(error) stands in for ++, which would throw on failure. An error ends the walk, but
  // the paths found before it stay in the list.
  for (Iterator it(folder, fs::directory_options::none, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code kind;
    // A folder named like "takes.wav" is left out. If its kind cannot be read, is_directory gives
    // false and the entry is kept.
    if (isWave(it->path()) && !it->is_directory(kind)) found.push_back(it->path());
  }
  return error ? "cannot be listed: " + error.message() : "";
}

void addFolder(const fs::path& where, const NamedFile& folder, bool recursive,
               std::vector<NamedFile>& files) {
  std::vector<fs::path> wave;
  const std::string problem = recursive ? listInto<fs::recursive_directory_iterator>(where, wave)
                                        : listInto<fs::directory_iterator>(where, wave);
  sortByName(wave);
  for (const fs::path& path : wave) files.push_back(found(path));
  NamedFile told = named(folder.path, folder.shown);
  // A listing error takes precedence over "no .wav file", and the folder's entry follows whatever
  // files were found.
  if (!problem.empty()) {
    told.problem = "is a folder that " + problem;
  } else if (wave.empty()) {
    told.problem = std::string("is a folder that holds no .wav file") +
                   (recursive ? "" : " (--recursive looks in the folders in it)");
  }
  if (!told.problem.empty()) files.push_back(told);
}

bool isFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

}  // namespace

std::vector<NamedFile> infoFiles(const std::vector<std::string>& arguments, bool recursive) {
  std::vector<NamedFile> files;
  for (const std::string& argument : arguments) {
    if (argument != kStandardStream && isFolder(platform::pathOf(argument))) {
      addFolder(platform::pathOf(argument), given(argument), recursive, files);
      continue;
    }
    std::vector<fs::path> matches = platform::wildcardMatches(argument);
    // An argument that matches nothing still gets an entry, so a mistyped name is not lost.
    if (matches.empty()) files.push_back(given(argument));
    sortByName(matches);
    for (const fs::path& match : matches) {
      if (isFolder(match)) {
        addFolder(match, found(match), recursive, files);
      } else {
        files.push_back(found(match));
      }
    }
  }
  return files;
}
