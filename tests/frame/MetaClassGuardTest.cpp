// Runs in a process of its own: the meta-class must not have been asked for before.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>

#include "KORHostError.h"
#include "KORHostFaults.h"
#include "KORPrdRepIteratorImpl.h"
#include "KORTestKit.h"

namespace {

TEST(MetaClassGuard, HostErrorDuringCreationLeavesTheGuard) {
  {
    KORTestKit::HostTrace trace;
    KORHostFaults::RaiseAtCall(1);
    EXPECT_THROW(KORPrdRepIteratorImpl::MetaObject(), KORHostError);
    EXPECT_TRUE(KORHostFaults::Raised());
  }
  // Another thread takes the guard: it would wait for ever if the failed creation had
  // left it held.
  std::future<KORMetaClass*> other =
      std::async(std::launch::async, [] { return KORPrdRepIteratorImpl::MetaObject(); });
  if (other.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ADD_FAILURE() << "the object-model guard is still held";
    std::_Exit(1);
  }
  KORMetaClass* meta = other.get();
  ASSERT_NE(meta, nullptr);
  EXPECT_STREQ(meta->IsA(), "KORPrdRepIteratorImpl");
  EXPECT_EQ(KORHostFaults::MetaObjectRequests("KORPrdRepIteratorImpl"), 2);
}

}  // namespace
