// KORCkePLMTypeAttrServices: the selection criteria of the PLM dictionary's attribute
// listings (KORCkePLMNavPublicServices::ListAttributesFromObject).
#pragma once

class KORCkePLMTypeAttrServices {
 public:
  enum FilteringCriteria {
    // Every attribute of the type.
    AllAttributes = 1,
    // The attributes of the type's own model (not marked as extension attributes).
    BasicAttributes = 2,
    // The attributes added to the type by extensions.
    ExtensionAttributes = 3,
  };
};
