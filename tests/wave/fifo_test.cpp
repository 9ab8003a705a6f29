// A FIFO at the file's name: before the fix the open waited for a writer that never comes,
// and the host's thread with it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

#include "file_access.h"

namespace {

TEST(Fifo, IsRefusedAtOnceWithoutWaitingForAWriter) {
  const std::string path = "fifo_test.fifo";
  std::remove(path.c_str());
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  std::promise<bool> refused;
  std::future<bool> result = refused.get_future();
  // On a thread of its own, so that an open that waits fails the test instead of hanging it.
  std::thread opener([&] { refused.set_value(platform::openShared(path.c_str()) == nullptr); });
  const bool returned = result.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  // A writer lets a waiting open go, so that the thread can be joined.
  const int writer = returned ? -1 : ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
  opener.join();
  if (writer >= 0) ::close(writer);
  std::remove(path.c_str());
  EXPECT_TRUE(returned) << "the open waited for a writer";
  EXPECT_TRUE(result.get());
}

}  // namespace
