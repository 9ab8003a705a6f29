// The Windows side: names are counted in the UTF-16 units that the file system keeps, against
// the 255 of a name and the MAX_PATH of a whole path that the system's calls take without the
// long-path prefix. A link is followed by the system itself, which asks no more of it.
#include <cerrno>
#include <cstring>
#include <vector>

#include "output_path.h"
#include "system_names.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kLongestName = 255;

std::string tooLong(const std::string& what, size_t length, size_t longest,
                    const std::string& takes) {
  return std::string(std::strerror(ENAMETOOLONG)) + ": " + what + " has " + std::to_string(length) +
         " characters, more than the " + std::to_string(longest) + " " + takes +
         "; name a shorter one";
}

}  // namespace

std::string nameLengthProblem(const std::string& path) {
  const fs::path written = platform::pathOf(path);
  const fs::path relative = written.relative_path();
  const std::vector<fs::path> names(relative.begin(), relative.end());
  for (size_t i = 0; i < names.size(); ++i) {
    const size_t length = names[i].native().size();
    if (length > kLongestName) {
      const bool file = i + 1 == names.size();
      return tooLong(file ? "the file's name" : "the name of a folder in it", length, kLongestName,
                     "a folder takes");
    }
  }
  std::error_code error;
  const size_t whole = fs::absolute(written, error).native().size();
  // The temporary file beside it has a name longer by its mark.
  const size_t longest = platform::longestOpenName() - 16;
  if (whole > longest) return tooLong("the full name", whole, longest, "Windows takes here");
  return "";
}

OutputPath resolveOutputPath(const std::string& path) {
  std::error_code error;
  return {platform::systemNameOf(fs::absolute(platform::pathOf(path), error).lexically_normal()),
          ""};
}
