// StepCheckList: what Open CASCADE's parser found wrong in a STEP file, checked before
// anything reads the entities. The parser leaves a parameter it cannot take (a reference
// to an entity of another type, a required value left out) empty and records a failure
// on the entity; code that follows such a reference later (its geometry translation
// among others) would dereference nothing. Stateless.
#pragma once

#include <Standard_Handle.hxx>
#include <string>

class StepData_StepModel;

class StepCheckList {
 public:
  // Throws ProductStructureError naming origin, for the first of: a failure recorded on
  // an entity that the product structure reaches (products,
  // their definitions and shapes, the assembly usages and their placements, with all
  // they refer to), named by its number in the file ("#123"), its type and the parser's
  // message; no product definition at all. Failures on entities that nothing of the
  // structure reaches (a material's property, say) do not stop the reading, nor do those
  // of a usage or a product definition shape that refers to a product definition of
  // another file (OtherFileReference): the reading leaves such a usage out. The parser's
  // checks of the file as a whole (its syntax, its header, entity numbers defined twice,
  // references to none) are not looked at: our own scanner reads the file first and
  // refuses what breaks its text, and notes what its header lacks.
  static void Check(const Handle(StepData_StepModel) & model, const std::string& origin);

  // For a product definition relationship (an assembly usage) or a product definition
  // shape that refers to a product definition of another file: that reference, told as
  // `the product "ext" of another file ("other.stp", PRODUCT_DEFINITION_REFERENCE #101)`;
  // empty for any other entity. Open CASCADE 7.6 knows AP242's PRODUCT_DEFINITION_REFERENCE (and
  // its kind with a local representation) by name only: its parser leaves the reference empty and
  // fails the entity's check, but keeps the entity's parameters as it read them.
  static std::string OtherFileReference(const Handle(StepData_StepModel) & model,
                                        const Handle(Standard_Transient) & entity);
};
