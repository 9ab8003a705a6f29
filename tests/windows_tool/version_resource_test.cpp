// The version resource of the module DLL and of the tool beside it: what the files'
// properties show on Windows.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// Loads a file's version resource and answers queries on it. An empty block means that the
// resource could not be read, and fixed then stays all zero. The block has to be kept, since
// VerQueryValueA hands out pointers into it rather than copies.
struct VersionInfo {
  VS_FIXEDFILEINFO fixed{};
  std::vector<char> block;

  explicit VersionInfo(const char* path) {
    DWORD ignored = 0;
    // The size is 0 when the file is missing or has no version resource, which leaves the block
    // empty.
    block.resize(GetFileVersionInfoSizeA(path, &ignored));
    if (block.empty() ||
        !GetFileVersionInfoA(path, 0, static_cast<DWORD>(block.size()), block.data())) {
      block.clear();
      return;
    }
    void* value = nullptr;
    UINT size = 0;
    // The root query gives the fixed part; the size check keeps a block of another length from
    // being copied as this structure.
    if (VerQueryValueA(block.data(), "\\", &value, &size) && size == sizeof fixed) {
      fixed = *static_cast<const VS_FIXEDFILEINFO*>(value);
    }
  }

  // A text of the US English, Unicode table, as the properties list it.
  std::string text(const std::string& name) const {
    void* value = nullptr;
    UINT size = 0;
    const std::string key = "\\StringFileInfo\\040904B0\\" + name;
    if (block.empty() ||
        !VerQueryValueA(const_cast<char*>(block.data()), key.c_str(), &value, &size)) {
      return "(none)";
    }
    return static_cast<const char*>(value);
  }
};

TEST(VersionResource, TheDllAndTheToolShowTheirVersion) {
  struct Case {
    const char* path;
    const char* fileName;
    DWORD fileType;
  };
  for (const Case& c : {Case{QUORREL_LIBRARY_PATH, "quorrel.dll", VFT_DLL},
                        Case{QUORREL_RENDER_PATH, "quorrel-render.exe", VFT_APP}}) {
    const VersionInfo info(c.path);
    // Ends the whole test at the first file without a resource, as the checks below would only
    // report zeros.
    ASSERT_FALSE(info.block.empty()) << c.path << " has no version resource";
    EXPECT_EQ(info.fixed.dwSignature, 0xFEEF04BDu);
    // Each half packs two 16-bit parts, the higher one first: 1.1 is 0x00010001 and 2.0 is
    // 0x00020000. The texts below state the same version in three parts, so a new version has to
    // change both the numbers and the texts here.
    EXPECT_EQ(info.fixed.dwFileVersionMS, (1u << 16) | 1u);  // 1.1
    EXPECT_EQ(info.fixed.dwFileVersionLS, 2u << 16);         // .2.0
    EXPECT_EQ(info.fixed.dwProductVersionMS, info.fixed.dwFileVersionMS);
    EXPECT_EQ(info.fixed.dwProductVersionLS, info.fixed.dwFileVersionLS);
    EXPECT_EQ(info.fixed.dwFileType, c.fileType);
    EXPECT_EQ(info.text("FileVersion"), "1.1.2");
    EXPECT_EQ(info.text("ProductVersion"), "1.1.2");
    EXPECT_EQ(info.text("ProductName"), "Quorrel");
    EXPECT_EQ(info.text("OriginalFilename"), c.fileName);
  }
  // The description is compared for the DLL alone, and it repeats the version, so it changes with
  // each release too.
  EXPECT_EQ(VersionInfo(QUORREL_LIBRARY_PATH).text("FileDescription"),
            "Quorrel V1.1.2, a WAVE file player module");
}

}  // namespace
