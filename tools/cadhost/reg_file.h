// The registry in `.reg` form, as the usual registry editor exports and
// imports it, through the registry's A functions.
//
//   std::string text, error;
//   ExportRegistryKey("HKEY_CURRENT_USER\\Software\\Quorvane", text, error);
//   ImportRegFile("settings.reg", error);   // all of it, or nothing
#pragma once

#include <string>
#include <string_view>

namespace cadhost {

enum class ExportResult { kExported, kNoSuchKey, kFailed };

// The key (HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or HKEY_CLASSES_ROOT, or
// HKCU, HKLM, HKCR, then the path), its values and every key below it in
// `.reg` form, header first, UTF-8. kNoSuchKey when the key does not exist;
// kFailed with `error` for an unknown root or a key that cannot be read.
ExportResult ExportRegistryKey(std::string_view keyPath, std::string& text, std::string& error);

// Imports `.reg` text: "Windows Registry Editor Version 5.00" (UTF-8 or,
// with its byte-order mark, UTF-16LE; string data of hex(1), hex(2) and
// hex(7) as UTF-16LE) or "REGEDIT4" (text and string data in the host's
// code page). Sections [KEY] create keys, [-KEY] remove keys with all below
// them, "name"=- removes a value; values of any type are stored as given.
// The whole text is checked before anything changes, and a change the
// registry refuses undoes the ones made before it. Success: true. Failure:
// false, the registry as it was, and "name:line: problem" in `error`.
bool ImportRegText(std::string_view bytes, const std::string& name, std::string& error);
// ImportRegText on the file's contents; an unreadable file is an error.
bool ImportRegFile(const std::string& path, std::string& error);

}  // namespace cadhost
