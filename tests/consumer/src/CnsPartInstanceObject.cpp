/*
 * Names the host's instance type as base type; construction and destruction are defaulted here.
 */
#include "CnsPartInstanceObject.h"

#include "KORPLMCoreTypes.h"

CnsPartInstanceObject::CnsPartInstanceObject() = default;
CnsPartInstanceObject::~CnsPartInstanceObject() = default;

KORUnicodeString CnsPartInstanceObject::GetBaseTypeName() const {
  return KORPLMCoreTypes::kInstance;
}
