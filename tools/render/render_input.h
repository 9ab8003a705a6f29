// The file a render plays: the one named, or standard input saved to a temporary file, checked
// to be a file the module plays, with what the user should know of it told.
#pragma once

#include <istream>
#include <string>

#include "playable_file.h"
#include "render_options.h"
#include "standard_input.h"
#include "tool_messages.h"

class RenderInput {
 public:
  // False once the reason is told.
  bool take(const RenderOptions& options, std::istream& in, const ToolMessages& messages);

  // "standard input", or the name as the user gave it.
  const std::string& name() const { return name_; }
  // The file the module reads: the named one, or standard input's copy.
  const std::string& path() const { return path_; }
  const PlayableFile& file() const { return file_; }
  // The name a plot shows: the file's own, without its folders.
  std::string shownName() const;

 private:
  bool save(std::istream& in, const ToolMessages& messages);

  bool standard_ = false;  // "-": standard input
  std::string name_;
  std::string path_;
  SavedInput saved_;
  PlayableFile file_;
};
