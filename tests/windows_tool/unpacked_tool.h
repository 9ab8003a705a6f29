// quorrel-render.exe as a Windows user unpacks it, into a folder of its own, in the test's
// folder, whose names may hold letters of the ANSI code page beyond ASCII.
#pragma once

#include <windows.h>

#include <string>

#include "test_wav.h"

inline std::string encoded(const std::wstring& wide, UINT codePage) {
  BOOL lossy = FALSE;
  BOOL* lossyAnswer = codePage == CP_UTF8 ? nullptr : &lossy;
  char text[MAX_PATH] = {};
  const int bytes =
      WideCharToMultiByte(codePage, 0, wide.c_str(), -1, text, sizeof text, nullptr, lossyAnswer);
  return bytes > 0 && !lossy ? text : "";
}

// A name in the ANSI code page with an e acute and a euro sign; empty where it has neither.
inline std::string ansiName(const std::wstring& start) {
  return encoded(start + L" caf\u00e9 \u20ac", CP_ACP);
}

// Not testPath(): std::filesystem's narrow strings are not in the ANSI code page on Windows.
inline std::string scratch(const std::string& ansiName) { return testFolder() + "\\" + ansiName; }

// The built tool, alone or with the module DLL, copied into a folder as a user unpacks them.
struct Unpacked {
  std::string folder;
  std::string tool;

  Unpacked(const std::string& name, bool withModule) : folder(scratch(name)) {
    CreateDirectoryA(folder.c_str(), nullptr);
    tool = folder + "\\quorrel-render.exe";
    CopyFileA(QUORREL_RENDER_PATH, tool.c_str(), FALSE);
    const std::string module = folder + "\\quorrel.dll";
    if (withModule) {
      CopyFileA(QUORREL_LIBRARY_PATH, module.c_str(), FALSE);
    } else {
      DeleteFileA(module.c_str());
    }
  }
};
