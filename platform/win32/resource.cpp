// Resource lookup over the cached resource directories, and the string
// loaders with the stand-in's per-entry language fallback.
#include "win32/resource.h"

#include "win32/codepage.h"
#include "win32/internal/guard.h"
#include "win32/internal/code_page_table.h"
#include "win32/internal/resource_blob.h"
#include "win32/internal/resource_cache.h"
#include "win32/last_error.h"
#include "win32/locale.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using standin::internal::ResourceDirectory;
using standin::internal::ResourceEntry;
using standin::internal::ResourceId;

// UI language, then English, then language-neutral.
std::vector<LANGID> search_languages() {
  // The order is the preference: the first language that has the item wins. English is added only
  // when the UI language is something else, so the list holds two entries for an English UI and
  // otherwise three, and no directory is searched twice for English.
  std::vector<LANGID> languages{standin::UiLanguage()};
  if (languages.front() != standin::kLanguageEnglishUs) {
    languages.push_back(standin::kLanguageEnglishUs);
  }
  languages.push_back(LANG_NEUTRAL);
  return languages;
}

// A specific language must match exactly, with no fallback. LANG_NEUTRAL tries the preferred
// languages and then accepts whatever language exists. `error` is written only when nullptr is
// returned.
const ResourceEntry* find_entry(const ResourceDirectory& directory, const ResourceId& type, const ResourceId& name,
                                WORD language, DWORD& error) {
  if (language != LANG_NEUTRAL) {
    if (const ResourceEntry* entry = directory.find(type, name, language)) {
      return entry;
    }
  } else {
    for (LANGID candidate : search_languages()) {
      if (const ResourceEntry* entry = directory.find(type, name, candidate)) {
        return entry;
      }
    }
  }
  // Reached only after the direct lookups failed. For LANG_NEUTRAL the first entry with this type
  // and name is returned, so a neutral search never ends in ERROR_RESOURCE_LANG_NOT_FOUND. For a
  // specific language the scan only finds out how far the match got, to pick the error.
  bool typeSeen = false;
  bool nameSeen = false;
  for (const ResourceEntry& entry : directory.entries()) {
    if (entry.type == type) {
      typeSeen = true;
      if (entry.name == name) {
        if (language == LANG_NEUTRAL) {
          return &entry;  // any language
        }
        nameSeen = true;
      }
    }
  }
  error = nameSeen   ? ERROR_RESOURCE_LANG_NOT_FOUND
          : typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND
                     : ERROR_RESOURCE_TYPE_NOT_FOUND;
  return nullptr;
}

// The entry's characters, or nullopt with error set. An entry that is empty
// counts as missing: Win32 string blocks cannot tell the two apart.
std::optional<std::u16string_view> find_string(HINSTANCE instance, UINT id, DWORD& error) {
  const ResourceDirectory* directory = standin::internal::module_resources(instance, error);
  if (!directory) {
    return std::nullopt;
  }
  // Only the low 16 bits select a string, so id 65541 finds the same one as id 5.
  const WORD stringId = LOWORD(id);
  const ResourceId type{standin::resource_blob::kTypeString, {}};
  // Block names start at 1, hence the + 1. With the sixteen strings per block of Win32, id 35 is
  // in block 35 / 16 + 1 = 3, at slot 35 % 16 = 3.
  const ResourceId block{static_cast<WORD>(stringId / standin::resource_blob::kStringsPerBlock + 1), {}};
  for (LANGID language : search_languages()) {
    const ResourceEntry* entry = directory->find(type, block, language);
    if (!entry) {
      continue;
    }
    // The fallback works per string, not per block: an empty slot in the UI language's block moves
    // on to the next language, so a partly translated block still yields its other strings.
    const std::u16string_view text = standin::internal::string_in_block(
        std::span<const std::byte>(entry->data, entry->size), stringId % standin::resource_blob::kStringsPerBlock);
    if (!text.empty()) {
      return text;
    }
  }
  error = ERROR_RESOURCE_NAME_NOT_FOUND;
  return std::nullopt;
}

// The entry a resource handle names, if it belongs to that module.
const ResourceEntry* entry_of(HMODULE module, HRSRC resource) {
  DWORD error = ERROR_SUCCESS;
  const ResourceDirectory* directory = standin::internal::module_resources(module, error);
  // The handle is just a cast pointer, so owns() has to confirm it before a caller reads through
  // it. The lookup error is dropped; callers report ERROR_INVALID_HANDLE instead.
  const auto* entry = reinterpret_cast<const ResourceEntry*>(resource);
  return directory && directory->owns(entry) ? entry : nullptr;
}

HRSRC find_resource(HMODULE module, LPCSTR type, LPCSTR name, WORD language) {
  // An integer id of 0 is a null pointer too, so it is refused here as well.
  if (!type || !name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DWORD error = ERROR_SUCCESS;
  const ResourceDirectory* directory = standin::internal::module_resources(module, error);
  if (!directory) {
    SetLastError(error);
    return nullptr;
  }
  const ResourceEntry* entry = find_entry(*directory, standin::internal::resource_id_from(type),
                                          standin::internal::resource_id_from(name), language, error);
  if (!entry) {
    SetLastError(error);
    return nullptr;
  }
  // The handle is the address of the cached entry, so it is usable only while that entry stays in
  // place.
  return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(entry));
}

HGLOBAL load_resource(HMODULE module, HRSRC resource) {
  const ResourceEntry* entry = entry_of(module, resource);
  if (!entry) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Points at the resource's own bytes, not a copy, so the caller has nothing to free.
  return reinterpret_cast<HGLOBAL>(const_cast<std::byte*>(entry->data));
}

DWORD sizeof_resource(HMODULE module, HRSRC resource) {
  const ResourceEntry* entry = entry_of(module, resource);
  if (!entry) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // An empty resource also gives 0; only the failure path sets the last error.
  return entry->size;
}

int load_string_a(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
  if (!buffer || size < 1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DWORD error = ERROR_SUCCESS;
  const auto text = find_string(instance, id, error);
  if (!text) {
    buffer[0] = '\0';
    SetLastError(error);
    return 0;
  }
  const std::string bytes = standin::internal::wide_to_ansi(*text);
  // `size` counts bytes, so the cut is made after conversion, with one byte kept for the
  // terminator: size 6 leaves at most 5 bytes of text.
  const std::size_t copied = standin::internal::fit_to_boundary(GetACP(), bytes, static_cast<std::size_t>(size) - 1);
  std::memcpy(buffer, bytes.data(), copied);
  buffer[copied] = '\0';
  return static_cast<int>(copied);
}

int load_string_w(HINSTANCE instance, UINT id, LPWSTR buffer, int size) {
  if (!buffer || size < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DWORD error = ERROR_SUCCESS;
  const auto text = find_string(instance, id, error);
  // With size 0, `buffer` is really the address of a pointer variable and must have room for a
  // whole pointer. It receives the address of the text itself, or null on failure. The caller must
  // rely on the returned length, not on a terminator.
  if (size == 0) {
    const WCHAR* pointer = text ? text->data() : nullptr;
    std::memcpy(buffer, &pointer, sizeof pointer);
    if (!text) {
      SetLastError(error);
      return 0;
    }
    return static_cast<int>(text->size());
  }
  if (!text) {
    buffer[0] = u'\0';
    SetLastError(error);
    return 0;
  }
  // Counted in UTF-16 units: an 8-unit string with size 5 is cut to 4 units plus the terminator,
  // and 4 is returned.
  const std::size_t copied = std::min(text->size(), static_cast<std::size_t>(size) - 1);
  std::memcpy(buffer, text->data(), copied * sizeof(WCHAR));
  buffer[copied] = u'\0';
  return static_cast<int>(copied);
}

}  // namespace

extern "C" {

// The name comes before the type here, but after it in FindResourceExA. Language 0 is
// LANG_NEUTRAL, which turns on the language fallback.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) { return FindResourceExA(module, type, name, 0); }

LPVOID LockResource(HGLOBAL data) { return data; }

// FALSE is the Win32 success value for this call.
BOOL FreeResource(HGLOBAL) { return FALSE; }

HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language) {
  return standin::internal::guarded(nullptr, [&] { return find_resource(module, type, name, language); });
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  return standin::internal::guarded(nullptr, [&] { return load_resource(module, resource); });
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  return standin::internal::guarded(0, [&] { return sizeof_resource(module, resource); });
}

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
  return standin::internal::guarded(0, [&] { return load_string_a(instance, id, buffer, size); });
}

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size) {
  return standin::internal::guarded(0, [&] { return load_string_w(instance, id, buffer, size); });
}

}  // extern "C"
