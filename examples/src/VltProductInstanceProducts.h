// KORIPLMProducts of a VltProductInstance: the products of the instance's reference.
#pragma once

#include "KORPhyPLMProductsAdaptForInst.h"

class VltProductInstanceProducts : public KORPhyPLMProductsAdaptForInst {
 public:
  VltProductInstanceProducts();
  ~VltProductInstanceProducts() override;
};
