// Hosts build patches off the audio thread: instances made, opened, loaded, played and
// closed on several threads at once must share nothing that any of them changes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "host_instance.h"
#include "test_wav.h"

namespace {

constexpr int32_t kThreads = 4;
constexpr int32_t kRounds = 40;
constexpr int64_t kSamples = 512;

std::vector<float> playOnce(const std::shared_ptr<ModuleLibrary>& library) {
  HostSettings settings;
  settings.keepHistory = true;
  settings.blockSize = 64;
  settings.baseFolder = testFolder();
  std::string error;
  auto host = HostInstance::create(library, settings, error);
  if (host == nullptr) return {};
  host->setControl(host->findPin("Wave File in", PIN_INPUT), "concurrent.wav", 0);
  host->setInputSignal(host->findPin("Gate", PIN_INPUT), {1.0f});
  // Off the recorded speed, so that every sample reads the pitch table.
  host->setInputSignal(host->findPin("Pitch", PIN_INPUT), {0.53f});
  host->render(kSamples);
  std::vector<float> left = host->output(host->findPin("Output L", PIN_OUTPUT));
  host->close();
  return left;
}

TEST(ConcurrentInstances, FourThreadsMakePlayAndCloseInstancesAtOnceAndAllPlayAlike) {
  std::string error;
  auto library = ModuleLibrary::load(QUORREL_LIBRARY_PATH, error);
  ASSERT_NE(library, nullptr) << error;
  rampWav(4000).writeTo(testPath("concurrent.wav"));
  const std::vector<float> expected = playOnce(library);
  ASSERT_EQ(expected.size(), static_cast<size_t>(kSamples));
  ASSERT_NE(expected[kSamples - 1], 0.0f) << "the reference run plays";

  std::atomic<int32_t> ready{0};
  std::atomic<int32_t> differing{0};
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int32_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      // Start together, so that the opens and closes of the threads overlap.
      ++ready;
      while (ready.load() < kThreads) std::this_thread::yield();
      for (int32_t round = 0; round < kRounds; ++round) {
        if (playOnce(library) != expected) ++differing;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(differing.load(), 0);
}

}  // namespace
