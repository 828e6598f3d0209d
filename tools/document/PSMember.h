// PSMember: one member of the document as ProductStructure.h describes it: its name in
// a file, the field that holds it, whether a file must hold it and when it is written,
// and the check that a value read from a file must pass beyond its JSON type.
//
// Each struct of the document lists its members once, in a static Members(visit) that
// calls visit with one PSMember per member, in the order in which a file's faults are
// told. Equality, the JSON reader and writer and the STEP reader's codec all follow
// that list, so that a new member is one line there, plus its check:
//
//   template <class Visit>
//   static void Members(Visit&& visit) {
//     visit(PSRequired("father", &PSInstance::father));
//     visit(PSIfSet("lengthUnit", &ProductStructure::lengthUnit));
//   }
//
// What a member's value is in a file follows from its C++ type: a string, a number
// (double), a fixed number of numbers (std::array<double, N>), attribute values
// (std::map<std::string, PSValue>), strings (std::vector<std::string>), an object of
// members (a struct with Members), or a list of such objects (a std::vector of one;
// the top level's only).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

// How a member stands in a file.
enum class PSPresence {
  kRequired,   // a file must hold it; always written
  kDefaulted,  // a file may leave it out for its default value; always written
  kIfSet,      // a file may leave it out for its default value; written only when it has
               // another
};

// What a check found wrong with a value read from a file: nothing when what is empty.
// element is the index of the element at fault in a list of strings, kWhole otherwise.
struct PSFault {
  static constexpr std::size_t kWhole = SIZE_MAX;
  std::string what;
  std::size_t element = kWhole;
};

template <class T>
using PSCheck = PSFault (*)(const T& value);

template <class O, class T>
struct PSMember {
  using Owner = O;
  using Value = T;

  const char* name;
  T O::*field;
  PSPresence presence;
  PSCheck<T> check = nullptr;  // run on a value read from a file
  T O::*fallback = nullptr;    // left out of a file: the value of that member, listed before
  bool identifies = false;     // the object's id: the messages of its later members name
                               // the object by it, and its own check's faults are told at
                               // the object

  // Left out of a file, the member takes the value of other.
  PSMember Or(T O::*other) const {
    PSMember member = *this;
    member.fallback = other;
    return member;
  }
  // The member is the id by which messages name its object.
  PSMember Identifying() const {
    PSMember member = *this;
    member.identifies = true;
    return member;
  }
};

// The type itself, so that a check's type is taken from the field's, never deduced from
// the check.
template <class T>
struct PSSameType {
  using Type = T;
};

template <class O, class T>
PSMember<O, T> PSRequired(const char* name, T O::*field,
                          typename PSSameType<PSCheck<T>>::Type check = nullptr) {
  return {name, field, PSPresence::kRequired, check};
}
template <class O, class T>
PSMember<O, T> PSDefaulted(const char* name, T O::*field,
                           typename PSSameType<PSCheck<T>>::Type check = nullptr) {
  return {name, field, PSPresence::kDefaulted, check};
}
template <class O, class T>
PSMember<O, T> PSIfSet(const char* name, T O::*field,
                       typename PSSameType<PSCheck<T>>::Type check = nullptr) {
  return {name, field, PSPresence::kIfSet, check};
}

// A visitor that takes any member, to tell the structs that describe their members.
struct PSAnyMember {
  template <class M>
  void operator()(const M&) const {}
};

// True for a struct that lists its members (an object of members in a file).
template <class T, class = void>
struct PSIsRecord : std::false_type {};
template <class T>
struct PSIsRecord<T, std::void_t<decltype(T::Members(std::declval<PSAnyMember&>()))>>
    : std::true_type {};

// True for a list of such objects.
template <class T>
struct PSIsList : std::false_type {};
template <class T>
struct PSIsList<std::vector<T>> : PSIsRecord<T> {};

// The value type of a member that visit receives.
template <class M>
using PSValueOf = typename std::decay_t<M>::Value;
