// The tool run as its own process: a long render runs in the memory of a short one,
// far below what the render would take if it were held whole (some 800 MB for ten
// minutes), and one cut short by a signal leaves no file behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "render_fixture.h"
#include "test_wav.h"

extern char** environ;

namespace {

constexpr long kMostKilobytes = 50 * 1024;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the sanitizer's own bookkeeping is what it would measure
#else
constexpr bool kSanitized = false;
#endif

namespace fs = std::filesystem;

// A descriptor of the child opened onto a file, as a shell's `<`, `>` or `1<>` would.
struct Redirect {
  int fd;
  std::string path;
  int flags;
};

// The child keeps its temporary files in `temporaryFolder` when one is given. It takes every
// signal as the system does by default, whatever this process did with them before (the
// tool run in-process sets some).
pid_t start(std::vector<std::string> args, const std::vector<Redirect>& redirects = {},
            const std::string& temporaryFolder = "") {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::string tmpdir = "TMPDIR=" + temporaryFolder;
  std::vector<char*> envp;
  for (char** entry = environ; *entry != nullptr; ++entry) envp.push_back(*entry);
  if (!temporaryFolder.empty()) envp.push_back(tmpdir.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (const Redirect& redirect : redirects) {
    posix_spawn_file_actions_addopen(&actions, redirect.fd, redirect.path.c_str(), redirect.flags,
                                     0644);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t every;
  sigfillset(&every);
  posix_spawnattr_setsigdefault(&attributes, &every);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t child = 0;
  const int failed = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? child : -1;
}

// The exit status and the most memory the process held, in kilobytes.
std::pair<int, long> runAndMeasure(std::vector<std::string> args) {
  const pid_t child = start(std::move(args));
  if (child < 0) return {-1, 0};
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

size_t filesIn(const std::string& folder) {
  return static_cast<size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// The exit code, or -1 after a signal, and what the child said on standard error.
std::pair<int, std::string> finish(pid_t child, const std::string& errors) {
  int status = 0;
  waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contentOf(errors)};
}

constexpr int kWrite = O_WRONLY | O_CREAT | O_TRUNC;

// How many of the child's descriptors are open onto files right in `folder`, named or not:
// the outputs it is writing.
size_t openIn(pid_t child, const std::string& folder) {
  std::error_code error;
  size_t open = 0;
  const std::string descriptors = "/proc/" + std::to_string(child) + "/fd";
  for (fs::directory_iterator entry(descriptors, error), end; !error && entry != end;
       entry.increment(error)) {
    const fs::path onto = fs::read_symlink(entry->path(), error);
    open += !error && onto.parent_path() == folder;
  }
  return open;
}

// Until the child writes all three outputs (a second at most).
void waitForOutputs(pid_t child, const std::string& folder) {
  for (int wait = 0; wait < 1000 && openIn(child, folder) < 3; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TEST(RenderProcess, TenMinutesWithEveryOutputStayUnderFiftyMegabytes) {
  if (kSanitized) GTEST_SKIP() << "measured in the plain build";
  const std::string input = rampWav(44100).writeTo(scratchPath("memory.wav"));
  const auto [status, kilobytes] =
      runAndMeasure({QUORREL_RENDER_PATH, input, "-o", "/dev/null", "--duration", "600", "--module",
                     QUORREL_LIBRARY_PATH, "--plot", scratchPath("memory.png"), "--csv",
                     scratchPath("memory.csv"), "--csv-every", "44100", "--pitch", "0:5,599~6"});
  ASSERT_EQ(status, 0);
  EXPECT_LT(kilobytes, kMostKilobytes);
}

// The outputs' temporary files and standard input's copy, all made before the first
// block is rendered, go with the signal.
TEST(RenderProcess, ARenderCutShortBySignalLeavesNoFileBehind) {
  const std::string input = rampWav(44100).writeTo(scratchPath("interrupted.wav"));
  const std::string folder = scratchPath("interrupted");
  fs::remove_all(folder);
  fs::create_directory(folder);
  const std::string temporary = folder + "/tmp";
  fs::create_directory(temporary);
  // Every signal whose default is to end a program, not only those a terminal sends.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                           SIGVTALRM, SIGPROF, SIGXCPU, SIGRTMIN + 2}) {
    const pid_t child = start(
        {QUORREL_RENDER_PATH, "-", "-o", folder + "/out.wav", "--duration", "3600", "--module",
         QUORREL_LIBRARY_PATH, "--csv", folder + "/out.csv", "--plot", folder + "/out.png"},
        {{0, input, O_RDONLY}}, temporary);
    ASSERT_GT(child, 0);
    waitForOutputs(child, folder);
    EXPECT_GE(openIn(child, folder), 3u) << strsignal(signal);
    EXPECT_GE(openIn(child, temporary), 1u) << strsignal(signal);  // the copy, named or not
    kill(child, signal);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << strsignal(signal);
    EXPECT_EQ(filesIn(folder), 1u) << strsignal(signal);  // the temporary folder alone
    EXPECT_EQ(filesIn(temporary), 0u) << strsignal(signal);
  }
}

// SIGKILL cannot be caught: the outputs are written as files without a name, which the system
// removes with the process, until they are put in place.
// So is standard input's copy.
TEST(RenderProcess, ARenderKilledOutrightLeavesNoFileBehind) {
  const std::string input = rampWav(44100).writeTo(scratchPath("killed.wav"));
  const std::string folder = scratchPath("killed");
  const std::string temporary = scratchPath("killed-tmp");
  for (const bool fromStandardInput : {false, true}) {
    for (const std::string& made : {folder, temporary}) {
      fs::remove_all(made);
      fs::create_directory(made);
    }
    std::ofstream(folder + "/out.wav") << "old";
    const std::vector<Redirect> redirects = {{0, input, O_RDONLY}};
    const pid_t child =
        start({QUORREL_RENDER_PATH, fromStandardInput ? "-" : input, "-o", folder + "/out.wav",
               "--duration", "3600", "--module", QUORREL_LIBRARY_PATH, "--csv", folder + "/out.csv",
               "--plot", folder + "/out.png"},
              fromStandardInput ? redirects : std::vector<Redirect>{}, temporary);
    ASSERT_GT(child, 0);
    waitForOutputs(child, folder);
    EXPECT_GE(openIn(child, folder), 3u);
    EXPECT_EQ(openIn(child, temporary) > 0, fromStandardInput);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // well into the render
    kill(child, SIGKILL);
    finish(child, "/dev/null");
    EXPECT_EQ(filesIn(folder), 1u) << fromStandardInput;
    EXPECT_EQ(contentOf(folder + "/out.wav"), "old");
    EXPECT_EQ(filesIn(temporary), 0u) << fromStandardInput;
  }
}

// Signalled at any moment, from the first instant to the renames at the end, a render leaves
// the user's files as they were or all of them new, and never a temporary file.
TEST(RenderProcess, ASignalAtAnyMomentLeavesTheOldFilesOrAllTheNewOnes) {
  const std::string input = rampWav(4410).writeTo(scratchPath("any-moment.wav"));
  const std::string folder = scratchPath("any-moment");
  fs::remove_all(folder);
  fs::create_directory(folder);
  const std::vector<std::string> outputs = {folder + "/out.wav", folder + "/out.csv",
                                            folder + "/out.png"};
  const std::vector<std::string> args = {QUORREL_RENDER_PATH,
                                         input,
                                         "-o",
                                         outputs[0],
                                         "--csv",
                                         outputs[1],
                                         "--plot",
                                         outputs[2],
                                         "--duration",
                                         "0.2",
                                         "--module",
                                         QUORREL_LIBRARY_PATH};
  // How long a whole render takes here, to spread the signals over it.
  auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(finish(start(args), "/dev/null").first, 0);
  const auto whole = std::chrono::steady_clock::now() - started;
  constexpr int kMoments = 40;
  for (int moment = 0; moment <= kMoments; ++moment) {
    for (const std::string& output : outputs) std::ofstream(output) << "old";
    const pid_t child = start(args);
    std::this_thread::sleep_for(whole * moment / kMoments);
    kill(child, SIGTERM);
    finish(child, "/dev/null");
    int renewed = 0;
    for (const std::string& output : outputs) renewed += contentOf(output) != "old";
    EXPECT_TRUE(renewed == 0 || renewed == 3) << renewed << " new at moment " << moment;
    EXPECT_EQ(filesIn(folder), 3u) << "at moment " << moment;
  }
}

// `self.wav -o - 1<> self.wav`: standard output opened onto a file the render reads.
TEST(RenderProcess, StandardOutputOntoAFileTheRenderReadsIsRefused) {
  const std::string input = rampWav(441).writeTo(scratchPath("stdout-onto.wav"));
  const std::string module = scratchPath("stdout-module.so");
  fs::copy_file(QUORREL_LIBRARY_PATH, module, fs::copy_options::overwrite_existing);
  const std::string errors = scratchPath("stdout-onto.txt");
  const struct {
    std::vector<std::string> outputs;
    std::string onto;
    std::string message;
  } cases[] = {
      {{"-o", "-"},
       input,
       "-o -: standard output is the input file, which the render would "
       "overwrite; send it elsewhere"},
      {{"-o", "/dev/null", "--csv", "-"},
       input,
       "--csv -: standard output is the input file, which the render would overwrite; send it "
       "elsewhere"},
      {{"-o", "-"},
       module,
       "-o -: standard output is the module library, which the render "
       "loads; send it elsewhere"},
  };
  const std::string before = contentOf(input);
  for (const auto& c : cases) {
    std::vector<std::string> args = {QUORREL_RENDER_PATH, input, "--module", module};
    args.insert(args.end(), c.outputs.begin(), c.outputs.end());
    const std::string kept = contentOf(c.onto);
    const auto [code, said] =
        finish(start(args, {{1, c.onto, O_RDWR}, {2, errors, kWrite}}), errors);
    EXPECT_EQ(code, 1) << c.message;
    EXPECT_EQ(said, "quorrel-render: error: " + c.message + "\n");
    EXPECT_EQ(contentOf(c.onto), kept) << c.message;
  }
}

// `- < in.wav`: the file behind standard input is the input as much as one named, by any name.
TEST(RenderProcess, AnOutputOntoTheFileOnStandardInputIsRefused) {
  const std::string input = rampWav(441).writeTo(scratchPath("stdin-onto.wav"));
  const std::string link = scratchPath("stdin-onto-link.wav");
  fs::remove(link);
  fs::create_hard_link(input, link);
  const std::string errors = scratchPath("stdin-onto.txt");
  const std::string what = "the input file on standard input, which the render would overwrite";
  const struct {
    std::vector<std::string> outputs;
    std::vector<Redirect> redirects;
    std::string message;
  } cases[] = {
      {{"-o", input}, {}, input + ": -o names " + what + "; name another file"},
      {{"-o", "/dev/null", "--csv", input},
       {},
       input + ": --csv names " + what + "; name another file"},
      {{"-o", "/dev/null", "--plot", link},
       {},
       link + ": --plot names " + what + "; name another file"},
      {{"-o", "-"},
       {{1, input, O_RDWR}},
       "-o -: standard output is " + what + "; send it elsewhere"},
  };
  const std::string before = contentOf(input);
  for (const auto& c : cases) {
    std::vector<std::string> args = {QUORREL_RENDER_PATH, "-", "--module", QUORREL_LIBRARY_PATH};
    args.insert(args.end(), c.outputs.begin(), c.outputs.end());
    std::vector<Redirect> redirects = {{0, input, O_RDONLY}, {2, errors, kWrite}};
    redirects.insert(redirects.end(), c.redirects.begin(), c.redirects.end());
    const auto [code, said] = finish(start(args, redirects), errors);
    EXPECT_EQ(code, 1) << c.message;
    EXPECT_EQ(said, "quorrel-render: error: " + c.message + "\n");
    EXPECT_EQ(contentOf(input), before) << c.message;
  }
}

// Standard output onto a full device: the system's reason, as for a file, and for a report
// as for a render.
TEST(RenderProcess, AFullStandardOutputTellsTheSystemsReason) {
  const std::string input = rampWav(441).writeTo(scratchPath("stdout-full.wav"));
  const std::string errors = scratchPath("stdout-full.txt");
  const std::string full = std::strerror(ENOSPC);
  const std::vector<std::string> render = {input, "--module", QUORREL_LIBRARY_PATH};
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"-o", "-"}, "-o -: standard output cannot be written: " + full},
      {{"-o", "/dev/null", "--csv", "-"}, "--csv -: standard output cannot be written: " + full},
      {{"--info"}, "--info: standard output cannot be written: " + full},
      {{"--info", "--json"}, "--info: standard output cannot be written: " + full},
  };
  for (const auto& c : cases) {
    const bool info = c.args.front() == "--info";
    std::vector<std::string> args = {QUORREL_RENDER_PATH};
    args.insert(args.end(), render.begin(), info ? render.begin() + 1 : render.end());
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto [code, said] =
        finish(start(args, {{1, "/dev/full", O_WRONLY}, {2, errors, kWrite}}), errors);
    EXPECT_EQ(code, 1) << c.message;
    EXPECT_EQ(said, "quorrel-render: error: " + c.message + "\n");
  }
}

// A WAVE stream is no text for a terminal to show, as other tools refuse it too.
TEST(RenderProcess, AWaveStreamToATerminalIsRefused) {
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) {
    GTEST_SKIP() << "no pseudo-terminal to write to";
  }
  const std::string input = rampWav(441).writeTo(scratchPath("to-terminal.wav"));
  const std::string errors = scratchPath("to-terminal.txt");
  const auto [code, said] =
      finish(start({QUORREL_RENDER_PATH, input, "-o", "-", "--module", QUORREL_LIBRARY_PATH},
                   {{1, ptsname(terminal), O_RDWR | O_NOCTTY}, {2, errors, kWrite}}),
             errors);
  close(terminal);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(said,
            "quorrel-render: error: -o -: standard output is a terminal, which cannot show a WAVE "
            "file; send it to a file or a program (-o - | ...)\n");
}

// Root opens a file of mode 000 all the same, so as root the tool runs as nobody, the user
// a root-run test can become without a login.
std::vector<std::string> asUnprivilegedUser() {
  if (geteuid() != 0) return {};
  const std::vector<std::vector<std::string>> ways = {
      {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"},
      {"/usr/sbin/runuser", "-u", "nobody", "--"}};
  for (const auto& way : ways) {
    std::vector<std::string> probe = way;
    probe.push_back("/bin/true");
    if (finish(start(probe), "/dev/null").first == 0) return way;
  }
  return {"none"};
}

TEST(RenderProcess, AFileTheUserMayNotReadIsRefusedWithTheSystemsReason) {
  std::vector<std::string> args = asUnprivilegedUser();
  if (args == std::vector<std::string>{"none"}) GTEST_SKIP() << "no way to run as another user";
  const std::string locked = rampWav(441).writeTo(scratchPath("locked.wav"));
  fs::permissions(locked, fs::perms::none);
  const std::string said = scratchPath("locked.txt");
  args.insert(args.end(), {QUORREL_RENDER_PATH, "--info", locked});
  const int code = finish(start(args, {{1, said, kWrite}}), "/dev/null").first;
  EXPECT_EQ(code, 1);
  EXPECT_EQ(contentOf(said),
            locked + ": refused: cannot be opened for reading: Permission denied\n");
}

// Past `ulimit -f` a write fails, and the tool says so like any other failed write, rather
// than being ended by the signal the system sends with it.
TEST(RenderProcess, AFileSizeLimitIsAWriteThatFailsWithItsReason) {
  const std::string input = rampWav(44100).writeTo(scratchPath("size-limit.wav"));
  const std::string folder = scratchPath("size-limit");
  fs::remove_all(folder);
  fs::create_directory(folder);
  const std::string errors = folder + "/../size-limit.txt";
  const std::string command = std::string("ulimit -f 64; exec ") + QUORREL_RENDER_PATH + " " +
                              input + " -o " + folder + "/out.wav --duration 10 --module " +
                              QUORREL_LIBRARY_PATH;
  const auto [code, said] =
      finish(start({"/bin/sh", "-c", command}, {{2, errors, kWrite}}), errors);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(said, "quorrel-render: error: " + folder + "/out.wav: File too large\n");
  EXPECT_EQ(filesIn(folder), 0u);
}

}  // namespace
