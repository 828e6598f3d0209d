// StepStructureRules: the product structure that the facts of a STEP file make
// (StepFacts), by the rules of docs/step-import.md, whichever reader found the facts.
//
// - Each product definition becomes a reference, each assembly usage an instance of the
//   used definition under the using one, placed as the file places it: by a
//   context-dependent shape representation whose relationship carries the transformation
//   (an item-defined transformation or a Cartesian operator), or by a mapped item of the
//   component's shape in the assembly's shape. A usage placed several times takes its
//   first readable placement; one that cannot be placed is at the origin. Either is told
//   in leftOut, as is a placement that places no usage.
// - A product whose shape representations hold geometry (anything but placements and
//   the mapped items that place its components) gets one representation reference and
//   one representation instance, which stand for all of its shape representations.
// - The length unit is the one of the root product's shape (another one's when the root
//   has none); placements stated in another unit are converted to it.
// - A cycle of usages is refused, naming the usage that closes it. Products that no
//   assembly uses, in a file that has assemblies, are left out and listed in leftOut;
//   so are the usages of another file's products.
//
// The rules that need only the products and usages (ids, cycles, roots, the document)
// are StepAssembly's. Stateless.
#pragma once

#include <functional>
#include <string>

#include "ProductStructure.h"
#include "StepAssembly.h"
#include "StepFacts.h"

class StepStructureRules {
 public:
  // Called now and then with the fraction of the work done, from 0 to 1.
  using Progress = std::function<void(double fraction)>;

  // origin names the file in messages, and its stem names the root that is added above
  // several top assemblies. The facts' notes come first in leftOut. Throws
  // ProductStructureError naming origin (and the entity by its number in the file) for a
  // structure that cannot be read: a cycle of usages, a usage without its products, a
  // placement that is not rigid, a length unit without a size. The facts are taken, and
  // freed before the document is made. shapes, when given, gets the representations
  // whose shapes the file holds, with the product definition of each (what a mesher of
  // the file's geometry needs).
  static ProductStructure Build(StepFacts facts, const std::string& origin,
                                const Progress& progress = Progress(),
                                std::vector<StepAssembly::Shape>* shapes = nullptr);
};
