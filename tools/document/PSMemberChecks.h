// PSMemberChecks: the checks that a member's value read from a file must pass beyond
// its JSON type; ProductStructure.h names which member has which. Each answers the
// first fault it finds, or none. How the ids of a document hang together is PSChecker's
// matter. Stateless; thread-safe.
#pragma once

#include <string>
#include <vector>

#include "PSMember.h"

class PSMemberChecks {
 public:
  // An object's id: not empty, no control character (ids are names for people and for
  // the command's outputs, text, JSON and DOT, which a control character would break).
  // The message leaves the id out.
  static PSFault Id(const std::string& id);
  // A type stated in a file: not empty, since leaving the member out says "the default
  // type of its kind".
  static PSFault Type(const std::string& type);
  // The name of a representation reference's geometry file: not empty, since leaving
  // the member out says "none".
  static PSFault GeometryFile(const std::string& name);
  // The name of a length unit: not empty.
  static PSFault UnitName(const std::string& name);
  // The size of a length unit in metres: above 0.
  static PSFault UnitSize(const double& metres);
  // The names of modules: each not empty, without control characters, named once.
  static PSFault ModuleNames(const std::vector<std::string>& modules);
};
