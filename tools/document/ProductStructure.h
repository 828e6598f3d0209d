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
#include <string>
#include <vector>

#include "PSError.h"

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

// The unit of every length of the document (the translations of placements): its name
// ("mm", "inch", "m") and its size in metres. metres is 0 when the source states none.
struct PSLengthUnit {
  std::string name;
  double metres = 0;
};

struct ProductStructure {
  std::string root;  // id of the root reference
  PSLengthUnit lengthUnit;
  std::vector<PSReference> references;
  std::vector<PSInstance> instances;
  std::vector<PSRepReference> repReferences;
  std::vector<PSRepInstance> repInstances;
  // What the source file holds and the document does not carry, one line each, for
  // people (a product that no assembly uses, say). Empty when nothing was left out.
  std::vector<std::string> leftOut;
};

// Equality of documents, member by member (attribute values by kind and value), as a
// load, save and load again must give.
inline bool operator==(const PSValue& a, const PSValue& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case PSValue::Kind::Boolean:
      return a.boolean == b.boolean;
    case PSValue::Kind::Integer:
      return a.integer == b.integer;
    case PSValue::Kind::Real:
      return a.real == b.real;
    case PSValue::Kind::String:
      break;
  }
  return a.text == b.text;
}
inline bool operator==(const PSPlacement& a, const PSPlacement& b) {
  return a.rotation == b.rotation && a.translation == b.translation;
}
inline bool operator==(const PSObject& a, const PSObject& b) {
  return a.id == b.id && a.type == b.type && a.name == b.name && a.attributes == b.attributes;
}
inline bool operator==(const PSInstance& a, const PSInstance& b) {
  return static_cast<const PSObject&>(a) == b && a.father == b.father &&
         a.reference == b.reference && a.placement == b.placement;
}
inline bool operator==(const PSRepInstance& a, const PSRepInstance& b) {
  return static_cast<const PSObject&>(a) == b && a.father == b.father && a.reference == b.reference;
}
inline bool operator==(const PSLengthUnit& a, const PSLengthUnit& b) {
  return a.name == b.name && a.metres == b.metres;
}
inline bool operator==(const ProductStructure& a, const ProductStructure& b) {
  return a.root == b.root && a.lengthUnit == b.lengthUnit && a.references == b.references &&
         a.instances == b.instances && a.repReferences == b.repReferences &&
         a.repInstances == b.repInstances && a.leftOut == b.leftOut;
}
