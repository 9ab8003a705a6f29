/*
 * Decides, before a render writes, whether its outputs may be written, and words the reason when
 * not. outputProblem takes the outputs in order and stops at the first problem, sending "-" to
 * streamProblem and other paths to fileProblem. Both compare what they find with the files the
 * render uses, by file identity and not by name. Throughout, an empty string means that nothing
 * stands in the way.
 */
#include "output_files.h"

#include <filesystem>
#include <optional>

#include "found_file.h"
#include "output_path.h"
#include "standard_stream.h"
#include "system_names.h"

namespace fs = std::filesystem;

namespace {

// A file used through a standard stream is asked for by its descriptor, since its path need not
// lead to it.
std::optional<FoundFile> foundOf(const UsedFile& file) {
  return file.descriptor < 0 ? findFile(file.path) : findOpenFile(file.descriptor);
}

// Existing files are compared by which file they are, so another spelling or a hard link
// of the same file is caught; files still to be made, by where they would be made.
bool sameFile(const std::string& a, const std::string& b) {
  const auto first = findFile(a);
  const auto second = findFile(b);
  if (first && second) return isSameFile(*first, *second);
  std::error_code error;
  // Also reached when just one of the two exists. The part of a path that exists is resolved and
  // the rest tidied as text, so "./a.wav" and "a.wav" come out equal before either is made.
  return fs::weakly_canonical(fs::absolute(platform::pathOf(a), error), error) ==
         fs::weakly_canonical(fs::absolute(platform::pathOf(b), error), error);
}

// The first of the used files that `found` is, or null.
const UsedFile* usedAs(const std::vector<UsedFile>& used, const FoundFile& found) {
  // A used file that cannot be found is passed over. The pointer returned leads into `used`, so it
  // is good only while that vector stays unchanged.
  for (const UsedFile& file : used) {
    const auto other = foundOf(file);
    if (other && isSameFile(*other, found)) return &file;
  }
  return nullptr;
}

std::string existingProblem(const std::vector<UsedFile>& used, const NamedOutput& output,
                            const FoundFile& found) {
  if (const UsedFile* file = usedAs(used, found)) {
    return output.option + " names " + file->what + "; name another file";
  }
  // Folders are caught here because protectionProblem speaks only of plain files and would return
  // empty for one.
  if (found.kind == FoundFile::Kind::Folder) return "is a folder, not a file";
  return protectionProblem(output.path);
}

std::string fileProblem(const std::vector<UsedFile>& used, const std::vector<NamedOutput>& outputs,
                        size_t index) {
  const NamedOutput& output = outputs[index];
  if (std::string problem = nameLengthProblem(output.path); !problem.empty()) return problem;
  // Only the problem is of interest here; the resolved path is dropped.
  if (std::string problem = resolveOutputPath(output.path).problem; !problem.empty()) {
    return problem;
  }
  // Must come before findFile, which finds nothing behind a broken link and would let it pass as a
  // file still to be made.
  if (std::string problem = brokenLinkProblem(output.path); !problem.empty()) return problem;
  const auto found = findFile(output.path);
  if (found) {
    if (std::string problem = existingProblem(used, output, *found); !problem.empty()) {
      return problem;
    }
  }
  // Comparing with earlier outputs alone covers each pair once, and the message names the options
  // in the order given. "-" is skipped, as it stands for the stream and not for a file of that
  // name.
  for (size_t other = 0; other < index; ++other) {
    if (outputs[other].path != kStandardStream && sameFile(outputs[other].path, output.path)) {
      return "named by both " + outputs[other].option + " and " + output.option +
             "; give each output its own file";
    }
  }
  std::error_code error;
  const fs::path folder = folderOf(output.path);
  if (!fs::is_directory(folder, error)) {
    return "folder " + platform::systemNameOf(folder) + " does not exist";
  }
  return "";
}

// Standard output may have been opened onto a file the render reads (`-o - 1<> in.wav`).
std::string streamProblem(const std::vector<UsedFile>& used, const NamedOutput& output,
                          int standardOutput) {
  // With no descriptor, or one that cannot be asked, there is nothing to compare and no problem is
  // reported.
  const auto found = standardOutput < 0 ? std::nullopt : findOpenFile(standardOutput);
  if (!found) return "";
  if (const UsedFile* file = usedAs(used, *found)) {
    return "standard output is " + file->what + "; send it elsewhere";
  }
  if (output.binary && isTerminal(standardOutput)) {
    return "standard output is a terminal, which cannot show a WAVE file; send it to a file or "
           "a program (-o - | ...)";
  }
  return "";
}

}  // namespace

fs::path folderOf(const std::string& path) {
  const fs::path folder = platform::pathOf(path).parent_path();
  // "out.wav" has an empty parent path, which is_directory would not accept as a folder; "."
  // stands for the same place.
  return folder.empty() ? fs::path(".") : folder;
}

std::string outputProblem(const std::vector<UsedFile>& used,
                          const std::vector<NamedOutput>& outputs, int standardOutput) {
  for (size_t i = 0; i < outputs.size(); ++i) {
    const NamedOutput& output = outputs[i];
    const bool stream = output.path == kStandardStream;
    const std::string problem =
        stream ? streamProblem(used, output, standardOutput) : fileProblem(used, outputs, i);
    // The prefix is added here, so the helpers word their problems without the path: "out.wav: is
    // a folder, not a file", or "-o -: standard output is ...".
    if (!problem.empty()) return (stream ? output.option + " -" : output.path) + ": " + problem;
  }
  return "";
}

std::string hardLinkWarning(const std::string& path) {
  const auto found = path == kStandardStream ? std::nullopt : findFile(path);
  if (!found || found->kind != FoundFile::Kind::Regular || found->links < 2) return "";
  // The link count includes this name, so a count of 3 means 2 others. The test above keeps the
  // subtraction at 1 or more.
  const auto others = static_cast<unsigned long>(found->links - 1);
  return path + ": has " + std::to_string(others) +
         (others == 1 ? " other name (a hard link), which keeps"
                      : " other names (hard links), which keep") +
         " the old file: the render puts its file under this name alone";
}

// A path with nothing there yet answers false, as a plain file will be made; an existing folder
// answers true.
bool isStreamPath(const std::string& path) {
  const auto found = path == kStandardStream ? std::nullopt : findFile(path);
  return path == kStandardStream || (found && found->kind != FoundFile::Kind::Regular);
}
