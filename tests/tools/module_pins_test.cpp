// The tool's options name the module's pins and offer its list items by position; a
// module whose pins were renamed or reordered must fail here rather than render wrongly.
#include <gtest/gtest.h>

#include <cctype>

#include "host_instance.h"
#include "pin_options.h"

namespace {

// "Off/On" is offered as "off-on", "File Pos" as "file-pos".
std::string asChoices(const std::string& items) {
  std::string text;
  for (char c : items) {
    text += (c == '/' || c == ' ') ? '-' : static_cast<char>(std::tolower(c));
  }
  return text;
}

std::string joined(const std::vector<std::string>& choices) {
  std::string text;
  for (const std::string& choice : choices) text += (text.empty() ? "" : ",") + choice;
  return text;
}

class ModulePins : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto library = ModuleLibrary::load(QUORREL_LIBRARY_PATH, error);
    ASSERT_NE(library, nullptr) << error;
    host = HostInstance::create(library, HostSettings{}, error);
    ASSERT_NE(host, nullptr) << error;
  }
  std::unique_ptr<HostInstance> host;
};

TEST_F(ModulePins, EveryListOptionOffersTheModulesItemsInTheirOrder) {
  for (const ListOption& list : listOptions()) {
    const int32_t pin = host->findPin(list.pin, PIN_INPUT);
    ASSERT_GE(pin, 0) << list.pin;
    const PinDescription& description = host->pins()[pin].description;
    EXPECT_EQ(description.datatype, DT_ENUM) << list.pin;
    EXPECT_EQ(asChoices(description.extra), joined(list.choices)) << list.option;
  }
}

// The tool reads a list that is not given as the module's default, before any library is
// loaded: for its warnings, and for what the plot marks.
TEST_F(ModulePins, EveryListSettingNotGivenIsTakenAsTheModulesDefault) {
  for (const ListOption& list : listOptions()) {
    const int32_t pin = host->findPin(list.pin, PIN_INPUT);
    ASSERT_GE(pin, 0) << list.pin;
    EXPECT_EQ(host->pins()[pin].description.defaultText, std::to_string(list.moduleDefault))
        << list.option;
    EXPECT_EQ(listChoice({}, list.pin), list.moduleDefault) << list.option;
    EXPECT_EQ(listChoice({{list.pin, 1 - list.moduleDefault}}, list.pin), 1 - list.moduleDefault)
        << list.option;
  }
}

TEST_F(ModulePins, EveryInputOptionFeedsAnAudioInput) {
  for (const InputOption& input : inputOptions()) {
    const int32_t pin = host->findPin(input.pin, PIN_INPUT);
    ASSERT_GE(pin, 0) << input.pin;
    EXPECT_TRUE(host->pins()[pin].isAudioInput()) << input.option;
  }
}

}  // namespace
