/*
 * Expects the first Next of an iterator built from nullptr to give E_FAIL, and returns the outcome
 * as exit code.
 */
#include <cstdio>

#include "KORPrdRepIteratorImpl.h"
#include "VeltraneAdaptModule.h"

int main() {
  KORPrdRepIteratorImpl* iterator = new KORPrdRepIteratorImpl(nullptr);
  KORBaseUnknown_var item;
  const bool ok = iterator->Next(item) == E_FAIL && QUENTARO_ZPI2_INTERNAL_VeltraneAdapt() == 1;
  iterator->Release();
  std::puts(ok ? "consumer: ok" : "consumer: wrong answers");
  return ok ? 0 : 1;
}
