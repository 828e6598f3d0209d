/*
 * Hands out the installed back end's parameter dictionary; the handle is null when the fault hook
 * fails, no back end is installed or it has no dictionary.
 */
#include "KORCkeGlobalFunctions.h"

#include "KORHostBackEnd.h"
#include "KORHostFaultHook.h"

KORIParmDictionary_var KORCkeGlobalFunctions::GetParmDictionary() {
  if (FAILED(KORHostFaults::Enter("KORCkeGlobalFunctions::GetParmDictionary")))
    return KORIParmDictionary_var();
  KORHostBackEnd* backEnd = KORHostBackEnd::Installed();
  KORIParmDictionary* dictionary = backEnd ? backEnd->ParmDictionary() : nullptr;
  if (!dictionary) return KORIParmDictionary_var();
  return KORIParmDictionary_var(KORRetain, dictionary);
}
