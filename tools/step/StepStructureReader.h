// StepStructureReader: the product structure of a STEP file, read from the entities that
// Open CASCADE's parser made of it, without translating any geometry: the entities that
// the structure needs become StepFacts, of which StepStructureRules makes the document,
// as it does of the facts that our own scanner reads from the text. The tests compare
// the two readings. The model is lent for the call; one use, on one thread.
#pragma once

#include <Standard_Handle.hxx>
#include <functional>
#include <string>
#include <vector>

#include "ProductStructure.h"
#include "StepAssembly.h"

class StepData_StepModel;

class StepStructureReader {
 public:
  // Called now and then with the fraction of the reading done, from 0 to 1.
  using Progress = std::function<void(double fraction)>;

  // origin names the file in messages, and its stem names the root that is added above
  // several top assemblies. Throws ProductStructureError naming origin (and the entity
  // by its number in the file) for a structure that cannot be read: a cycle of usages,
  // a usage without its products, a placement that is not rigid. shapes, when given, gets
  // the representations whose shapes the file holds (StepStructureRules::Build).
  static ProductStructure Read(const Handle(StepData_StepModel) & model, const std::string& origin,
                               const Progress& progress = Progress(),
                               std::vector<StepAssembly::Shape>* shapes = nullptr);
};
