// A DLL that exports a function taking a standard-library type, as the stand-in once
// did: the export check must see it.
#include <string>

__declspec(dllexport) std::string StdExportFixtureEcho(const std::string& text) { return text; }
