/*
 * Looks through an output path on POSIX for names that are too long and for links that must not be
 * followed. nameLengthProblem measures the path as written, while resolveOutputPath walks it name
 * by name, replacing each link by its target once plantedLink has let it through. The two do not
 * depend on each other, and neither changes anything on disk.
 */
#include "output_path.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

// As many links as the system follows in one path before it calls it a loop.
constexpr int kMostLinks = 40;

// pathconf returns -1 for a folder that does not exist or sets no limit; the caller's value,
// carried down from the folders above, then stands.
size_t longestNameIn(const fs::path& folder, size_t otherwise) {
  const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
  return longest > 0 ? static_cast<size_t>(longest) : otherwise;
}

std::string userName(uid_t user) {
  if (const passwd* entry = getpwuid(user)) return entry->pw_name;
  return "user " + std::to_string(user);
}

// A link that neither the caller nor the folder's owner made, in a folder anyone may write
// and only owners may delete from: what anyone could have put there for this very write.
bool plantedLink(const fs::path& folder, const struct stat& link) {
  // `link` must come from lstat, so that its owner is the link's and not the target's. In a
  // root-owned /tmp, user 1000 may follow links of 1000 and of root, but not one of 1001.
  struct stat holder {};
  if (stat(folder.c_str(), &holder) != 0) return false;
  const bool shared = (holder.st_mode & S_ISVTX) != 0 && (holder.st_mode & S_IWOTH) != 0;
  return shared && link.st_uid != geteuid() && link.st_uid != holder.st_uid;
}

std::string plantedProblem(const std::string& path, const fs::path& link, uid_t owner) {
  // The caller puts the path in front, so a link that is the path itself needs only "is"; one
  // further up is named in full.
  const std::string which = link == fs::absolute(path) ? "is" : link.string() + " is";
  return which + " a symbolic link of another user (" + userName(owner) +
         ") in a folder anyone may write, where it may have been planted to lead anywhere: it "
         "is not followed; name the file itself";
}

}  // namespace

std::string nameLengthProblem(const std::string& path) {
  const fs::path written(path);
  const fs::path relative = written.relative_path();
  const std::vector<fs::path> names(relative.begin(), relative.end());
  fs::path folder = written.is_absolute() ? written.root_path() : fs::path(".");
  size_t longest = 255;
  for (size_t i = 0; i < names.size(); ++i) {
    longest = longestNameIn(folder, longest);
    // The limit counts bytes, not characters: an "ü" in UTF-8 takes two.
    const size_t length = names[i].native().size();
    if (length > longest) {
      const bool file = i + 1 == names.size();
      return std::string(std::strerror(ENAMETOOLONG)) + ": " +
             (file ? "the file's name" : "the name of a folder in it") + " has " +
             std::to_string(length) + " bytes, more than the " + std::to_string(longest) +
             " its folder takes; name a shorter one";
    }
    folder /= names[i];
  }
  return "";
}

OutputPath resolveOutputPath(const std::string& path) {
  std::error_code error;
  const fs::path start = fs::absolute(path, error);
  const fs::path relative = start.relative_path();
  std::vector<fs::path> todo(relative.begin(), relative.end());
  // Kept as a stack with the next name at the back: "a/b/c" is held as c, b, a.
  std::reverse(todo.begin(), todo.end());
  fs::path done = start.root_path();
  for (int links = 0; !todo.empty();) {
    const fs::path name = todo.back();
    todo.pop_back();
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      // Links before this point are already replaced, so ".." leaves the folder really reached.
      // Tidying the text beforehand would go wrong for "link/..", which means the parent of the
      // link's target.
      done = done.parent_path();
      continue;
    }
    const fs::path next = done / name;
    struct stat found {};
    // Names that do not exist are kept as written, so a file still to be made resolves too. Only
    // links raise the count, and from the 41st on they are left in place, which ends a loop.
    if (lstat(next.c_str(), &found) != 0 || !S_ISLNK(found.st_mode) || ++links > kMostLinks) {
      done = next;
      continue;
    }
    if (plantedLink(done, found)) return {"", plantedProblem(path, next, found.st_uid)};
    const fs::path target = fs::read_symlink(next, error);
    // A relative target goes on from `done`, the folder holding the link. In /tmp, a link to
    // "../data" followed by "x" leaves x, data, .. on the stack and ends at /data/x.
    if (target.is_absolute()) done = target.root_path();
    const fs::path more = target.relative_path();
    todo.insert(todo.end(), std::make_reverse_iterator(more.end()),
                std::make_reverse_iterator(more.begin()));
  }
  return {done.lexically_normal().string(), ""};
}
