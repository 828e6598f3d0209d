// Host calls that fail with a result code, or interfaces that an object lacks: the
// property, identity and clipboard adapters give the code and out argument that their
// failure rules name, and leave every reference count where it was.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "KORECCPObjectAdapter.h"
#include "KORGlobalFunctions.h"
#include "KORIInstance.h"
#include "KORIObjectToContainer.h"
#include "KORIPLMIdentifierSet.h"
#include "KORITypeDictionary.h"
#include "KORPhyCCPObjectAdapt.h"
#include "PropertiesFixture.h"

namespace psi {
namespace {

constexpr const char* kRefusing = "PsiRefusingContainer";
constexpr HRESULT kRefused = E_NOINTERFACE;

// A container that answers no query, not even for its base object.
class RefusingContainer : public KORBaseUnknown {
 public:
  using KORBaseUnknown::QueryInterface;
  HRESULT QueryInterface(const IID&, void** out) override {
    if (out) *out = nullptr;
    return kRefused;
  }
};

RefusingContainer* g_refusing = nullptr;

// Names the refusing container as the object's container.
class LinkToRefusingContainer : public KORIObjectToContainer {
 public:
  KORBaseUnknown_var GetContainer() override { return KORBaseUnknown_var(g_refusing); }
};

struct Outcome {
  HRESULT code;
  std::string out;  // what the out argument, or the stored value, holds afterwards
  bool operator==(const Outcome& o) const { return code == o.code && out == o.out; }
};

void PrintTo(const Outcome& o, std::ostream* os) {
  *os << std::hex << "0x" << static_cast<unsigned long>(o.code) << std::dec << " \"" << o.out
      << "\"";
}

class PropertiesFailures : public Properties {
 protected:
  void SetUp() override {
    Properties::SetUp();
    KORExtensionDictionary::DeclareType(kRefusing, types::kPart);
    KORExtensionDictionary::Install(kRefusing, IID_KORECCPObjectAdapter,
                                    &KORCreateExtension<KORPhyCCPObjectAdapt>);
    KORExtensionDictionary::Install(kRefusing, IID_KORIObjectToContainer,
                                    &KORCreateExtension<LinkToRefusingContainer>);
    s.Reference("refusing", kRefusing);
    g_refusing = new RefusingContainer;
  }
  void TearDown() override {
    g_refusing->Release();
    g_refusing = nullptr;
  }
};

TEST_F(PropertiesFailures, FailedHostCallsGiveTheRulesCodesAndLeakNothing) {
  s.Get("part")->SetAttribute("V_description", KORPSValue::OfString("a part"));
  s.Get("bolt.1")->SetAttribute("PLM_ExternalID", KORPSValue::OfString("B-1"));
  const KORIPsiPLMProperties_var part = Props("part");
  const KORIPLMIdentifierSet_var identifierSet(s.Get("bolt.1"));
  const KORECCPObjectAdapter_var boltClipboard(s.Get("bolt.1"));
  const KORECCPObjectAdapter_var refusingClipboard(s.Get("refusing"));
  ASSERT_FALSE(!part || !identifierSet || !boltClipboard || !refusingClipboard);
  // The part's own type, for which the instance offers itself as the view.
  KORIType_var ownType;
  ASSERT_EQ(KORGlobalFunctions::GetTypeDictionary()->FindTypeByNames("PLMCoreReference", "PLMCore",
                                                                     ownType),
            S_OK);
  const KORIValue_var written = Text("written");
  KORBaseUnknown* const earlier = s.Get("root");
  // The process's parameter dictionary is fetched once and kept: fetch it before counting.
  {
    KORListValPLMPSIAttrInfos warm;
    ASSERT_EQ(part->GetListAttrInfos(warm, KORIPsiPLMProperties::AllAttributes), S_OK);
  }

  enum class Op { GetValue, SetValue, AttrInfos, IdentifierSet, Container };
  struct Case {
    const char* name;
    Op op;
    const char* failing;  // host operation planned to fail, or null
    KORECCPObjectAdapter* clipboard;
    Outcome expected;
  };
  const Case cases[] = {
      {"no implementation object: read",
       Op::GetValue,
       "GetImpl",
       nullptr,
       {E_UNEXPECTED, "(null)"}},
      {"no implementation object: write",
       Op::SetValue,
       "GetImpl",
       nullptr,
       {E_UNEXPECTED, "a part"}},
      {"the flagged type is known", Op::AttrInfos, nullptr, nullptr, {S_OK, "V_isStandard "}},
      {"no flagged type flags nothing",
       Op::AttrInfos,
       "KORIParmDictionary::GetFlaggedType",
       nullptr,
       {S_OK, ""}},
      {"no view: read from the instance",
       Op::GetValue,
       "KORIInstance::GetInstanceForType",
       nullptr,
       {S_OK, "a part"}},
      {"no view: written to the instance",
       Op::SetValue,
       "KORIInstance::GetInstanceForType",
       nullptr,
       {S_OK, "written"}},
      {"the value cannot be read",
       Op::GetValue,
       "KORIInstance::GetAttributeValue",
       nullptr,
       {E_FAIL, "(null)"}},
      {"the write is refused and no bypass applies",
       Op::SetValue,
       "KORIInstance::SetAttributeValue",
       nullptr,
       {E_FAIL, "a part"}},
      {"the external id cannot be read",
       Op::IdentifierSet,
       "KORIInstance::GetAttributeValue",
       nullptr,
       {S_OK, ""}},
      {"no container",
       Op::Container,
       "KORIObjectToContainer::GetContainer",
       boltClipboard,
       {E_FAIL, "untouched"}},
      {"the container refuses the query",
       Op::Container,
       nullptr,
       refusingClipboard,
       {kRefused, "null"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.Get("part")->SetAttribute("V_description", KORPSValue::OfString("a part"));
    const KORTestKit::RefSnapshot before;
    Outcome outcome{S_OK, ""};
    {
      KORTestKit::HostTrace trace;
      if (c.failing) KORHostFaults::FailOperation(c.failing, E_UNEXPECTED);
      switch (c.op) {
        case Op::GetValue: {
          KORIValue* value = nullptr;
          outcome.code = part->GetValue("V_description", ownType, value);
          const KORIValue_var held(KORAttach, value);
          outcome.out = !held ? "(null)" : held->ValueAsString().Text();
          break;
        }
        case Op::SetValue:
          outcome.code = part->SetValue("V_description", written, ownType);
          outcome.out = Stored("part", "V_description");
          break;
        case Op::AttrInfos: {
          KORListValPLMPSIAttrInfos list;
          outcome.code = part->GetListAttrInfos(list, KORIPsiPLMProperties::AllAttributes);
          for (int i = 1; i <= list.Size(); ++i)
            if (list[i].IsFlagged()) outcome.out += list[i].GetName().Text() + " ";
          break;
        }
        case Op::IdentifierSet: {
          KORUnicodeString text("earlier");
          outcome.code = identifierSet->GetIdentifierSet(text);
          outcome.out = text.Text();
          break;
        }
        case Op::Container: {
          KORBaseUnknown* container = earlier;
          outcome.code = c.clipboard->GetCCPContainer(container);
          outcome.out = container == earlier ? "untouched" : container ? "another object" : "null";
          if (container && container != earlier) container->Release();
          break;
        }
      }
      if (c.failing) {
        EXPECT_GT(KORHostFaults::CallsOf(c.failing), 0) << "the failure was not met";
      }
    }
    EXPECT_EQ(outcome, c.expected);
    EXPECT_EQ(before.ChangesSince(), "");
  }
}

}  // namespace
}  // namespace psi
