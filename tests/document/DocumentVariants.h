// Documents that differ from one another in a single member, one member of the
// document's description (ProductStructure.h) after another, for the tests that every
// member counts wherever a document goes: equality, the JSON writer and reader, the
// STEP reader's codec. A member added to the description is changed here with no line
// of its own.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "ProductStructure.h"

namespace DocumentVariants {

// An object of T of that id and type, named after its id, with one attribute.
template <class T>
T Object(const std::string& id, const std::string& type, const PSValue& attribute) {
  T object;
  object.id = id;
  object.name = id + " name";
  object.type = type;
  object.attributes = {{"k", attribute}};
  return object;
}

// A document of one object in each list, with every member set to a value other than its
// default that the JSON reader takes, and an attribute of each kind.
inline ProductStructure Full() {
  PSValue values[4];
  values[0].kind = PSValue::Kind::Integer;
  values[0].integer = -7;
  values[1].kind = PSValue::Kind::Boolean;
  values[1].boolean = true;
  values[2].text = "v";
  values[3].kind = PSValue::Kind::Real;
  values[3].real = 0.25;
  ProductStructure document;
  document.root = "a";
  document.modules = {"VeltraneExample"};
  document.lengthUnit = {"mm", 0.001};
  document.references.push_back(Object<PSReference>("a", "T", values[0]));
  PSInstance instance = Object<PSInstance>("i", "TI", values[1]);
  instance.father = instance.reference = "a";
  instance.placement.rotation = {{0, -1, 0, 1, 0, 0, 0, 0, 1}};
  instance.placement.translation = {{1, 2, 3}};
  document.instances.push_back(instance);
  document.repReferences.push_back(Object<PSRepReference>("s", "TS", values[2]));
  PSRepInstance shape = Object<PSRepInstance>("s.1", "TSI", values[3]);
  shape.father = "a";
  shape.reference = "s";
  document.repInstances.push_back(shape);
  document.leftOut = {"a line"};
  return document;
}

inline void Change(std::string& text) { text += "x"; }
inline void Change(double& number) { number *= 2; }
template <std::size_t N>
void Change(std::array<double, N>& numbers) {
  numbers[N - 1] += 1;
}
inline void Change(std::map<std::string, PSValue>& values) { values["changed"] = PSValue(); }
inline void Change(std::vector<std::string>& texts) { texts.push_back("changed"); }

// Changes each member of record in turn (a list's first object, member by member),
// calls changed with the member's path, and undoes the change.
template <class T>
void EachChange(T& record, const std::string& path,
                const std::function<void(const std::string& member)>& changed) {
  T::Members([&](const auto& member) {
    auto& value = record.*member.field;
    using Value = std::decay_t<decltype(value)>;
    const std::string at = path + member.name;
    if constexpr (PSIsRecord<Value>::value) {
      EachChange(value, at + ".", changed);
    } else if constexpr (PSIsList<Value>::value) {
      if (value.empty()) ADD_FAILURE() << at << " is empty: its members are not changed";
      if (!value.empty()) EachChange(value.front(), at + "[0].", changed);
    } else {
      const Value kept = value;
      Change(value);
      changed(at);
      value = kept;
    }
  });
}

}  // namespace DocumentVariants
