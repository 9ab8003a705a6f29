// What an output's path itself may refuse it for, found before anything is rendered: a name
// longer than its folder takes, and a symbolic link that another user may have planted in a
// folder anyone may write. The file the path leads to is found the system's way, link by link.
#pragma once

#include <string>

struct OutputPath {
  std::string resolved;  // absolute, with no symbolic link left in it
  std::string problem;   // empty when the path may be written through
};

// Every name in the path against the longest its folder takes (pathconf's _PC_NAME_MAX): a
// folder that does not exist yet takes what the nearest one that does takes. Empty when all fit.
std::string nameLengthProblem(const std::string& path);

// Follows the path's links as the system does, refusing one as the system's
// fs.protected_symlinks rule would: in a folder anyone may write that has its sticky bit set
// (/tmp), a link is followed only for its owner or the folder's. The tool applies that rule
// whatever the system is set to, since it writes where the link leads by name, around the
// system's own check. A link that leads nowhere or loops is left as it is found (refused by
// name elsewhere).
OutputPath resolveOutputPath(const std::string& path);
