// A product structure as a plain document: what the veltrane command reads from a file
// (its own JSON format or a STEP assembly), builds into a host session, and writes back.
//
// Readers produce a ProductStructure and report bad input with ProductStructureError;
// one function checks a document and builds the session from it, another extracts the
// document from a session. Nothing here talks to the adapters.
//
// Each struct lists its members once, in Members (PSMember.h): what equality, the JSON
// reader and writer and the STEP reader's codec do with a member follows from there.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "PSError.h"
#include "PSMember.h"
#include "PSMemberChecks.h"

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

  template <class Visit>
  static void Members(Visit&& visit) {
    visit(PSDefaulted("rotation", &PSPlacement::rotation));
    visit(PSDefaulted("translation", &PSPlacement::translation));
  }
};

// What every object of the four lists has. Its members come first in a file's checks,
// so that every later message names the object by its id.
struct PSObject {
  std::string id;    // unique among all objects of the document
  std::string type;  // component type; empty means the default type of its kind
  std::string name;
  std::map<std::string, PSValue> attributes;

  template <class Visit>
  static void Members(Visit&& visit) {
    visit(PSRequired("id", &PSObject::id, &PSMemberChecks::Id).Identifying());
    visit(PSDefaulted("name", &PSObject::name).Or(&PSObject::id));
    visit(PSIfSet("type", &PSObject::type, &PSMemberChecks::Type));
    visit(PSIfSet("attributes", &PSObject::attributes));
  }
};

struct PSReference : PSObject {};

struct PSInstance : PSObject {
  std::string father;     // id of the aggregating reference
  std::string reference;  // id of the instantiated reference
  PSPlacement placement;

  template <class Visit>
  static void Members(Visit&& visit) {
    PSObject::Members(visit);
    visit(PSRequired("father", &PSInstance::father));
    visit(PSRequired("reference", &PSInstance::reference));
    visit(PSDefaulted("placement", &PSInstance::placement));
  }
};

struct PSRepReference : PSObject {
  // The file of its shape (an STL mesh in the document's length unit), relative to the
  // document's folder; empty for none.
  std::string geometry;

  template <class Visit>
  static void Members(Visit&& visit) {
    PSObject::Members(visit);
    visit(PSIfSet("geometry", &PSRepReference::geometry, &PSMemberChecks::GeometryFile));
  }
};

struct PSRepInstance : PSObject {
  std::string father;     // id of the aggregating reference
  std::string reference;  // id of the representation reference

  template <class Visit>
  static void Members(Visit&& visit) {
    PSObject::Members(visit);
    visit(PSRequired("father", &PSRepInstance::father));
    visit(PSRequired("reference", &PSRepInstance::reference));
  }
};

// The unit of every length of the document (the translations of placements): its name
// ("mm", "inch", "m") and its size in metres. metres is 0 when the source states none.
struct PSLengthUnit {
  std::string name;
  double metres = 0;

  template <class Visit>
  static void Members(Visit&& visit) {
    visit(PSRequired("name", &PSLengthUnit::name, &PSMemberChecks::UnitName));
    visit(PSRequired("metres", &PSLengthUnit::metres, &PSMemberChecks::UnitSize));
  }
};

struct ProductStructure {
  std::string root;  // id of the root reference
  // The modules that the document's types come from, by name as the module loader
  // finds them. Empty when the document names none.
  std::vector<std::string> modules;
  PSLengthUnit lengthUnit;
  std::vector<PSReference> references;
  std::vector<PSInstance> instances;
  std::vector<PSRepReference> repReferences;
  std::vector<PSRepInstance> repInstances;
  // What the source file holds and the document does not carry, one line each, for
  // people (a product that no assembly uses, say). Empty when nothing was left out.
  std::vector<std::string> leftOut;

  template <class Visit>
  static void Members(Visit&& visit) {
    visit(PSRequired("root", &ProductStructure::root));
    visit(PSIfSet("modules", &ProductStructure::modules, &PSMemberChecks::ModuleNames));
    visit(PSIfSet("lengthUnit", &ProductStructure::lengthUnit));
    visit(PSDefaulted("references", &ProductStructure::references));
    visit(PSDefaulted("instances", &ProductStructure::instances));
    visit(PSDefaulted("representationReferences", &ProductStructure::repReferences));
    visit(PSDefaulted("representationInstances", &ProductStructure::repInstances));
    visit(PSIfSet("leftOut", &ProductStructure::leftOut));
  }
};

// Equality of values by kind and value.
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

// Equality of documents and of their parts, member by member as they list them, as a
// load, save and load again must give.
template <class T, std::enable_if_t<PSIsRecord<T>::value, int> = 0>
bool operator==(const T& a, const T& b) {
  bool same = true;
  T::Members([&](const auto& member) { same = same && a.*member.field == b.*member.field; });
  return same;
}
