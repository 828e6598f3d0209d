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
  static ProductStructure Extract(const KORPSSession& session, const std::string& root,
                                  const PSComponentTypes& types);
};
