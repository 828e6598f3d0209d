// Host calls that fail with a result code, interfaces that an object lacks, and
// containers that answer their query in their own way: the property, identity and
// clipboard adapters give the code and out argument that their failure rules name, and
// leave every reference count where it was.
#include <gtest/gtest.h>

#include <initializer_list>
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

constexpr const char* kScripted = "PsiScriptedContainer";
constexpr HRESULT kOwnFailure = static_cast<HRESULT>(0x80040A17);
constexpr HRESULT kOwnSuccess = static_cast<HRESULT>(0x00040A17);

// A container whose query gives a code chosen by the test and writes its out pointer
// as told: null, itself (with a reference for the caller), or not at all.
class ScriptedContainer : public KORBaseUnknown {
 public:
  enum class Writes { Null, Itself, Nothing };
  ScriptedContainer(HRESULT code, Writes writes) : _code(code), _writes(writes) {}
  using KORBaseUnknown::QueryInterface;
  HRESULT QueryInterface(const IID&, void** out) override {
    if (_writes == Writes::Null) *out = nullptr;
    if (_writes == Writes::Itself) {
      AddRef();
      *out = static_cast<KORBaseUnknown*>(this);
    }
    return _code;
  }

 private:
  const HRESULT _code;
  const Writes _writes;
};

// The container that the next clipboard call of the scripted object is to find.
ScriptedContainer* g_container = nullptr;

// Names g_container as the object's container.
class LinkToScriptedContainer : public KORIObjectToContainer {
 public:
  KORBaseUnknown_var GetContainer() override { return KORBaseUnknown_var(g_container); }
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
    KORExtensionDictionary::DeclareType(kScripted, types::kPart);
    KORExtensionDictionary::Install(kScripted, IID_KORECCPObjectAdapter,
                                    &KORCreateExtension<KORPhyCCPObjectAdapt>);
    KORExtensionDictionary::Install(kScripted, IID_KORIObjectToContainer,
                                    &KORCreateExtension<LinkToScriptedContainer>);
    s.Reference("scripted", kScripted);
    using Writes = ScriptedContainer::Writes;
    refusing = new ScriptedContainer(E_NOINTERFACE, Writes::Null);
    silent = new ScriptedContainer(kOwnFailure, Writes::Nothing);
    partial = new ScriptedContainer(kOwnSuccess, Writes::Itself);
  }
  void TearDown() override {
    g_container = nullptr;
    for (ScriptedContainer* container : {refusing, silent, partial}) container->Release();
  }

  ScriptedContainer* refusing = nullptr;  // refuses the query and writes null
  ScriptedContainer* silent = nullptr;    // fails with a code of its own, writes nothing
  ScriptedContainer* partial = nullptr;   // succeeds with a code other than S_OK
};

TEST_F(PropertiesFailures, FailedHostCallsGiveTheRulesCodesAndLeakNothing) {
  s.Get("part")->SetAttribute("V_description", KORPSValue::OfString("a part"));
  s.Get("bolt.1")->SetAttribute("PLM_ExternalID", KORPSValue::OfString("B-1"));
  const KORIPsiPLMProperties_var part = Props("part");
  const KORIPLMIdentifierSet_var identifierSet(s.Get("bolt.1"));
  const KORECCPObjectAdapter_var boltClipboard(s.Get("bolt.1"));
  const KORECCPObjectAdapter_var scriptedClipboard(s.Get("scripted"));
  ASSERT_FALSE(!part || !identifierSet || !boltClipboard || !scriptedClipboard);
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
    const char* failing;           // host operation planned to fail, or null
    ScriptedContainer* container;  // the scripted object's container, or null for bolt.1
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
       nullptr,
       {E_FAIL, "untouched"}},
      {"the container refuses the query and writes null",
       Op::Container,
       nullptr,
       refusing,
       {E_NOINTERFACE, "null"}},
      {"the container's failure writes nothing",
       Op::Container,
       nullptr,
       silent,
       {kOwnFailure, "untouched"}},
      {"the container's success code",
       Op::Container,
       nullptr,
       partial,
       {kOwnSuccess, "the container"}},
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
          g_container = c.container;
          KORECCPObjectAdapter* clipboard = c.container ? scriptedClipboard : boltClipboard;
          KORBaseUnknown* container = earlier;
          outcome.code = clipboard->GetCCPContainer(container);
          outcome.out = container == earlier                                     ? "untouched"
                        : container == static_cast<KORBaseUnknown*>(c.container) ? "the container"
                        : container                                              ? "another object"
                                                                                 : "null";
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
