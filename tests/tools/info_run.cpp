/*
 * Runs the info tool inside the test process, with string streams in place of the standard ones,
 * and offers helpers that take its output apart or write input files for it.
 */
#include "info_run.h"

#include <fstream>
#include <sstream>

#include "info_tool.h"

ToolRun runInfo(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"quorrel-render"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  // Holds nothing, so a read of standard input meets its end at once.
  std::istringstream in;
  std::ostringstream out, err;
  ToolRun run;
  run.exitCode = runInfoTool(static_cast<int>(argv.size()), argv.data(), in, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

std::string verdicts(const std::string& out) {
  std::istringstream lines(out);
  std::string kept, line;
  while (std::getline(lines, line)) {
    // True for a line that does not begin with two spaces.
    if (line.rfind("  ", 0) != 0) kept += line + "\n";
  }
  return kept;
}

std::vector<std::string> linesOf(const std::string& out) {
  std::istringstream lines(out);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) all.push_back(line);
  return all;
}

std::string writtenBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  // The temporary stream closes at the end of this statement, so the file is complete when its
  // path is returned.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
}
