// KOREPLMIdentifierSetPsiForInstAdaptor: the base class of the KORIPLMIdentifierSet
// extension of a product instance. The identifier set of an instance is the text of
// its attribute "PLM_ExternalID", read through the component's knowledgeware instance
// (KORIInstance).
//
// A derived class is installed as the extension and overrides what differs. Stateless.
#pragma once

#include "KORIPLMIdentifierSet.h"
#include "VeltraneAdaptExport.h"

class VELTRANE_ADAPT_API KOREPLMIdentifierSetPsiForInstAdaptor : public KORIPLMIdentifierSet {
 public:
  KOREPLMIdentifierSetPsiForInstAdaptor();
  ~KOREPLMIdentifierSetPsiForInstAdaptor() override;

  // S_OK with the attribute's text, or with an empty string when the instance has no
  // value for it (the caller's earlier text is gone in both cases). E_FAIL, the string
  // untouched, when the component is no knowledgeware instance.
  HRESULT GetIdentifierSet(KORUnicodeString& identifierSet) override;

 private:
  KOREPLMIdentifierSetPsiForInstAdaptor(const KOREPLMIdentifierSetPsiForInstAdaptor&) = delete;
  KOREPLMIdentifierSetPsiForInstAdaptor& operator=(const KOREPLMIdentifierSetPsiForInstAdaptor&) =
      delete;
};
