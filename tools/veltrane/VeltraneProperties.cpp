/*
 * Reads an object's attributes as pairs of name and plain value, and writes one back. Reading
 * needs two interfaces of the same object, asked one inside the other: the first lists the names,
 * the second answers each name's value. Writing goes through a single interface and returns its
 * code.
 */
#include "VeltraneProperties.h"

#include "KORGlobalFunctions.h"
#include "KORIInstance.h"
#include "KORIParmPublisher.h"
#include "KORIPsiPLMProperties.h"
#include "KORKweInstanceAdapter.h"
#include "VeltraneAsk.h"

KORPSValue VeltraneProperties::FromValue(const KORIValue& value) {
  return KORGlobalFunctions::ValueOf(value);
}

HRESULT VeltraneProperties::Read(KORBaseUnknown* object, Values& values) {
  return VeltraneAsk<KORIParmPublisher>(object, [&](KORIParmPublisher& publisher) -> HRESULT {
    // The knowledgeware instance is the host's own base class behind the publisher.
    const auto* kwe = dynamic_cast<const KORKweInstanceAdapter*>(&publisher);
    if (!kwe) return E_NOINTERFACE;
    return VeltraneAsk<KORIInstance>(object, [&](KORIInstance& instance) -> HRESULT {
      KORListValKORUnicodeString names;
      const HRESULT code = kwe->List(names);
      if (FAILED(code)) return code;
      // The list counts from 1. A null value is skipped without an error: of three names whose
      // second has none, two pairs are appended and S_OK is returned.
      for (int i = 1; i <= names.Size(); ++i) {
        KORIValue_var value(KORAttach, instance.GetAttributeValue(names[i]));
        if (value.Get()) values.emplace_back(names[i].Text(), FromValue(*value.Get()));
      }
      return S_OK;
    });
  });
}

HRESULT VeltraneProperties::Write(KORBaseUnknown* object, const std::string& name,
                                  const KORPSValue& value) {
  const KORIValue_var written = KORGlobalFunctions::NewValue(value);
  KORIPsiPLMProperties_var sheet(object);
  // A sheet's refusal is final: KORIInstance is tried only when there is no sheet.
  if (sheet.Get()) return sheet->SetValue(KORString(name.c_str()), written.Get(), nullptr);
  return VeltraneAsk<KORIInstance>(object, [&](KORIInstance& instance) {
    return instance.SetAttributeValue(KORUnicodeString(name), written);
  });
}
