/*
 * Walks a loaded STEP model and refuses it with ProductStructureError when a recorded failure
 * would affect the product structure. Check first collects the numbers of failed entities and
 * looks for a product definition, then, only if something failed, follows references outward from
 * the entities that IsStart accepts. A failed entity that this walk reaches stops the reading,
 * unless OtherFileReference can explain it as a reference into another file. The helpers turn
 * entities and raw parameters into message text; no state is kept between calls.
 */
#include "StepCheckList.h"

#include <Interface_Check.hxx>
#include <Interface_EntityIterator.hxx>
#include <Interface_Graph.hxx>
#include <Interface_ReportEntity.hxx>
#include <Interface_UndefinedContent.hxx>
#include <StepBasic_ExternalSource.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepBasic_ProductDefinitionRelationship.hxx>
#include <StepBasic_SourceItem.hxx>
#include <StepData_SelectNamed.hxx>
#include <StepData_StepModel.hxx>
#include <StepData_UndefinedEntity.hxx>
#include <StepRepr_ProductDefinitionShape.hxx>
#include <StepRepr_RepresentationRelationship.hxx>
#include <StepShape_ContextDependentShapeRepresentation.hxx>
#include <StepShape_ShapeDefinitionRepresentation.hxx>
#include <TCollection_HAsciiString.hxx>
#include <vector>

#include "ProductStructure.h"

namespace {

// Where the product structure starts: every entity it is read from. Whatever these
// refer to, directly or not, is reached.
bool IsStart(const Handle(Standard_Transient) & entity) {
  // IsKind also accepts derived types, so an assembly usage, which is a subtype of the product
  // definition relationship, counts as a start too.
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
  // An entity without a positive file number is shown by its rank in the model instead, as in
  // "entity 12".
  std::string label =
      ident > 0 ? "#" + std::to_string(ident) : "entity " + std::to_string(model->Number(entity));
  return label + " (" + model->TypeName(entity, Standard_False) + ")";
}

// A string parameter as the parser kept it ('it''s'), without its quotes.
std::string Literal(const Handle(TCollection_HAsciiString) & value) {
  std::string text = value.IsNull() ? std::string() : std::string(value->ToCString());
  // The size test comes first because front and back need a non-empty string, and a lone quote is
  // not a quoted pair. Text without both quotes is returned as it is.
  if (text.size() < 2 || text.front() != '\'' || text.back() != '\'') return text;
  text = text.substr(1, text.size() - 2);
  // Resuming at at + 1 steps over the quote just kept, so each doubled pair gives one quote: four
  // quotes in a row become two, not one.
  for (std::size_t at = text.find("''"); at != std::string::npos; at = text.find("''", at + 1))
    text.erase(at, 1);
  return text;
}

bool IsOtherFileReference(const Handle(Standard_Transient) & entity) {
  const Handle(StepData_UndefinedEntity) unknown =
      Handle(StepData_UndefinedEntity)::DownCast(entity);
  if (unknown.IsNull() || unknown->IsComplex()) return false;
  const std::string type = unknown->StepType();
  return type == "PRODUCT_DEFINITION_REFERENCE" ||
         type == "PRODUCT_DEFINITION_REFERENCE_WITH_LOCAL_REPRESENTATION";
}

}  // namespace

std::string StepCheckList::OtherFileReference(const Handle(StepData_StepModel) & model,
                                              const Handle(Standard_Transient) & entity) {
  if (entity.IsNull() || !(entity->IsKind(STANDARD_TYPE(StepBasic_ProductDefinitionRelationship)) ||
                           entity->IsKind(STANDARD_TYPE(StepRepr_ProductDefinitionShape))))
    return std::string();
  const Standard_Integer number = model->Number(entity);
  // The number is 0 for an entity that is not in this model, and then no report can be looked up.
  if (number <= 0) return std::string();
  // The parameters of an entity that failed, as the parser read them.
  const Handle(Interface_ReportEntity) report = model->ReportEntity(number);
  if (report.IsNull() || !report->HasContent()) return std::string();
  const Handle(StepData_UndefinedEntity) read =
      Handle(StepData_UndefinedEntity)::DownCast(report->Content());
  if (read.IsNull()) return std::string();
  const Handle(Interface_UndefinedContent) parameters = read->UndefinedContent();
  for (Standard_Integer i = 1; i <= parameters->NbParams(); ++i) {
    // Literals are skipped here, since ParamEntity is meant for parameters that refer to an
    // entity.
    if (!parameters->IsParamEntity(i)) continue;
    const Handle(Standard_Transient) referred = parameters->ParamEntity(i);
    if (!IsOtherFileReference(referred)) continue;
    // source, product_id, ... of the reference.
    const Handle(StepData_UndefinedEntity) reference =
        Handle(StepData_UndefinedEntity)::DownCast(referred);
    const Handle(Interface_UndefinedContent) its = reference->UndefinedContent();
    std::string product, file;
    // Parameters count from 1. Each is tested for presence and for its sort before it is read, so
    // a reference with fewer parameters still gives a message, with an empty product or no file.
    if (its->NbParams() >= 2 && !its->IsParamEntity(2)) product = Literal(its->ParamValue(2));
    if (its->NbParams() >= 1 && its->IsParamEntity(1)) {
      const Handle(StepBasic_ExternalSource) source =
          Handle(StepBasic_ExternalSource)::DownCast(its->ParamEntity(1));
      // The file name sits in a select as a typed string. A null source, another sort of select or
      // a null string leaves file empty.
      const Handle(StepData_SelectNamed) named =
          source.IsNull() ? Handle(StepData_SelectNamed)()
                          : Handle(StepData_SelectNamed)::DownCast(source->SourceId().Value());
      if (!named.IsNull() && named->String()) file = named->String();
    }
    // This text is never empty, even with no product or file known, and Check relies on that to
    // recognise the case. Without a file it reads: the product "ext" of another file
    // (PRODUCT_DEFINITION_REFERENCE #101).
    return "the product \"" + product + "\" of another file (" +
           (file.empty() ? "" : "\"" + file + "\", ") + reference->StepType() + " #" +
           std::to_string(model->IdentLabel(referred)) + ")";
  }
  return std::string();
}

void StepCheckList::Check(const Handle(StepData_StepModel) & model, const std::string& origin) {
  const Standard_Integer count = model->NbEntities();
  std::vector<Standard_Integer> failed;
  bool hasProduct = false;
  for (Standard_Integer i = 1; i <= count; ++i) {
    const Handle(Interface_Check)& check = model->Check(i, Standard_True);
    // Numbers are added in ascending order, so the failure reported below is the first one in
    // model order.
    if (!check.IsNull() && check->HasFailed()) failed.push_back(i);
    hasProduct = hasProduct || model->Value(i)->IsKind(STANDARD_TYPE(StepBasic_ProductDefinition));
  }
  if (!failed.empty()) {
    // Only files with failures pay for the graph of references.
    const Interface_Graph graph(model, Standard_False);
    // Entity numbers start at 1, so the extra slot lets them index directly; slot 0 stays unused.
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
        // Marking on push, not on pop, puts an entity on the stack at most once, so shared
        // entities cost nothing extra and reference cycles end.
        reached[static_cast<std::size_t>(next)] = true;
        stack.push_back(next);
      }
    }
    for (Standard_Integer i : failed) {
      if (!reached[static_cast<std::size_t>(i)]) continue;
      const Handle(Standard_Transient) entity = model->Value(i);
      // Tested only for failed entities that were reached, and it excuses just this entity: a
      // later failure in the list can still throw.
      if (!OtherFileReference(model, entity).empty()) continue;
      throw ProductStructureError::At(
          origin, Label(model, entity) + ": " + model->Check(i, Standard_True)->CFail(1));
    }
  }
  // Comes after the failures, so a file with both problems reports the failed entity, which says
  // more.
  if (!hasProduct) throw ProductStructureError::At(origin, "no product in the file");
}
