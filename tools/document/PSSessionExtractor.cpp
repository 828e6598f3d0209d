/*
 * Makes one pass over a session's objects and sorts them by kind into the document's lists, on top
 * of the members that are not lists. Extract gets those members from Beside, Fill copies what all
 * kinds share, and the two instance kinds then add their links as ids. Each list keeps the order
 * of Objects(), which PSSessionStream::Made needs, since it finds objects in the lists by
 * position.
 */
#include "PSSessionExtractor.h"

#include "KORPSSession.h"

namespace {

// Sets only the field that matches the kind; the others keep PSValue's defaults.
PSValue FromSession(const KORPSValue& value) {
  PSValue result;
  switch (value.kind) {
    case KORPSValue::Boolean:
      result.kind = PSValue::Kind::Boolean;
      result.boolean = value.boolean;
      break;
    case KORPSValue::Integer:
      result.kind = PSValue::Kind::Integer;
      result.integer = value.integer;
      break;
    case KORPSValue::Real:
      result.kind = PSValue::Kind::Real;
      result.real = value.real;
      break;
    case KORPSValue::String:
      result.kind = PSValue::Kind::String;
      result.text = value.string.Text();
      break;
  }
  return result;
}

void Fill(const KORPSObject& object, const std::string& defaultType, PSObject& out) {
  out.id = object.Id();
  out.name = object.Name();
  // With default "A", an object of type "A" comes out empty and one of type "B" keeps "B". An
  // object that named "A" itself also comes out empty.
  if (object.TypeName().Text() != defaultType) out.type = object.TypeName().Text();
  for (const auto& [name, value] : object.Attributes()) out.attributes[name] = FromSession(value);
}

}  // namespace

ProductStructure PSSessionExtractor::Beside(ProductStructure structure) {
  ProductStructure beside;
  ProductStructure::Members([&](const auto& member) {
    // Lists are skipped at compile time, so they stay empty and Extract never appends to objects
    // already in beside.
    if constexpr (!PSIsList<PSValueOf<decltype(member)>>::value)
      beside.*member.field = std::move(structure.*member.field);
  });
  return beside;
}

ProductStructure PSSessionExtractor::Extract(const KORPSSession& session,
                                             const ProductStructure& beside,
                                             const PSComponentTypes& types) {
  ProductStructure structure = Beside(beside);
  for (const KORPSObject* object : session.Objects()) {
    switch (object->Kind()) {
      case KORPSKind::Reference: {
        PSReference& r = structure.references.emplace_back();
        Fill(*object, types.reference, r);
        break;
      }
      case KORPSKind::RepReference: {
        PSRepReference& r = structure.repReferences.emplace_back();
        Fill(*object, types.repReference, r);
        break;
      }
      case KORPSKind::Instance: {
        PSInstance& n = structure.instances.emplace_back();
        Fill(*object, types.instance, n);
        // Both links are followed without a null check: an instance must have its father and what
        // it instantiates.
        n.father = object->Father()->Id();
        n.reference = object->Instantiated()->Id();
        const KORMathTransformation& p = object->Placement();
        // The rotation is stored row by row: row 1, column 2 goes to index 5.
        for (int row = 0; row < 3; ++row)
          for (int column = 0; column < 3; ++column)
            n.placement.rotation[static_cast<std::size_t>(3 * row + column)] =
                p.Rotation(row, column);
        for (int i = 0; i < 3; ++i)
          n.placement.translation[static_cast<std::size_t>(i)] = p.Translation(i);
        break;
      }
      case KORPSKind::RepInstance: {
        PSRepInstance& n = structure.repInstances.emplace_back();
        Fill(*object, types.repInstance, n);
        n.father = object->Father()->Id();
        n.reference = object->Instantiated()->Id();
        break;
      }
    }
  }
  return structure;
}
