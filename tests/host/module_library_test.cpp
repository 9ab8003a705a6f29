/*
 * Checks loading a module library, reading its descriptor and making instances from it, mostly
 * along the paths that fail. A failed load or creation returns null and leaves its reason in the
 * error string the caller passed in. The probe library serves as the working example, and its
 * refusal of any index but 0 drives the cases about module indexes.
 */
#include "module_library.h"

#include <gtest/gtest.h>

#include "host_instance.h"
#include "probe_host.h"

namespace {

TEST(LoadingAModuleLibrary, FailsWithTheSystemsReasonWhenThereIsNoSuchFile) {
  std::string error;
  EXPECT_EQ(ModuleLibrary::load("no-such-module-library", error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(LoadingAModuleLibrary, FailsWhenTheLibraryLacksTheTwoEntries) {
  std::string error;
  // This library does load, so the failure comes from looking up the entries, and the message has
  // to name the one that was not found.
  EXPECT_EQ(ModuleLibrary::load(NOT_A_MODULE_PATH, error), nullptr);
  EXPECT_NE(error.find("getModuleProperties"), std::string::npos) << error;
}

TEST(LoadingAModuleLibrary, ReadsTheDescriptorOfModuleZeroOnly) {
  auto library = probeLibrary();
  ASSERT_NE(library, nullptr);
  auto descriptor = library->descriptor(0);
  ASSERT_TRUE(descriptor.has_value());
  EXPECT_EQ(descriptor->moduleId, "probe");
  EXPECT_EQ(descriptor->displayName, "Probe");
  EXPECT_EQ(descriptor->aboutText, "A module for testing the host.");
  EXPECT_EQ(descriptor->interfaceVersion, MODULE_INTERFACE_VERSION);
  EXPECT_FALSE(library->descriptor(1).has_value());
}

// The probe's makeModule returns null for index 1, and the host has to turn that into an error of
// its own.
TEST(MakingAnInstance, ReportsAModuleIndexTheLibraryRefuses) {
  HostSettings settings;
  settings.moduleIndex = 1;
  std::string error;
  EXPECT_EQ(HostInstance::create(probeLibrary(), settings, error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(MakingAnInstance, RefusesABlockSizeOfZero) {
  std::string error;
  EXPECT_EQ(HostInstance::create(probeLibrary(), probeSettings(0), error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(MakingAnInstance, CarriesTheHostsObjectInTheRecord) {
  auto first = makeProbe();
  auto second = makeProbe();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first->record(), second->record());
  // The handle in the record is the address of the host's own object, so each instance's record
  // leads back to its own host even when both share one library.
  EXPECT_EQ(first->record()->hostHandle, reinterpret_cast<intptr_t>(first.get()));
  EXPECT_EQ(second->record()->hostHandle, reinterpret_cast<intptr_t>(second.get()));
}

}  // namespace
