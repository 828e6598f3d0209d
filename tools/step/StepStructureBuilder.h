// Writes the plain document of the assembly structure that Open CASCADE's XCAF reader
// left in a document: one reference per shape label met below the free shapes, one
// instance per component, one representation reference and instance per part. Holds
// the products it is given by reference; one use, on one thread.
#pragma once

#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <map>
#include <string>
#include <vector>

#include "ProductStructure.h"
#include "StepNaming.h"

// The STEP product of a shape label: its id, and its name (the id when the file has none).
struct StepProduct {
  std::string id;
  std::string name;
};

class StepStructureBuilder {
 public:
  // products: the product of each shape label, by the label's entry.
  explicit StepStructureBuilder(const std::map<std::string, StepProduct>& products);

  // roots: the free shapes, at least one. Several get one added root reference, named
  // after the file of path, that holds an instance of each at the origin.
  ProductStructure Build(const TDF_LabelSequence& roots, const std::string& path);

  // The entry of a label ("0:1:1:3"): stable for one file, unique in the document.
  static std::string EntryOf(const TDF_Label& label);

 private:
  struct Component {
    std::string entry;
    std::string referred;  // entry of the referred label
    PSPlacement placement;
  };
  struct Node {
    std::string entry;
    std::string id;
    StepProduct product;
    bool isPart = false;
    std::vector<Component> components;
  };

  void Visit(const TDF_Label& label);
  void Add(const Node& node, ProductStructure& document) const;
  void AddRoot(const TDF_LabelSequence& roots, const std::string& path, ProductStructure& document);
  void AssignReferenceIds();

  const std::map<std::string, StepProduct>& _products;
  std::map<std::string, Node> _nodes;  // by entry
  std::vector<std::string> _order;     // entries in the order first met
  StepNaming _naming;                  // every id given or reserved
};
