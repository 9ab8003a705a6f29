#include "render_fixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "render_tool.h"
#include "sound_file.h"
#include "test_wav.h"

// What the tool warns of a library named with --module where it works the length out.
std::string lengthWarning(const std::string& library) {
  return "quorrel-render: warning: --module " + library +
         ": without --duration the render's length follows this build's play rules, which that "
         "library may not share\n";
}

ToolRun runTool(std::vector<std::string> args, const std::string& standardInput) {
  const auto given = [&](const char* option) {
    return std::find(args.begin(), args.end(), option) != args.end();
  };
  // --info loads no library and takes no --module. The library named here is this build's,
  // whose rules the length follows: the warning that it may not is the tool's alone to give.
  const bool namesLibrary = !given("--module") && !given("--info");
  if (namesLibrary) args.insert(args.end(), {"--module", QUORREL_LIBRARY_PATH});
  args.insert(args.begin(), "quorrel-render");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::istringstream in(standardInput);
  std::ostringstream out, err;
  ToolRun run;
  run.exitCode = runRenderTool(static_cast<int>(argv.size()), argv.data(), in, out, err, false);
  run.out = out.str();
  run.err = err.str();
  const std::string warning = lengthWarning(QUORREL_LIBRARY_PATH);
  const size_t at = run.err.find(warning);
  if (namesLibrary && at != std::string::npos) run.err.erase(at, warning.size());
  return run;
}

std::string scratchPath(const std::string& name) { return testPath("render-tool-" + name); }

std::string contentOf(const std::string& path) {
  // A file that cannot be opened gives an empty string, just as an empty file does.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

namespace {

template <typename Sample, typename Read>
ReadBack<Sample> readWith(const std::string& path, Read read) {
  ReadBack<Sample> back;
  std::string error;
  const SoundFile file = openSoundFile(path, SFM_READ, back.info, error);
  // A failed open shows only as an empty sample list; the reason is dropped.
  if (file == nullptr) return back;
  back.samples.resize(static_cast<size_t>(back.info.frames * back.info.channels));
  // Shrinks to the frames really read: 50 of 100 stereo frames leave 100 of 200 samples.
  back.samples.resize(static_cast<size_t>(read(file.get(), back.samples.data(), back.info.frames) *
                                          back.info.channels));
  return back;
}

}  // namespace

ReadBack<float> readFloats(const std::string& path) {
  return readWith<float>(path, sf_readf_float);
}

ReadBack<short> readShorts(const std::string& path) {
  return readWith<short>(path, sf_readf_short);
}

ReadBack<int> readInts(const std::string& path) { return readWith<int>(path, sf_readf_int); }
