// PSSessionExtractor: the document of a host product-structure session, the inverse of
// PSSessionBuilder: objects in the session's creation order, each with its name, type,
// links, placement and attributes. Types equal to the default of their kind are left
// empty, so that a built and extracted document reads as it was written. Reads the
// session only; not thread-safe (the session is not).
#pragma once

#include <string>

#include "PSSessionBuilder.h"
#include "ProductStructure.h"

class KORPSSession;

class PSSessionExtractor {
 public:
  // The members of structure that a session does not hold: all but the objects of its
  // lists (the root, the unit, ...), to be kept beside the session built from it.
  static ProductStructure Beside(ProductStructure structure);
  // The document as session holds it now: the members of beside that a session does not
  // hold, and the objects of session in the lists.
  static ProductStructure Extract(const KORPSSession& session, const ProductStructure& beside,
                                  const PSComponentTypes& types);
};
