/*
 * Walks the label tree depth first into a table of nodes keyed by label entry, then writes the
 * document from that table. The order of the steps matters: Visit must have met every label and
 * reserved its entries before AssignReferenceIds picks the final ids, and Add needs those ids
 * because an instance names the reference it points to. An added root comes last, so that its id
 * can avoid all the others. Nodes and claimed ids stay in the object after a build.
 */
#include "StepStructureBuilder.h"

#include <TCollection_AsciiString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDF_Tool.hxx>
#include <TDataStd_Name.hxx>
#include <TopLoc_Location.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Trsf.hxx>
#include <utility>

namespace {

// Stands in for the product's name when the label has no product; the text is converted to UTF-8,
// and a label without a name attribute gives an empty string.
std::string LabelName(const TDF_Label& label) {
  Handle(TDataStd_Name) name;
  if (!label.FindAttribute(TDataStd_Name::GetID(), name)) return {};
  return TCollection_AsciiString(name->Get()).ToCString();
}

// The rotation is stored row by row, while gp_Trsf counts from 1 and keeps the translation in
// column 4. So row 1, column 2 here is element 5, read from Value(2, 3).
PSPlacement PlacementOf(const TopLoc_Location& location) {
  const gp_Trsf trsf = location.Transformation();
  PSPlacement placement;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column)
      placement.rotation[static_cast<std::size_t>(3 * row + column)] =
          trsf.Value(row + 1, column + 1);
    placement.translation[static_cast<std::size_t>(row)] = trsf.Value(row + 1, 4);
  }
  return placement;
}

}  // namespace

StepStructureBuilder::StepStructureBuilder(const std::map<std::string, StepProduct>& products)
    : _products(products) {}

std::string StepStructureBuilder::EntryOf(const TDF_Label& label) {
  TCollection_AsciiString entry;
  TDF_Tool::Entry(label, entry);
  return entry.ToCString();
}

ProductStructure StepStructureBuilder::Build(const TDF_LabelSequence& roots,
                                             const std::string& path) {
  // Roots that share a subassembly share its nodes, since Visit returns at once for an entry it
  // knows.
  for (const TDF_Label& root : roots) Visit(root);
  AssignReferenceIds();
  ProductStructure document;
  for (const std::string& entry : _order) Add(_nodes.at(entry), document);
  // A single root serves as the document's root itself, by the id assigned to it, which may differ
  // from its entry.
  if (roots.Length() == 1)
    document.root = _nodes.at(EntryOf(roots.First())).id;
  else
    AddRoot(roots, path, document);
  return document;
}

// The node's reference, its representation when it is a part, and an instance of each
// of its components.
void StepStructureBuilder::Add(const Node& node, ProductStructure& document) const {
  PSReference reference;
  reference.id = node.id;
  reference.name = node.product.name;
  StepNaming::KeepStepId(reference, node.product.id);
  document.references.push_back(reference);
  if (node.isPart) {
    PSRepReference rep;
    rep.id = node.entry + "/shape";
    rep.name = node.product.name;
    document.repReferences.push_back(rep);
    PSRepInstance repInstance;
    repInstance.id = node.entry + "/shape-instance";
    repInstance.name = node.product.name;
    repInstance.father = node.id;
    repInstance.reference = rep.id;
    document.repInstances.push_back(repInstance);
  }
  for (const Component& component : node.components) {
    // Always found, since Visit enters the referred label in the table for each component it
    // keeps.
    const Node& referred = _nodes.at(component.referred);
    PSInstance instance;
    instance.id = component.entry;
    instance.name = referred.product.name;
    instance.father = node.id;
    instance.reference = referred.id;
    instance.placement = component.placement;
    StepNaming::KeepStepId(instance, referred.product.id);
    document.instances.push_back(instance);
  }
}

// Several top-level shapes: one added root assembles them all, each at the origin, so
// that no product of the file is lost.
void StepStructureBuilder::AddRoot(const TDF_LabelSequence& roots, const std::string& path,
                                   ProductStructure& document) {
  PSReference root;
  // The product ids are claimed by now, so a product whose id is "root" keeps it and the added
  // reference gets another.
  root.id = _naming.Unused("root");
  root.name = StepNaming::FileStem(path);
  for (const TDF_Label& label : roots) {
    const Node& node = _nodes.at(EntryOf(label));
    PSInstance instance;
    instance.id = _naming.Unused(root.id + "/" + node.entry);
    instance.name = node.product.name;
    instance.father = root.id;
    instance.reference = node.id;
    StepNaming::KeepStepId(instance, node.product.id);
    document.instances.push_back(instance);
  }
  document.root = root.id;
  // Put in front, so the list still runs from the top down: each other reference stands where its
  // label was first met.
  document.references.insert(document.references.begin(), root);
}

// Records a label once, however many components refer to it, and puts it in the order ahead of the
// labels first met below it. A label that is no assembly and has no shape keeps its node but is
// not a part, so it gets a reference without a representation.
void StepStructureBuilder::Visit(const TDF_Label& label) {
  const std::string entry = EntryOf(label);
  if (_nodes.count(entry) != 0) return;
  Node& node = _nodes[entry];  // map nodes stay in place while the map grows
  node.entry = entry;
  _naming.Claim(entry);
  auto product = _products.find(entry);
  if (product != _products.end()) {
    node.product = product->second;
  } else {
    node.product.name = LabelName(label);
  }
  _order.push_back(entry);

  if (XCAFDoc_ShapeTool::IsAssembly(label)) {
    TDF_LabelSequence components;
    // Only the direct components are asked for; deeper levels are reached by visiting the labels
    // they refer to.
    XCAFDoc_ShapeTool::GetComponents(label, components, Standard_False);
    std::vector<Component> found;
    for (const TDF_Label& component : components) {
      TDF_Label referred;
      // A component that refers to no shape is left out, and so gets no instance.
      if (!XCAFDoc_ShapeTool::GetReferredShape(component, referred)) continue;
      found.push_back({EntryOf(component), EntryOf(referred),
                       PlacementOf(XCAFDoc_ShapeTool::GetLocation(component))});
      _naming.Claim(found.back().entry);
      Visit(referred);
    }
    node.components = std::move(found);
  } else {
    // These two ids must match the ones that Add builds, and are reserved here so that no product
    // id can take them.
    node.isPart = !XCAFDoc_ShapeTool::GetShape(label).IsNull();
    if (node.isPart) {
      _naming.Claim(node.entry + "/shape");
      _naming.Claim(node.entry + "/shape-instance");
    }
  }
}
// A reference is named by its product's id when that id is unique among the products
// read and clashes with no other id; otherwise by its label's entry.
void StepStructureBuilder::AssignReferenceIds() {
  // Products without an id are all counted under the empty string, so the test for an empty id
  // below is needed even when there is just one. Two products with id "A" both fall back to their
  // entries.
  std::map<std::string, int> uses;
  for (const std::string& entry : _order) ++uses[_nodes.at(entry).product.id];
  for (const std::string& entry : _order) {
    Node& node = _nodes.at(entry);
    const std::string& id = node.product.id;
    const bool unique = !id.empty() && uses[id] == 1 && !_naming.Taken(id);
    node.id = unique ? id : node.entry;
  }
  for (const std::string& entry : _order) _naming.Claim(_nodes.at(entry).id);
}
