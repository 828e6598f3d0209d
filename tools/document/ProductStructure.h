// A product structure as a plain document: what the veltrane command reads from a file
// (its own JSON format or a STEP assembly), builds into a host session, and writes back.
//
// Readers produce a ProductStructure and report bad input with ProductStructureError;
// one function checks a document and builds the session from it, another extracts the
// document from a session. Nothing here talks to the adapters.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// One attribute value of an object.
struct PSValue {
  enum class Kind { Boolean, Integer, Real, String };
  Kind kind = Kind::String;
  bool boolean = false;
  std::int64_t integer = 0;
  double real = 0.0;
  std::string text;
};

// A rigid placement: rotation (row-major 3x3) then translation.
struct PSPlacement {
  std::array<double, 9> rotation{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
  std::array<double, 3> translation{{0, 0, 0}};
};

struct PSObject {
  std::string id;    // unique among all objects of the document
  std::string type;  // component type; empty means the default type of its kind
  std::string name;
  std::map<std::string, PSValue> attributes;
};

struct PSReference : PSObject {};

struct PSInstance : PSObject {
  std::string father;     // id of the aggregating reference
  std::string reference;  // id of the instantiated reference
  PSPlacement placement;
};

struct PSRepReference : PSObject {};

struct PSRepInstance : PSObject {
  std::string father;     // id of the aggregating reference
  std::string reference;  // id of the representation reference
};

struct ProductStructure {
  std::string root;  // id of the root reference
  std::vector<PSReference> references;
  std::vector<PSInstance> instances;
  std::vector<PSRepReference> repReferences;
  std::vector<PSRepInstance> repInstances;
};

// Bad input: what is wrong, where (file, line and column when known) and which id.
class ProductStructureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
