/*
 * Hands out the parameter dictionary with a reference added for the caller, or an empty handle
 * when the entry hook fails.
 */
#include "KORCkeGlobalFunctions.h"

#include "KORHostFaults.h"
#include "KORPSParmDictionary.h"

KORIParmDictionary_var KORCkeGlobalFunctions::GetParmDictionary() {
  if (FAILED(KORHostFaults::Enter("KORCkeGlobalFunctions::GetParmDictionary")))
    return KORIParmDictionary_var();
  KORIParmDictionary* dictionary = KORPSParmDictionary::Instance();
  dictionary->AddRef();
  return KORIParmDictionary_var(KORAttach, dictionary);
}
