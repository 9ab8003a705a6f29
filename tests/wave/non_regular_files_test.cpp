// A name that is not a regular file on a disk (a folder, a device) is refused at once as a
// file that cannot be opened: nothing reads it, so nothing can wait on it or take it for data.
#include <gtest/gtest.h>

#include <filesystem>

#include "file_access.h"
#include "non_regular_names.h"
#include "wave_file.h"
#include "wave_internals.h"

namespace {

std::vector<std::string> nonRegularNames() {
  const std::string folder = "non_regular_files_folder";
  std::filesystem::create_directories(folder);
  std::vector<std::string> names = deviceNames();
  names.push_back(folder);
  return names;
}

TEST(NonRegularFiles, AreRefusedByTheFileSeamAndReportedAsNotOpenedByTheReader) {
  for (const std::string& name : nonRegularNames()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(platform::openShared(name.c_str()), nullptr);
    WaveFile wave;
    EXPECT_EQ(wave.open(name.c_str()), WAVE_ERR_OPEN);
    EXPECT_EQ(inside(wave).mode, WAVE_MODE_NONE);
  }
}

}  // namespace
