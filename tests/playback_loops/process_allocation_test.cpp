// What a process call allocates, counted by this program's replaced operator new: nothing,
// in the first block after a load too, whatever file the load brought.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "allocation_count.h"
#include "module_fixture.h"

namespace {

class ProcessAllocations : public ModuleFixture {};

// Files of every decoder and width in turn, so that no reader's buffer fits the next file's:
// frames read whole in slots wider than their samples, and frames read sample by sample.
TEST_F(ProcessAllocations, NoneInAnyBlockAfterAnyOfEightyReloads) {
  open(44100.0f, 256);
  connect(256);
  const std::string paths[] = {
      writeWav(rampWav(3000, 1, 16), "mono16"),
      writeWav(rampWav(3000, 2, 24), "stereo24"),
      writeWav(rampWav(3000, 2, 16), "stereo16"),
      writeBytes(rampInSlots(600, 1026), testPath("process_allocation_slots1026.wav")),
      writeBytes(rampInSlots(600, 8196), testPath("process_allocation_slots8196.wav")),
  };
  stream(false);
  host.calls.reserve(4096);  // the recording host's own bookkeeping is not the module's
  for (int reload = 0; reload < 80; ++reload) {
    SCOPED_TRACE(reload);
    host.resolvedPath = paths[reload % std::size(paths)];
    pinStatus(PIN_WAVE_FILE, STREAM_ONE_OFF);
    set(FILE_POS, 0.0f);
    outputs[LEFT].assign(outputs[LEFT].size(), kUnwritten);
    const int64_t before = countedSoFar().allocations;
    {
      const CountingAllocations counting;
      run(0, 256);
      run(0, 256);
    }
    EXPECT_EQ(countedSoFar().allocations, before);
    ASSERT_NE(outputs[LEFT][200], kUnwritten);
    ASSERT_NE(outputs[LEFT][200], 0.0f);  // the file played, so its first refill ran
  }
}

}  // namespace
