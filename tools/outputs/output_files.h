// The files a render writes, made safe for the user's own: none may be a file the render
// reads or runs, nor another output, each folder must exist, and each file must be one the
// user could write in place. Each is then written under a temporary name beside it
// (pending_file.h) and renamed into place only when it is complete.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// An output as the command line names it: "-" is standard output, written in place.
struct NamedOutput {
  std::string option;  // "-o", "--csv", "--plot"
  std::string path;
  bool binary;  // what a terminal should not be shown
};

// A file the render reads or runs, which no output may replace: `what` completes "names ..."
// ("the input file, which the render would overwrite").
struct UsedFile {
  std::string path;
  std::string what;
  int descriptor = -1;  // the file behind it when it is one of the tool's standard streams
};

// The program's own file, as the system runs it.
std::string runningProgram();

// Empty when every output can be written; otherwise the problem, for the user.
// standardOutput is the descriptor behind "-", or -1 when "-" is no descriptor of ours.
std::string outputProblem(const std::vector<UsedFile>& used,
                          const std::vector<NamedOutput>& outputs, int standardOutput);

// A warning when the output is a file with other names: put in place by rename, the new file
// takes this name from them, and they keep the old one. Empty otherwise.
std::string hardLinkWarning(const std::string& path);

// The folder a path's file lies in, as the user wrote it.
std::filesystem::path folderOf(const std::string& path);

// Whether a path names something other than a plain file, a device or a pipe, which
// is written in place and as a stream.
bool isStreamPath(const std::string& path);
