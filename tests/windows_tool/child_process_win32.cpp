/*
 * Starts a program from one quoted command line, waits for it to end and returns its exit code
 * with what it printed. The narrow overload only converts its strings and hands over to the wide
 * one. Output goes to two files rather than pipes, so the child cannot stall on a full pipe while
 * the parent waits. The files have fixed names and are emptied at each run, so runs sharing a test
 * folder must not overlap.
 */
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "child_process.h"
#include "test_wav.h"

namespace {

// Quoted as the C runtime splits a command line: backslashes are doubled only where a
// quote follows them.
std::wstring quoted(const std::wstring& arg) {
  std::wstring text = L"\"";
  size_t slashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    // Before a quote, n backslashes become 2n + 1, the last one escaping the quote: one backslash
    // and a quote come out as three and the quote. Before any other character they stay as they
    // are.
    text.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
    slashes = 0;
    text += c;
  }
  return text.append(slashes * 2, L'\\') + L"\"";
}

std::wstring wide(const std::string& ansi) {
  // Holds at most 4095 characters and the terminator, which the length of -1 has converted too.
  wchar_t text[4096] = {};
  MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, text, 4096);
  return text;
}

HANDLE inheritable(const std::string& path, DWORD access, DWORD disposition) {
  // TRUE makes the handle inheritable; without it the child could not use it as a standard stream.
  SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &security,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string printed(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  std::string lines = text.str();
  lines.erase(std::remove(lines.begin(), lines.end(), '\r'), lines.end());
  return lines;
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::wstring> wideArgs;
  for (const std::string& arg : args) wideArgs.push_back(wide(arg));
  return runProgram(wide(program), wideArgs);
}

ProgramRun runProgram(const std::wstring& program, const std::vector<std::wstring>& args) {
  // The program comes first because CreateProcessW is given no application name and takes it from
  // the line; the quotes keep a path with spaces whole.
  std::wstring line = quoted(program);
  for (const std::wstring& arg : args) line += L" " + quoted(arg);
  const std::string outPath = testPath("child-out.txt");
  const std::string errPath = testPath("child-err.txt");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inheritable("NUL", GENERIC_READ, OPEN_EXISTING);
  startup.hStdOutput = inheritable(outPath, GENERIC_WRITE, CREATE_ALWAYS);
  startup.hStdError = inheritable(errPath, GENERIC_WRITE, CREATE_ALWAYS);
  PROCESS_INFORMATION process{};
  ProgramRun run;
  // CreateProcessW may write into the command line, hence the modifiable buffer. If the start
  // fails, exitCode keeps its -1.
  if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                     &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    run.exitCode = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
    CloseHandle(handle);
  }
  run.out = printed(outPath);
  run.err = printed(errPath);
  return run;
}
