// The knowledgeware adaptors as instances: their owner, the types the instance adaptor
// supports, and the valuation of attributes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "KORGlobalFunctions.h"
#include "KORHostFaults.h"
#include "KORIInstance.h"
#include "KORIPsiModelAttributes.h"
#include "KORPSTypes.h"
#include "KnowledgewareFixture.h"

namespace kwe {
namespace {

using KnowledgewareInstance = Knowledgeware;

KORIValue_var Value(const KORPSValue& value) { return KORGlobalFunctions::NewValue(value); }

// "id:Interface" of an instance handed back, then released; "" for null.
std::string Describe(KORIInstance* instance) {
  // Attached before the null check, so the reference is given back on both return paths, and only
  // after the text has been built from the instance.
  KORHeldRef<KORIInstance> held(KORAttach, instance);
  if (!instance) return "";
  return KORPSObject::Of(instance)->Id() + ":" + instance->IsA();
}

// The stored boolean attribute as text: "absent", "true" or "false".
std::string Stored(const KORPSObject* object, const char* name) {
  // A value of another kind gets its own text, so an integer 0 stored as an integer reads "not a
  // boolean" and cannot pass for "false".
  const KORPSValue* value = object->FindAttribute(name);
  if (!value) return "absent";
  return value->kind != KORPSValue::Boolean ? "not a boolean" : value->boolean ? "true" : "false";
}

TEST_F(KnowledgewareInstance, TheOwnerIsTheFatherProduct) {
  const struct {
    const char* subject;
    const char* owner;
  } cases[] = {
      {"bolt.1", "arm:KORIInstance"},
      {"open.1", "spare:KORIInstance"},
      {"shape.1", "bolt:KORIInstance"},
      // No product object, or one without a father.
      {"bare", ""},
      {"misplaced", ""},
      // The reference adaptors keep the host base's answer.
      {"arm", ""},
      {"shape", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subject);
    KORIParmPublisher_var publisher = Publisher(c.subject);
    const KORKweInstanceAdapter* adaptor = static_cast<KORKweInstanceAdapter*>(publisher.Get());
    // Taken after the publisher is obtained, so that its reference belongs to the baseline.
    // Describe has released the owner by the time the changes are read.
    KORTestKit::RefSnapshot before;
    EXPECT_EQ(Describe(adaptor->GetOwner()), c.owner);
    EXPECT_EQ(before.ChangesSince(), "");
  }
}

// The list already holds Marker when the adaptor is called, which shows that types are appended
// and the caller's entries kept. The order is Marker, then the base's PLMCoreInstance, then
// Positioned3DObject.
TEST_F(KnowledgewareInstance, SupportedTypesAddPositioned3DObjectAfterTheBases) {
  KORPSTypes::Declare("Marker", "Tests");
  struct Case {
    const char* name;
    std::function<void()> arrange;  // runs with host tracing on
    HRESULT code;
    const char* types;
  };
  const Case cases[] = {
      {"with the type", [] {}, S_OK, "Marker,PLMCoreInstance,Positioned3DObject"},
      {"without a dictionary",
       [] { KORHostFaults::FailOperation("KORGlobalFunctions::GetTypeDictionary", E_FAIL); }, S_OK,
       "Marker,PLMCoreInstance"},
      {"the type missing", [] { KORPSTypes::Forget("Positioned3DObject", "Standard"); }, E_FAIL,
       "Marker,PLMCoreInstance"},
      {"a lookup failing with its own code",
       [] { KORHostFaults::FailOperation("KORITypeDictionary::FindTypeByNames", E_UNEXPECTED); },
       E_UNEXPECTED, "Marker,PLMCoreInstance"},
      // With a dictionary the lookup's code is the answer, whatever the base's was.
      {"the base failing",
       [] {
         KORHostFaults::FailOperation("KORFLPKweInstanceAdapter::ListSupportedTypesInternal",
                                      E_OUTOFMEMORY);
       },
       S_OK, "Marker,Positioned3DObject"},
  };
  KORIParmPublisher_var publisher = Publisher("open.1");
  // OpenInstanceAdaptor makes the protected operation public, which is why the subject is open.1
  // and not a plain VltProductInstance.
  const OpenInstanceAdaptor* adaptor = static_cast<OpenInstanceAdaptor*>(publisher.Get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KORListValKORIType_var types;
    types.Append(KORPSTypes::Find("Marker", "Tests"));
    HRESULT hr;
    {
      // The trace covers just the arrangement and the call; declaring the type again and reading
      // the names come after it has ended.
      KORTestKit::HostTrace trace;
      c.arrange();
      hr = adaptor->ListSupportedTypesInternal(types);
    }
    // Puts back what the row "the type missing" forgot. Without this the last row could not find
    // Positioned3DObject and would not get S_OK.
    KORPSTypes::Declare("Positioned3DObject", "Standard");
    std::string names;
    // The list counts from 1, so the loop runs up to and including Size(). A comma goes before
    // each name but the first.
    for (int i = 1; i <= types.Size(); ++i) names += (i > 1 ? "," : "") + types[i]->Name().Text();
    EXPECT_EQ(hr, c.code);
    EXPECT_EQ(names, c.types);
  }
}

// Calls the delegation directly and checks three things per row: the code, the stored flag and the
// number of attributes. A refused call has to leave the object without attributes.
TEST_F(KnowledgewareInstance, OnlyTheFixedInstanceFlagIsDelegatedToTheModelAttributes) {
  struct Case {
    const char* name;
    const char* attribute;
    KORIValue_var value;
    std::function<void(KORPSObject*)> arrange;  // runs with host tracing on
    HRESULT code;
    const char* stored;  // "V_IsFixedInstance" afterwards
  };
  const auto nothing = [](KORPSObject*) {};
  const Case cases[] = {
      {"true", "V_IsFixedInstance", Value(KORPSValue::OfBoolean(true)), nothing, S_OK, "true"},
      {"an integer zero", "V_IsFixedInstance", Value(KORPSValue::OfInteger(0)), nothing, S_OK,
       "false"},
      {"another name", "V_IsFixed", Value(KORPSValue::OfBoolean(true)), nothing, E_FAIL, "absent"},
      {"the name in other letter case", "v_isfixedinstance", Value(KORPSValue::OfBoolean(true)),
       nothing, E_FAIL, "absent"},
      {"an empty value", "V_IsFixedInstance", KORIValue_var(), nothing, E_FAIL, "absent"},
      {"no model attributes", "V_IsFixedInstance", Value(KORPSValue::OfBoolean(true)),
       [](KORPSObject* o) { o->RemoveInterface(IID_KORIPsiModelAttributes); }, E_FAIL, "absent"},
      {"the model attributes failing", "V_IsFixedInstance", Value(KORPSValue::OfBoolean(true)),
       [](KORPSObject*) {
         KORHostFaults::FailOperation("KORIPsiModelAttributes::SetBooleanAttribute", E_UNEXPECTED);
       },
       E_UNEXPECTED, "absent"},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string id = "row." + std::to_string(++row);
    // A new instance for each row, row.1 to row.7, because stored attributes and a removed
    // interface would otherwise carry over and upset the attribute count.
    s.Instance(id, types::kOpenInstance, "spare", "nut");
    KORPSObject* object = s.Get(id);
    // Obtained before the arrangement, so the row that removes KORIPsiModelAttributes affects the
    // delegation and not the lookup of the adaptor.
    KORIParmPublisher_var publisher = Publisher(id);
    OpenInstanceAdaptor* adaptor = static_cast<OpenInstanceAdaptor*>(publisher.Get());
    KORTestKit::RefSnapshot before;
    HRESULT hr;
    {
      KORTestKit::HostTrace trace;
      c.arrange(object);
      hr = adaptor->DelegateAttributeValuation(c.attribute, c.value);
    }
    EXPECT_EQ(hr, c.code);
    EXPECT_EQ(Stored(object, "V_IsFixedInstance"), c.stored);
    // One attribute after success and none after failure. For "another name" this also shows that
    // V_IsFixed was not stored under its own name, which the check of V_IsFixedInstance alone
    // would miss.
    EXPECT_EQ(object->Attributes().size(), c.code == S_OK ? 1u : 0u) << "nothing else written";
    EXPECT_EQ(before.ChangesSince(), "");
  }
}

// Sets two read-only attributes through the same entry point. The flag is written all the same
// because it goes to the model attributes; Mass is not delegated, so the read-only mark stops it
// with E_FAIL.
TEST_F(KnowledgewareInstance, WritesThroughTheHostBaseReachTheDelegationAndTheInstance) {
  KORPSObject* open = s.Get("open.1");
  KORIParmPublisher_var publisher = Publisher("open.1");
  OpenInstanceAdaptor* adaptor = static_cast<OpenInstanceAdaptor*>(publisher.Get());
  // Read-only for the knowledgeware instance: the flag still goes through, delegated.
  open->SetReadOnly("V_IsFixedInstance", true);
  EXPECT_EQ(adaptor->SetValueInternal("V_IsFixedInstance", Value(KORPSValue::OfBoolean(true))),
            S_OK);
  EXPECT_EQ(Stored(open, "V_IsFixedInstance"), "true");
  open->SetReadOnly("Mass", true);
  EXPECT_EQ(adaptor->SetValueInternal("Mass", Value(KORPSValue::OfInteger(3))), E_FAIL);
  // A null pointer means that the refused write did not even create the attribute.
  EXPECT_EQ(open->FindAttribute("Mass"), nullptr);
}

// One accepted write is followed by two refused ones, an empty value and a read-only attribute,
// which return different codes. Mass has to stay at 1.5 through both.
TEST_F(KnowledgewareInstance, TheRepresentationReferenceOpensSetValueInternal) {
  KORIParmPublisher_var publisher = Publisher("shape");
  KOREPrdKweInstanceAdaptorForRepRef* adaptor =
      static_cast<KOREPrdKweInstanceAdaptorForRepRef*>(publisher.Get());
  EXPECT_EQ(adaptor->SetValueInternal("Mass", Value(KORPSValue::OfReal(1.5))), S_OK);
  // The value comes back with a reference for the caller, which the handle takes over and releases
  // at the end of the test.
  KORIValue_var mass(KORAttach, KORIInstance_var(s.Get("shape"))->GetAttributeValue("Mass"));
  // ASSERT stops the test here, since the next line would go through a null handle.
  ASSERT_TRUE(!!mass);
  // An exact comparison is fine because 1.5 has an exact binary form.
  EXPECT_EQ(mass->ValueAsReal(), 1.5);
  EXPECT_EQ(adaptor->SetValueInternal("Mass", KORIValue_var()), E_INVALIDARG);
  // Set only now, because the first write above needs the attribute to be writable.
  s.Get("shape")->SetReadOnly("Mass", true);
  EXPECT_EQ(adaptor->SetValueInternal("Mass", Value(KORPSValue::OfReal(9.0))), E_FAIL);
  EXPECT_EQ(s.Get("shape")->FindAttribute("Mass")->real, 1.5);
}

}  // namespace
}  // namespace kwe
