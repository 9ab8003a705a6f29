// The peak memory of one Windows program's run, as /usr/bin/time -v gives it on Linux: runs the
// program with the arguments given, waits for it, and prints the peak of its working set (the
// resident memory) and of its committed private memory, from GetProcessMemoryInfo, asked every
// 10 ms and once it has ended.
//   wine quorrel_peak_memory.exe quorrel-render.exe in.wav -o out.wav --duration 3600
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <cstdio>
#include <string>

namespace {

// Quoted as the C runtime splits a command line: backslashes are doubled only where a quote
// follows them.
std::string quoted(const std::string& arg) {
  std::string text = "\"";
  size_t slashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++slashes;
      continue;
    }
    text.append(c == '"' ? slashes * 2 + 1 : slashes, '\\');
    slashes = 0;
    text += c;
  }
  return text.append(slashes * 2, '\\') + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: quorrel_peak_memory PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  std::string line = quoted(argv[1]);
  for (int i = 2; i < argc; ++i) line += " " + quoted(argv[i]);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(stderr, "quorrel_peak_memory: cannot start %s (error %lu)\n", argv[1],
                 GetLastError());
    return 2;
  }
  // Asked while the program runs, too: wine keeps no figures for a process that has ended.
  PROCESS_MEMORY_COUNTERS counters{};
  bool known = false;
  for (bool running = true; running;) {
    running = WaitForSingleObject(process.hProcess, 10) == WAIT_TIMEOUT;
    PROCESS_MEMORY_COUNTERS now{};
    now.cb = sizeof now;
    if (GetProcessMemoryInfo(process.hProcess, &now, sizeof now) != 0 &&
        now.PeakWorkingSetSize >= counters.PeakWorkingSetSize) {
      counters = now;
      known = true;
    }
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (!known) {
    std::fprintf(stderr, "quorrel_peak_memory: the system keeps no figures (error %lu)\n",
                 GetLastError());
    return 2;
  }
  std::fprintf(stderr, "peak working set: %lu KiB\npeak committed private memory: %lu KiB\n",
               static_cast<unsigned long>(counters.PeakWorkingSetSize / 1024),
               static_cast<unsigned long>(counters.PeakPagefileUsage / 1024));
  return static_cast<int>(code);
}
