/*
 * Gives a shape's instance the same host base type, kRepInstance, under which InstallConsumerParts
 * declares kShapeInstance.
 */
#include "CnsShapeInstanceObject.h"

#include "KORPLMCoreTypes.h"

CnsShapeInstanceObject::CnsShapeInstanceObject() = default;
CnsShapeInstanceObject::~CnsShapeInstanceObject() = default;

KORUnicodeString CnsShapeInstanceObject::GetBaseTypeName() const {
  return KORPLMCoreTypes::kRepInstance;
}
