// StepStructureReader: the product structure of a STEP file, read from the entities that
// Open CASCADE's parser made of it, without translating any geometry.
//
// - Each PRODUCT_DEFINITION becomes a reference, with its product's id and name.
// - Each NEXT_ASSEMBLY_USAGE_OCCURRENCE becomes an instance of the used definition under
//   the using one, with the usage's own id and name, placed as the file places it: by a
//   CONTEXT_DEPENDENT_SHAPE_REPRESENTATION whose relationship carries the transformation
//   (ITEM_DEFINED_TRANSFORMATION or a Cartesian operator), or by a MAPPED_ITEM of the
//   component's shape in the assembly's shape. A usage placed several times takes its
//   first readable placement; one that cannot be placed is at the origin. Either is told
//   in leftOut, as is a placement that places no usage.
// - A product whose shape representations hold geometry (anything but placements and
//   the mapped items that place its components) gets one representation reference and
//   one representation instance, which stand for all of its shape representations.
// - The length unit is the one of the root product's shape (another one's when the root
//   has none); placements stated in another unit are converted to it.
// - A cycle of usages is refused, naming the usage that closes it. Products that no
//   assembly uses, in a file that has assemblies, are left out and listed in leftOut.
//
// The entities tell the products, the usages, their placements and which products have
// geometry; the rules that follow from those alone (ids, cycles, roots, the document)
// are StepAssembly's. docs/step-import.md gives the rules for ids and names. The model is
// lent for the call; one use, on one thread.
#pragma once

#include <Standard_Handle.hxx>
#include <functional>
#include <string>

#include "ProductStructure.h"

class StepData_StepModel;

class StepStructureReader {
 public:
  // Called now and then with the fraction of the reading done, from 0 to 1.
  using Progress = std::function<void(double fraction)>;

  // origin names the file in messages, and its stem names the root that is added above
  // several top assemblies. Throws ProductStructureError naming origin (and the entity
  // by its number in the file) for a structure that cannot be read: a cycle of usages,
  // a usage without its products, a placement that is not rigid.
  static ProductStructure Read(const Handle(StepData_StepModel) & model, const std::string& origin,
                               const Progress& progress = Progress());
};
