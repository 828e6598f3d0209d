// PSObjectSink: where a reader hands the objects of a document's four lists, one at a
// time and in the order of the file, as it reads them, so that a document need not be
// held whole: PSJsonReader hands each object that passed its checks of form, and stops
// handing the objects of a list at the list's first fault (the reading then fails). Which
// lists come first, and whether the references come before the instances that name them,
// is the file's choice.
//
// The reader also hands the document's modules, once the file's format and its "modules"
// member are read and passed their checks, so that what the objects' types need can be
// loaded before the objects come (when the file names its modules first, as the writer
// does).
//
// What Take does with an object is the sink's; it must not throw ProductStructureError
// (a fault of the document is the reader's to tell, when it has read the whole file).
#pragma once

#include <string>
#include <vector>

#include "ProductStructure.h"

class PSObjectSink {
 public:
  virtual ~PSObjectSink() = default;

  virtual void Take(PSReference&& reference) = 0;
  virtual void Take(PSInstance&& instance) = 0;
  virtual void Take(PSRepReference&& reference) = 0;
  virtual void Take(PSRepInstance&& instance) = 0;
  // The document's modules, at most once, when both the format and the modules are read;
  // not called when the file names none, or when either is at fault (the reading fails).
  virtual void Modules(const std::vector<std::string>& modules) { (void)modules; }
};
