// KORPSParmDictionary: the host's KORIParmDictionary. One standalone object, made when
// the host is loaded and kept for the process; it declares the knowledgeware types of
// parameter values ("Boolean", "Integer", "Real" and "String" of package "Standard").
#pragma once

#include "KORIParmDictionary.h"

class KORPSParmDictionary : public KORIParmDictionary {
 public:
  KORPSParmDictionary();
  ~KORPSParmDictionary() override;

  KORIType_var GetFlaggedType() override;

  // The process's dictionary, lent.
  static KORPSParmDictionary* Instance();
};
