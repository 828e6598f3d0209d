// A process whose first fetch of the parameter dictionary finds none: every later
// listing of that process fails, and the host is not asked again; a host error during
// an earlier fetch stores nothing. Its own process, as the dictionary is fetched once
// per process.
#include <gtest/gtest.h>

#include <string>

#include "KORCkeGlobalFunctions.h"
#include "KORHostError.h"
#include "KORIInstance.h"
#include "PropertiesFixture.h"

namespace psi {
namespace {

TEST_F(Properties, AnEmptyDictionaryAtTheFirstListingFailsEveryLaterOne) {
  const KORIPsiPLMProperties_var special = Props("special");
  KORTestKit::HostTrace trace;
  const char* const fetch = "KORCkeGlobalFunctions::GetParmDictionary";
  KORListValPLMPSIAttrInfos infos;
  KORListValPLMPSIAttrValuation values;

  // A component that fails the instance test does not fetch it.
  KORPSObject* part = s.Get("part");
  const KORIPsiPLMProperties_var noInstance = Props("part");
  part->RemoveInterface(IID_KORIInstance);
  EXPECT_EQ(noInstance->GetListAttrInfos(infos, KORIPsiPLMProperties::AllAttributes), E_INVALIDARG);
  part->RestoreInterface(IID_KORIInstance);
  EXPECT_EQ(KORHostFaults::CallsOf(fetch), 0);

  // A host error raised by the fetch stores nothing: the next listing fetches again.
  bool raisedInFetch = false;
  for (long k = 1; k <= 5 && !raisedInFetch; ++k) {
    KORHostFaults::Clear();
    KORHostFaults::RaiseAtCall(k);
    try {
      special->GetListAttrInfos(infos, KORIPsiPLMProperties::AllAttributes);
    } catch (const KORHostError& error) {
      raisedInFetch = std::string(error.what()).find(fetch) != std::string::npos;
    }
  }
  ASSERT_TRUE(raisedInFetch);
  KORHostFaults::Clear();

  KORHostFaults::FailOperation(fetch, E_FAIL);
  EXPECT_EQ(special->GetListAttrInfos(infos, KORIPsiPLMProperties::AllAttributes), E_FAIL);
  EXPECT_EQ(KORHostFaults::CallsOf(fetch), 1);
  KORHostFaults::Clear();
  EXPECT_TRUE(!!KORCkeGlobalFunctions::GetParmDictionary());  // the host has one again
  KORHostFaults::Clear();

  for (int filter : {0, 1, 2}) {
    SCOPED_TRACE(filter);
    const auto f = static_cast<KORIPsiPLMProperties::KORPLMPsiAttrCategoryFilter>(filter);
    EXPECT_EQ(special->GetListAttrInfos(infos, f), E_FAIL);
    EXPECT_EQ(Props("five")->GetListValues(values, f), E_FAIL);
  }
  EXPECT_EQ(infos.Size() + values.Size(), 0);
  EXPECT_EQ(KORHostFaults::CallsOf(fetch), 0);
  EXPECT_EQ(KORHostFaults::CallsOf("KORCkePLMNavPublicServices::ListAttributesFromObject"), 0);
}

}  // namespace
}  // namespace psi
