// Registrar scripts as a tree: the text form of keys in braces, default and
// named values, ForceRemove/NoRemove/Delete, with %NAME% replacements made
// while the text is read. Reading touches no registry.
//
//   HKCR
//   {
//     NoRemove CLSID
//     {
//       ForceRemove {00000000-0000-0000-0000-000000000001} = s 'Example Class'
//       {
//         InprocServer32 = s '%MODULE%'
//         {
//           val ThreadingModel = s 'Apartment'
//         }
//       }
//     }
//   }
//
// Tokens are separated by blanks and line breaks; '...' quotes a token, with
// '' for a quote inside it. "{", "}" and "=" are structure only when they
// stand alone and unquoted; keywords (HKCR, ForceRemove, NoRemove, Delete,
// val, and the value types) are compared without regard to case and never
// quoted. Value types: s (REG_SZ), d (REG_DWORD, decimal or 0x hex), b
// (REG_BINARY, pairs of hex digits) and m (REG_MULTI_SZ, strings separated
// by the two characters \0).
//
// Replacements: %NAME% (name compared without regard to case) is replaced
// by its value, %% by one %. A value lands inside the token it is written
// in and can never change the script's structure: inside quotes it is the
// quoted text as written, so a quote it holds must be doubled (the
// convention for MODULE); a lone quote in it, or a blank, quote or brace in
// a value used outside quotes, is refused.
#pragma once

#include "win32/win32_types.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin::internal {

enum class RegistrarMark { kNone, kForceRemove, kNoRemove, kDelete };

struct RegistrarValueData {
  DWORD type = 0;           // REG_SZ, REG_DWORD, REG_BINARY or REG_MULTI_SZ
  std::vector<BYTE> bytes;  // as RegSetValueExA takes them (strings with their zeros)
};

// A key or, with isValue, a named value ("val") of the key around it.
struct RegistrarNode {
  std::string name;
  bool isValue = false;
  RegistrarMark mark = RegistrarMark::kNone;
  std::optional<RegistrarValueData> value;  // a key's default value, or the named value
  std::vector<RegistrarNode> children;      // in script order
  int line = 0;
};

enum class RegistrarRootKind { kClassesRoot, kCurrentUser, kLocalMachine };

struct RegistrarRoot {
  RegistrarRootKind kind = RegistrarRootKind::kClassesRoot;
  std::vector<RegistrarNode> children;
  int line = 0;
};

struct RegistrarScript {
  std::vector<RegistrarRoot> roots;
};

// Replacement names in upper case, mapped to their values.
using RegistrarReplacements = std::map<std::string, std::string>;

// The replacement name as the map keeps it.
std::string registrar_replacement_key(std::string_view name);

struct RegistrarSyntaxError {
  int line = 0;
  std::string message;  // "line N: what is wrong: 'the token'"
};

// Keys lie at most this many levels below their root, as in the registry.
inline constexpr int kRegistrarMaxDepth = 512;

// Reads a whole script. Failure: false and *error names the line and the
// token at fault; *script is then unspecified.
[[nodiscard]] bool parse_registrar_script(std::string_view text, const RegistrarReplacements& replacements,
                                          RegistrarScript* script, RegistrarSyntaxError* error);

}  // namespace standin::internal
