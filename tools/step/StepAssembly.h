// StepAssembly: the product structure of a STEP file as a reader of its entities collects
// it (each product definition and each assembly usage, with its number in the file, its
// STEP id and name, and where it is placed), and the rules that make the document of it
// without looking at the file again: ids from the STEP ids, a cycle of usages refused,
// the roots chosen and the products that no assembly uses left out, the document
// written with what was left out. docs/step-import.md gives the rules.
//
// A reader adds the products and the usages in file order, notes what it leaves out as
// it goes, and calls the steps in the order they are declared below, filling in what
// only the file can tell between them (the placements, which products have geometry).
// One use, on one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ProductStructure.h"
#include "StepMotion.h"
#include "StepNaming.h"

class StepAssembly {
 public:
  // A file that a product's definition names as a document of it (DOCUMENT_FILE): where
  // its shape is, when the file holds none of it.
  struct ExternalFile {
    std::int64_t number = 0;  // of the DOCUMENT_FILE
    std::string name;         // as the file states it: a path, relative to this file's folder
  };
  struct Product {
    std::int64_t number = 0;  // of the product definition, in the file
    std::string stepId;       // of the PRODUCT
    std::string name;
    std::vector<ExternalFile> externalFiles;  // in the order they are added
    std::vector<std::size_t> usages;          // as the using product, in file order
    bool used = false;                        // as a component
    bool included = false;                    // in the document: used, or a root
    bool hasGeometry = false;                 // filled in by the reader, for included products
    std::string id;                           // in the document
  };
  // A representation of the document whose shape this file holds: the product
  // definition that the shape is of.
  struct Shape {
    std::string representation;   // its id
    std::int64_t definition = 0;  // the number of the product definition in the file
    bool assembly = false;        // the definition uses other products
  };
  struct Usage {
    std::int64_t number = 0;
    std::size_t father = 0, child = 0;  // products
    std::string stepId, name;
    std::string id;  // in the document
    StepMotion::Matrix motion = StepMotion::kIdentity;
  };

  // origin names the file in messages, and its stem names the root that is added above
  // several top assemblies.
  explicit StepAssembly(const std::string& origin) : _origin(origin) {}

  // The index of the product or usage added; father and child are products' indexes.
  std::size_t AddProduct(std::int64_t number, std::string stepId, std::string name);
  std::size_t AddUsage(std::int64_t number, std::string stepId, std::string name,
                       std::size_t father, std::size_t child);
  // A document file that names where the product's shape is (or another document of it).
  void AddExternalFile(std::size_t product, std::int64_t number, std::string name);
  // One line of what the reading left out, in the order the lines are noted.
  void Note(std::string line) { _leftOut.push_back(std::move(line)); }
  // Throws ProductStructureError naming the file.
  [[noreturn]] void Fail(const std::string& what) const;

  std::vector<Product>& Products() { return _products; }
  std::vector<Usage>& Usages() { return _usages; }
  // The roots, once chosen.
  const std::vector<std::size_t>& Roots() const { return _roots; }

  // A product is named by its STEP id when no other product definition of the file has
  // the same; otherwise by that id and the definition's number ("nut#742").
  void AssignReferenceIds();
  // Throws, naming the first usage that closes a cycle and the products on it.
  void RefuseCycles();
  // The roots are the top assemblies (products that use others and that none uses); a
  // file without assemblies has its top products as roots. Other top products are left
  // out and noted.
  void ChooseRoots();
  // Notes each external file of an included product: which file, the DOCUMENT_FILE that
  // names it, that it is not read (only view reads the one that holds the shape of a
  // product without one of its own), and whether it is there (beside this file, for a
  // relative name). Once the products' geometry is known.
  void NoteExternalFiles();
  // Usage ids, and the ids of the representation that stands for each included product
  // with geometry, or whose shape is in another file (whose name the representation
  // then carries as its geometry file).
  void AssignUsageIds();
  // The representations whose shapes are in this file, in the order of their products;
  // once their ids are assigned.
  std::vector<Shape> Shapes() const;
  // The document, in unit; several roots get one added root that holds them all.
  ProductStructure Document(const PSLengthUnit& unit);

  // "#42": an entity by its number in the file.
  static std::string Number(std::int64_t number) { return "#" + std::to_string(number); }
  // "the assembly usage #42 (id "u1")".
  std::string UsageLabel(const Usage& usage) const;

 private:
  std::string NameOf(const Product& product) const;
  // "product "nut" ("Nut"), #42", for notes.
  static std::string Label(const Product& product);
  void AddReferences(ProductStructure& document) const;
  void AddInstances(ProductStructure& document) const;
  void AddRoot(ProductStructure& document);

  std::string _origin;
  std::vector<Product> _products;
  std::vector<Usage> _usages;
  std::vector<std::size_t> _roots;
  std::map<std::size_t, std::pair<std::string, std::string>> _shapeIds;  // by product
  std::vector<std::string> _leftOut;
  StepNaming _naming;
};
