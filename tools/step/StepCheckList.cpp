#include "StepCheckList.h"

#include <Interface_Check.hxx>
#include <Interface_EntityIterator.hxx>
#include <Interface_Graph.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepBasic_ProductDefinitionRelationship.hxx>
#include <StepData_StepModel.hxx>
#include <StepRepr_ProductDefinitionShape.hxx>
#include <StepRepr_RepresentationRelationship.hxx>
#include <StepShape_ContextDependentShapeRepresentation.hxx>
#include <StepShape_ShapeDefinitionRepresentation.hxx>
#include <TCollection_HAsciiString.hxx>
#include <vector>

#include "document/ProductStructure.h"

namespace {

// Where the product structure starts: every entity it is read from. Whatever these
// refer to, directly or not, is reached.
bool IsStart(const Handle(Standard_Transient) & entity) {
  return entity->IsKind(STANDARD_TYPE(StepBasic_ProductDefinition)) ||
         entity->IsKind(STANDARD_TYPE(StepBasic_ProductDefinitionRelationship)) ||
         entity->IsKind(STANDARD_TYPE(StepRepr_ProductDefinitionShape)) ||
         entity->IsKind(STANDARD_TYPE(StepShape_ShapeDefinitionRepresentation)) ||
         entity->IsKind(STANDARD_TYPE(StepShape_ContextDependentShapeRepresentation)) ||
         entity->IsKind(STANDARD_TYPE(StepRepr_RepresentationRelationship));
}

// "#123" as the file numbers the entity, its type in the schema's words.
std::string Label(const Handle(StepData_StepModel) & model,
                  const Handle(Standard_Transient) & entity) {
  const Standard_Integer ident = model->IdentLabel(entity);
  std::string label =
      ident > 0 ? "#" + std::to_string(ident) : "entity " + std::to_string(model->Number(entity));
  return label + " (" + model->TypeName(entity, Standard_False) + ")";
}

}  // namespace

void StepCheckList::Check(const Handle(StepData_StepModel) & model, const std::string& origin) {
  const Handle(Interface_Check)& global = model->GlobalCheck();
  if (!global.IsNull() && global->HasFailed())
    throw ProductStructureError(origin + ": syntax error: " + global->CFail(1));

  const Standard_Integer count = model->NbEntities();
  std::vector<Standard_Integer> failed;
  bool hasProduct = false;
  for (Standard_Integer i = 1; i <= count; ++i) {
    const Handle(Interface_Check)& check = model->Check(i, Standard_True);
    if (!check.IsNull() && check->HasFailed()) failed.push_back(i);
    hasProduct = hasProduct || model->Value(i)->IsKind(STANDARD_TYPE(StepBasic_ProductDefinition));
  }
  if (!failed.empty()) {
    // Only files with failures pay for the graph of references.
    const Interface_Graph graph(model, Standard_False);
    std::vector<bool> reached(static_cast<std::size_t>(count) + 1, false);
    std::vector<Standard_Integer> stack;
    for (Standard_Integer i = 1; i <= count; ++i) {
      if (!IsStart(model->Value(i))) continue;
      reached[static_cast<std::size_t>(i)] = true;
      stack.push_back(i);
    }
    while (!stack.empty()) {
      const Standard_Integer at = stack.back();
      stack.pop_back();
      for (Interface_EntityIterator it = graph.Shareds(model->Value(at)); it.More(); it.Next()) {
        const Standard_Integer next = model->Number(it.Value());
        if (next <= 0 || reached[static_cast<std::size_t>(next)]) continue;
        reached[static_cast<std::size_t>(next)] = true;
        stack.push_back(next);
      }
    }
    for (Standard_Integer i : failed) {
      if (!reached[static_cast<std::size_t>(i)]) continue;
      const Handle(Standard_Transient) entity = model->Value(i);
      throw ProductStructureError(origin + ": " + Label(model, entity) + ": " +
                                  model->Check(i, Standard_True)->CFail(1));
    }
  }
  if (!hasProduct) throw ProductStructureError(origin + ": no product in the file");
}
