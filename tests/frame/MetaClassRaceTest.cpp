// Runs in a process of its own: the meta-class must not have been asked for before.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "KORHostFaults.h"
#include "KORPrdRepIteratorImpl.h"

namespace {

TEST(MetaClassRace, ConcurrentFirstUsesCreateItOnce) {
  ASSERT_EQ(KORHostFaults::MetaObjectRequests("KORPrdRepIteratorImpl"), 0);
  // Each request waits inside the guard, so the second thread's unlocked read happens
  // while the first one is still creating the meta-class.
  KORHostFaults::SetMetaObjectDelay(100);
  std::atomic<int> ready{0};
  KORMetaClass* seen[2] = {nullptr, nullptr};
  auto firstUse = [&](int index) {
    ++ready;
    while (ready.load() < 2) std::this_thread::yield();
    seen[index] = KORPrdRepIteratorImpl::MetaObject();
  };
  std::thread a(firstUse, 0), b(firstUse, 1);
  a.join();
  b.join();
  KORHostFaults::SetMetaObjectDelay(0);
  EXPECT_EQ(KORHostFaults::MetaObjectRequests("KORPrdRepIteratorImpl"), 1);
  ASSERT_NE(seen[0], nullptr);
  EXPECT_EQ(seen[0], seen[1]);
}

}  // namespace
