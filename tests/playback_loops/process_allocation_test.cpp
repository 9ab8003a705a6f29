// What a process call allocates, counted by this program's own operator new: nothing, in the
// first block after a load too, whatever file the load brought.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "loop_fixture.h"

namespace {

bool counting = false;
int64_t counted = 0;

void* allocate(size_t size) noexcept {
  if (counting) ++counted;
  return std::malloc(size == 0 ? 1 : size);
}

void* allocateOrThrow(size_t size) {
  void* pointer = allocate(size);
  if (pointer == nullptr) throw std::bad_alloc();
  return pointer;
}

}  // namespace

void* operator new(size_t size) { return allocateOrThrow(size); }
void* operator new[](size_t size) { return allocateOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* pointer) noexcept { std::free(pointer); }
void operator delete[](void* pointer) noexcept { std::free(pointer); }
void operator delete(void* pointer, size_t) noexcept { std::free(pointer); }
void operator delete[](void* pointer, size_t) noexcept { std::free(pointer); }

namespace {

class ProcessAllocations : public LoopFixture {};

// Files of every decoder and width in turn, so that no reader's buffer fits the next file's.
TEST_F(ProcessAllocations, NoneInAnyBlockAfterAnyOfEightyReloads) {
  open(44100.0f, 256);
  connect(256);
  const std::string paths[] = {
      writeWav(rampWav(3000, 1, 16), "mono16"),
      writeWav(rampWav(3000, 2, 24), "stereo24"),
      writeWav(rampWav(3000, 2, 16), "stereo16"),
  };
  stream(false);
  host.calls.reserve(4096);  // the recording host's own bookkeeping is not the module's
  for (int reload = 0; reload < 80; ++reload) {
    SCOPED_TRACE(reload);
    host.resolvedPath = paths[reload % 3];
    pinStatus(PIN_WAVE_FILE, STREAM_ONE_OFF);
    set(FILE_POS, 0.0f);
    outputs[LEFT].assign(outputs[LEFT].size(), kUnwritten);
    counting = true;
    run(0, 256);
    run(0, 256);
    counting = false;
    ASSERT_NE(outputs[LEFT][200], kUnwritten);
    ASSERT_NE(outputs[LEFT][200], 0.0f);  // the file played, so its first refill ran
  }
  EXPECT_EQ(counted, 0);
}

}  // namespace
