// The registrar: registrar scripts (the "REGISTRY" resources of a COM
// server) applied to the registry and removed from it again, as the
// platform's template library does for the servers built with it.
//
//   const _ATL_REGMAP_ENTRY replacements[] = {
//       {u"MODULE", modulePathWithQuotesDoubled}, {u"APPID", u"{...}"}, {nullptr, nullptr}};
//   HRESULT hr = UpdateRegistryFromResource(module, 216, TRUE, replacements);
//
// A script is read whole before the registry is touched, and applied as one
// change: a script that cannot be read (DISP_E_EXCEPTION, with the line and
// the token in standin::LastRegistrarError()) changes nothing, and a
// registry call that fails part way (for instance ERROR_ACCESS_DENIED for a
// standard user's HKEY_CLASSES_ROOT write that lands in the machine's
// classes) undoes every change the script made before, then returns
// HRESULT_FROM_WIN32 of its status.
//
// Register: a ForceRemove key is deleted with its subtree, then written
// again; a Delete key is deleted with its subtree; every other key is opened
// or created, its default value and its "val" values written. Unregister:
// ForceRemove keys go with their subtree; NoRemove keys stay, with their own
// default value, while what the script names below them is removed; other
// keys lose the values the script names and go when nothing else is left in
// them (another program's subkey or value keeps a key); Delete keys are left
// alone. Missing keys and values are skipped.
//
// Replacements (%NAME%, names without regard to case) are made as the
// script is read and can never change its structure; see
// com/internal/registrar_script.h. A value used inside quotes is written as
// the script writes quoted text, with each single quote doubled (MODULE, a
// path that may hold quotes, is given so); a replacement that would end its
// quoted text, or one with a blank or a quote outside quotes, is refused as
// a syntax error, as is an unknown %NAME%.
#pragma once

#include "com/hresult.h"
#include "com/unknown.h"
#include "win32/win32_types.h"

#include <map>
#include <string>
#include <string_view>

// One replacement of a module's registration: %szKey% becomes szData. An
// array of them ends with {nullptr, nullptr}.
struct _ATL_REGMAP_ENTRY {
  LPCOLESTR szKey;
  LPCOLESTR szData;
};

// Runs the script of resource (`resourceId`, type "REGISTRY") of `module` in
// register (TRUE) or unregister (FALSE) mode with `replacements` (may be
// nullptr). No replacement is added on the caller's behalf. Failure: the
// resource's absence as HRESULT_FROM_WIN32 of FindResourceA's last error,
// DISP_E_EXCEPTION for a script that cannot be read, E_INVALIDARG for a
// replacement without a name, or the registry's failure (see above).
STDAPI UpdateRegistryFromResource(HINSTANCE module, UINT resourceId, BOOL doRegister,
                                  const _ATL_REGMAP_ENTRY* replacements);

// The registrar object of the template library, for a module that keeps its
// replacements in one place and names its scripts by file and resource.
class CRegObject {
 public:
  // Adds or replaces %key%. E_INVALIDARG for a null or empty key or a null
  // item.
  HRESULT AddReplacement(LPCOLESTR key, LPCOLESTR item);
  HRESULT ClearReplacements();
  // The script of resource `id` of `type` (nullptr: "REGISTRY") in the
  // module file `resourceFile`, read without running the module.
  HRESULT ResourceRegister(LPCOLESTR resourceFile, UINT id, LPCOLESTR type);
  HRESULT ResourceUnregister(LPCOLESTR resourceFile, UINT id, LPCOLESTR type);
  // As above with the resource named by a string (a name or "#id").
  HRESULT ResourceRegisterSz(LPCOLESTR resourceFile, LPCOLESTR name, LPCOLESTR type);
  HRESULT ResourceUnregisterSz(LPCOLESTR resourceFile, LPCOLESTR name, LPCOLESTR type);
  // A script given as text.
  HRESULT StringRegister(LPCOLESTR script);
  HRESULT StringUnregister(LPCOLESTR script);

 private:
  HRESULT runResource(LPCOLESTR resourceFile, LPCSTR name, LPCOLESTR type, bool doRegister);
  std::map<std::string, std::string> m_replacements;  // upper-case name to ANSI value
};

namespace standin {

enum class RegistrarMode { kRegister, kUnregister };

struct RegistrarOutcome {
  HRESULT result = S_OK;
  // For a script that cannot be read: "line N: what is wrong: 'token'";
  // for a registry failure: the key or value that failed and the status.
  std::string message;
};

// Runs `script` (text in the ANSI code page) with `replacements` (names
// compared without regard to case; values in the ANSI code page).
RegistrarOutcome RunRegistrarScript(std::string_view script, RegistrarMode mode,
                                    const std::map<std::string, std::string>& replacements);

// What the last failed registrar run on this thread reported ("" after a
// success).
std::string LastRegistrarError();

}  // namespace standin
