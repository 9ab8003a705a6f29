/*
 * Converts names between the ANSI code page, UTF-8 and the wide form a Windows path holds. Narrow
 * text is widened first and then narrowed to the target code page, while a path enters at the
 * second step. An empty result can mean a failed conversion as well as empty input.
 */
#include <windows.h>

#include "system_names.h"

namespace platform {
namespace {

std::wstring wideOf(const std::string& text, UINT codePage) {
  // The system call fails on a length of zero, so empty text is answered here.
  if (text.empty()) return L"";
  const int length = static_cast<int>(text.size());
  // The first call only measures; given an explicit length, it counts no terminator.
  const int count = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
  if (count <= 0) return L"";
  std::wstring wide(static_cast<size_t>(count), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), count);
  return wide;
}

// Empty when the code page has no character for one of the text's: no best fit, which
// would turn a name into another file's.
std::string narrowOf(const std::wstring& wide, UINT codePage) {
  if (wide.empty()) return "";
  const int length = static_cast<int>(wide.size());
  // For UTF-8 the call fails if given this flag or a pointer for the lossy answer.
  const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL lossy = FALSE;
  BOOL* lossyAnswer = codePage == CP_UTF8 ? nullptr : &lossy;
  const int bytes =
      WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0, nullptr, lossyAnswer);
  // The measuring call already reports a lost character, so the second need not ask.
  if (bytes <= 0 || lossy) return "";
  std::string text(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(codePage, flags, wide.data(), length, text.data(), bytes, nullptr, nullptr);
  return text;
}

// A character that the code page lacks becomes '?', which no file name holds.
std::string replacedOf(const std::wstring& wide) {
  if (wide.empty()) return "";
  const int length = static_cast<int>(wide.size());
  // With the default character '?', a three-character name whose middle one is lacking keeps its
  // other two.
  const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr,
                                        0, "?", nullptr);
  if (bytes <= 0) return "";
  std::string text(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, text.data(), bytes, "?",
                      nullptr);
  return text;
}

}  // namespace

std::filesystem::path pathOf(const std::string& systemName) { return wideOf(systemName, CP_ACP); }

std::string systemNameOf(const std::filesystem::path& path) {
  return narrowOf(path.native(), CP_ACP);
}

std::string utf8Of(const std::string& systemName) {
  return narrowOf(wideOf(systemName, CP_ACP), CP_UTF8);
}

std::string utf8NameOf(const std::filesystem::path& path) {
  return narrowOf(path.native(), CP_UTF8);
}

std::string shownText(const std::string& utf8) { return replacedOf(wideOf(utf8, CP_UTF8)); }

// MAX_PATH is 260 with the terminator, so 259 bytes remain.
size_t longestOpenName() { return MAX_PATH - 1; }

}  // namespace platform
