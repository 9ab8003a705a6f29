// The real library driven by the host stand-in from load to close.
#include <gtest/gtest.h>

#include "host_instance.h"
#include "test_wav.h"

namespace {

// Keeps to the order of a host session: load the library, create an instance, name a file, render,
// read what was logged, close.
TEST(HostSession, MakesOpensLoadsAFileAndClosesTheRealLibrary) {
  std::string error;
  auto library = ModuleLibrary::load(QUORREL_LIBRARY_PATH, error);
  ASSERT_NE(library, nullptr) << error;
  ASSERT_TRUE(library->descriptor().has_value());
  EXPECT_EQ(library->descriptor()->moduleId, "NQ_Quorrel");

  rampWav(500).writeTo(testPath("host_session.wav"));
  HostSettings settings;
  settings.blockSize = 64;
  settings.baseFolder = testFolder();
  settings.keepHistory = true;
  auto host = HostInstance::create(library, settings, error);
  ASSERT_NE(host, nullptr) << error;
  EXPECT_EQ(host->pinCount(), 16);
  EXPECT_EQ(host->findPin("Play Length (ms)", PIN_OUTPUT), 15);

  host->setControl(host->findPin("Wave File in", PIN_INPUT), "host_session.wav", 0);
  host->render(64);
  bool resolved = false;
  // The checks inside the loop run only when a path request is found. The resolved flag keeps a
  // trace without one from passing unnoticed.
  for (const HostCall& call : host->trace()) {
    if (call.opcode == HOST_RESOLVE_FILENAME) {
      resolved = true;
      EXPECT_EQ(call.index, 2);
      EXPECT_EQ(call.value, 300);
    }
  }
  EXPECT_TRUE(resolved);
  std::vector<int32_t> declared;
  for (const PinStatusReport& report : host->statusReports()) {
    if (report.status == STREAM_RUN) declared.push_back(report.pin);
  }
  // The comparison is exact, so the last four of the 16 pins must each report STREAM_RUN once, in
  // this order, and no other pin may.
  EXPECT_EQ(declared, (std::vector<int32_t>{12, 13, 14, 15}));
  host->close();
}

}  // namespace
