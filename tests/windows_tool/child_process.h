// Runs a Windows program as a command prompt would and keeps what it printed.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
  int exitCode = -1;
  std::string out;  // with the text-mode CR of each line end taken out
  std::string err;
};

// Arguments are in the ANSI code page, as a program's narrow argv holds them; the program's
// standard input is empty.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args);
// The same with a command line in Unicode, as a command prompt passes what is typed, also
// characters that the ANSI code page lacks.
ProgramRun runProgram(const std::wstring& program, const std::vector<std::wstring>& args);
