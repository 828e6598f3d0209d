// KORTestKit::NamedProvider: a parameter provider that provides nothing and answers
// IsA() with the name it was given, so that a recording visitor tells providers apart.
// A standalone object with one reference at creation; name must outlive it.
#pragma once

#include "KORIParmProvider.h"

namespace KORTestKit {

class NamedProvider : public KORIParmProvider {
 public:
  explicit NamedProvider(const char* name) : _name(name) {}
  const char* IsA() const override { return _name; }
  HRESULT ProvideParameters(const KORBaseUnknown_var&, KORListValKORBaseUnknown_var&) override {
    return S_OK;
  }

 private:
  const char* _name;
};

}  // namespace KORTestKit
