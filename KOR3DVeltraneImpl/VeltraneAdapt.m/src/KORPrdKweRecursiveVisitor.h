// KORPrdKweRecursiveVisitor: the wrapper of a recursive knowledgeware walk, the host's
// recursive visitor as it stands. It lives for one call of VisitChildren. Private to
// the library.
#pragma once

#include "KORStdRecursiveVisitor.h"

class KORPrdKweRecursiveVisitor : public KORStdRecursiveVisitor {
 public:
  // How many levels a recursive walk of the adaptors reaches.
  static constexpr int kDepth = 50;

  explicit KORPrdKweRecursiveVisitor(KORIVisitor* visitor);
  ~KORPrdKweRecursiveVisitor() override;
};
