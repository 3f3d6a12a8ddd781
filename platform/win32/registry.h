// The registry: keys, values and their persistence in the profile folder.
//
//   HKEY key = nullptr;
//   DWORD disposition = 0;
//   if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Vendor\\App", 0, nullptr,
//                       REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &key,
//                       &disposition) == ERROR_SUCCESS) {
//     DWORD interval = 500;
//     RegSetValueExA(key, "TimerInterval", 0, REG_DWORD,
//                    reinterpret_cast<const BYTE*>(&interval), sizeof interval);
//     RegCloseKey(key);
//   }
//
// Hives are `.reg` text files ("Windows Registry Editor Version 5.00", UTF-8)
// in the profile folder: HKEY_CURRENT_USER.reg and HKEY_LOCAL_MACHINE.reg.
// HKEY_CLASSES_ROOT merges the user's Software\Classes over the machine's,
// as on Win32: a key is read from the user's classes where it exists there,
// else from the machine's, and a key's subkeys are those of both. A change
// lands in the user's classes when the key changed (for a new key, the key
// that would hold it) is there, else in the machine's. A standard user may
// read but not change HKEY_LOCAL_MACHINE.
//
// Every change lasts before its call returns: it is appended to the hive's
// journal (`<hive>.reg.log`, hive text too) and synced, which costs about the
// size of the change. The journal is written into the hive file, which is
// replaced whole and atomically, when it has grown to the size of the hive,
// at RegFlushKey, when the profile is opened and when the process exits.
// Processes sharing a profile share its registry: each takes in the changes
// of the others at its next call, under a lock on the profile folder.
//
// Names of keys and values are compared without regard to case and keep the
// case they were created with. Text crosses these A functions in the ANSI
// code page and is kept as UTF-16, as on Win32. Lengths the A functions
// report (RegQueryInfoKeyA, the enumerations) count bytes of the ANSI code
// page, which is what an A caller allocates.
//
// Status: key classes, security descriptors, links, HKEY_USERS,
// HKEY_CURRENT_CONFIG and the W functions are not provided; class buffers
// always receive an empty string. Names containing control characters are
// refused (ERROR_INVALID_PARAMETER) because the hive file could not hold them.
// As on Win32 a key name holds at most 255 characters and a key lies at most
// 512 levels below its hive's root; longer names and deeper keys are refused
// with ERROR_INVALID_PARAMETER (the limit of 32 new levels in one call is not
// kept).
#pragma once

#include <string>
#include <vector>

#include "win32/last_error.h"
#include "win32/win32_types.h"

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)0x80000000u)
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001u)
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)0x80000002u)

// Access rights.
#define DELETE 0x00010000L
#define READ_CONTROL 0x00020000L
#define WRITE_DAC 0x00040000L
#define WRITE_OWNER 0x00080000L
#define SYNCHRONIZE 0x00100000L
#define STANDARD_RIGHTS_READ READ_CONTROL
#define STANDARD_RIGHTS_WRITE READ_CONTROL
#define STANDARD_RIGHTS_ALL 0x001F0000L
#define STANDARD_RIGHTS_REQUIRED 0x000F0000L
#define MAXIMUM_ALLOWED 0x02000000L
#define GENERIC_READ 0x80000000L
#define GENERIC_WRITE 0x40000000L
#define GENERIC_EXECUTE 0x20000000L
#define GENERIC_ALL 0x10000000L

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define KEY_READ \
  ((STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY) & ~SYNCHRONIZE)
#define KEY_WRITE ((STANDARD_RIGHTS_WRITE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY) & ~SYNCHRONIZE)
#define KEY_EXECUTE (KEY_READ & ~SYNCHRONIZE)
#define KEY_ALL_ACCESS                                                           \
  ((STANDARD_RIGHTS_ALL | KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | \
    KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY | KEY_CREATE_LINK) &                     \
   ~SYNCHRONIZE)

// Value types.
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_QWORD 11

// Creation options and dispositions.
#define REG_OPTION_RESERVED 0x00000000L
#define REG_OPTION_NON_VOLATILE 0x00000000L
#define REG_OPTION_VOLATILE 0x00000001L
#define REG_OPTION_CREATE_LINK 0x00000002L
#define REG_OPTION_BACKUP_RESTORE 0x00000004L
#define REG_OPTION_OPEN_LINK 0x00000008L
#define REG_CREATED_NEW_KEY 0x00000001L
#define REG_OPENED_EXISTING_KEY 0x00000002L

// Every function returns ERROR_SUCCESS or an error code and leaves the last
// error alone. Codes common to all of them: ERROR_INVALID_HANDLE for a handle
// that is not open (closed, or from before the profile was changed),
// ERROR_KEY_DELETED for a handle whose key has been deleted,
// ERROR_ACCESS_DENIED when the handle lacks the right the call needs or the
// hive may not be changed, ERROR_REGISTRY_IO_FAILED when a change could not
// be written to the hive file (the change is then undone).
extern "C" {

// Opens or creates `subKey` (with any missing keys above it) under `key`.
// `subKey` "" opens a new handle to `key`. Success: *result is the handle,
// *disposition (when given) REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY.
// Failure: *result is nullptr and *disposition is untouched;
// ERROR_INVALID_PARAMETER for a null `subKey` or `result` or unknown options,
// ERROR_BAD_PATHNAME for an empty name component, ERROR_ACCESS_DENIED when a
// key would have to be created through a handle without KEY_CREATE_SUB_KEY or
// in a hive the user may not change, or when write access is asked for such
// a hive, ERROR_CHILD_MUST_BE_VOLATILE for a lasting key under a volatile one,
// ERROR_CALL_NOT_IMPLEMENTED for links and backup/restore. `keyClass` and
// `security` are accepted and ignored.
LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                        REGSAM desired, const SECURITY_ATTRIBUTES* security, PHKEY result,
                        LPDWORD disposition);
// RegCreateKeyExA with MAXIMUM_ALLOWED; a null or empty `subKey` gives back
// `key` itself.
LSTATUS RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result);
// Opens an existing key; a null or empty `subKey` opens a new handle to
// `key`. Failure: *result is nullptr; ERROR_FILE_NOT_FOUND for a missing key,
// ERROR_ACCESS_DENIED when write access is asked for a hive the user may not
// change, ERROR_INVALID_PARAMETER for a null `result`.
LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result);
// RegOpenKeyExA with MAXIMUM_ALLOWED (read-only where the user may not
// write); a null or empty `subKey` gives back `key` itself.
LSTATUS RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result);
// Closes a handle; closing a predefined key does nothing and succeeds.
LSTATUS RegCloseKey(HKEY key);
// Writes the key's hive file whole, with every change of its journal (the
// changes lasted already). ERROR_REGISTRY_IO_FAILED when the file cannot be
// written; a hive the user may not change is left alone and succeeds.
LSTATUS RegFlushKey(HKEY key);

// Reads value `name` (null or "" for the default value); needs
// KEY_QUERY_VALUE. Success: *type and *size (when given) are the type and
// the data size; `data`, when given, receives the data as stored (a string
// without its terminator comes back without one). A null `data` with a
// `size` asks for the size only. ERROR_MORE_DATA: *size is the size needed,
// *type is set, `data` is untouched. ERROR_FILE_NOT_FOUND: nothing is written.
// ERROR_INVALID_PARAMETER for `data` without `size` or a non-null `reserved`.
LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD size);
// Stores value `name` (null or "" for the default value) as `size` bytes of
// `data` of any type, as given; needs KEY_SET_VALUE. String types are
// converted from the ANSI code page byte for byte, so `size` should count the
// terminator. ERROR_INVALID_PARAMETER for a null `data` with a non-zero size.
LSTATUS RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD size);
// Removes value `name`; needs KEY_SET_VALUE. ERROR_FILE_NOT_FOUND when missing.
LSTATUS RegDeleteValueA(HKEY key, LPCSTR name);
// Removes `subKey` ("" for `key` itself), which must have no subkeys
// (ERROR_ACCESS_DENIED otherwise, as for the roots of a hive and the keys
// every hive has). Handles still open on it then report ERROR_KEY_DELETED.
LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey);

// Subkey `index` in name order (ignoring case); needs KEY_ENUMERATE_SUB_KEYS.
// `nameSize` counts the buffer with its terminator. ERROR_MORE_DATA when the
// name and its terminator do not fit (the buffer is untouched),
// ERROR_NO_MORE_ITEMS past the last subkey.
LSTATUS RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD nameSize);
// As RegEnumKeyA; on success *nameSize is the name's length without the
// terminator, `keyClass` (when given with room for one) receives "" and
// *classSize 0, *lastWrite the time of the subkey's last change. On
// ERROR_MORE_DATA nothing is written.
LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved,
                      LPSTR keyClass, LPDWORD classSize, PFILETIME lastWrite);
// Value `index` in creation order; needs KEY_QUERY_VALUE. On success
// *nameSize is the name's length without the terminator and type, data and
// size are written as by RegQueryValueExA. ERROR_MORE_DATA when the name
// does not fit (nothing is written) or the data does not fit (*type and
// *size are written, the size being the one needed).
LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved,
                      LPDWORD type, LPBYTE data, LPDWORD size);
// Counts and longest lengths of the key's subkeys and values (names without
// terminators, data in bytes); needs KEY_QUERY_VALUE. Each out-parameter is
// optional. The class is "", the security descriptor size 0.
LSTATUS RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classSize, LPDWORD reserved,
                         LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                         LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                         LPDWORD securityDescriptorSize, PFILETIME lastWrite);

}  // extern "C"

namespace standin {

// Whether the profile's user may change HKEY_LOCAL_MACHINE (and with it
// HKEY_CLASSES_ROOT). Every user may change HKEY_CURRENT_USER.
enum class RegistryUser { kStandard, kAdministrator };

enum class HiveState {
  kLoaded,     // Read from its file, or empty because the file does not exist yet.
  kCorrupt,    // The file has an error: what came before it is loaded, read-only.
  kUnreadable  // The file exists but could not be read: empty and read-only.
};

struct HiveStatus {
  std::string root;  // "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE".
  std::string file;  // Full path of the hive file.
  HiveState state;
  std::string problem;  // "file:line: what is wrong", empty when loaded.
};

// Loads the registry of the profile in `directory` (created on the first
// change) for `user`, closing every handle of the previous profile, and
// removes the temporary files of processes that died writing a hive there.
// A hive file (or journal) with an error is reported on stderr, loaded
// read-only as far as it could be read and never written; an empty file is an
// empty hive. Returns ERROR_SUCCESS, or ERROR_REGISTRY_CORRUPT when a hive
// could not be loaded whole (the profile is in use all the same). Until this
// is called the first registry call loads the default profile:
// $XDG_DATA_HOME/vistamere-cadhost/profile (or ~/.local/share/...) for a
// standard user, or, when the environment has VISTAMERE_PRIVATE_PROFILE=1 (as
// the tests do), a new folder in $TMPDIR that goes when the process exits.
LSTATUS SetRegistryProfile(const std::string& directory, RegistryUser user);
// The folder of the profile in use (loading the default one if none is).
std::string RegistryProfileDirectory();
// The folder of the default profile (see SetRegistryProfile), loading nothing.
std::string DefaultRegistryProfileDirectory();
// The state of both hives of the profile in use, current user first.
std::vector<HiveStatus> RegistryHiveStatus();
// What to tell the user of a hive that was not loaded whole (one paragraph,
// no final line break): which file was refused and why, that the hive stays
// read-only and the file untouched, and how to recover. Empty for a loaded
// hive.
std::string RefusedHiveMessage(const HiveStatus& status);

}  // namespace standin
