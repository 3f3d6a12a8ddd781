// Type libraries: the Load functions and registration under
// HKEY_CLASSES_ROOT\TypeLib and Interface.
#include "com/type_library.h"

#include "com/internal/com_guard.h"
#include "com/internal/guid_text.h"
#include "com/internal/registry_transaction.h"
#include "com/internal/text.h"
#include "com/internal/type_library_object.h"
#include "win32/registry.h"

#include <cstdio>
#include <string>
#include <vector>

using standin::internal::com_guarded;
using standin::internal::utf16_to_ansi;

namespace {

std::string hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

std::string version_key(WORD major, WORD minor) { return hex(major) + "." + hex(minor); }

std::string typelib_key(REFGUID guid) { return "TypeLib\\" + standin::internal::guid_to_ascii(guid); }

const char* system_name(SYSKIND syskind) {
  switch (syskind) {
    case SYS_WIN16:
      return "win16";
    case SYS_MAC:
      return "mac";
    case SYS_WIN64:
      return "win64";
    case SYS_WIN32:
      break;
  }
  return "win32";
}

std::string read_default(HKEY root, const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return {};
  }
  char text[1024];
  DWORD size = sizeof text - 1;
  DWORD type = 0;
  std::string value;
  if (RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS &&
      type == REG_SZ) {
    text[size] = 0;
    value = text;
  }
  RegCloseKey(key);
  return value;
}

// The registered path: exact major, best minor not below `minor`, the locale
// then its primary language then neutral, this platform's system first;
// *path as UTF-16 text.
HRESULT registered_path(REFGUID guid, WORD major, WORD minor, LCID lcid, std::u16string* path) {
  const std::string lib = typelib_key(guid);
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, lib.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return TYPE_E_LIBNOTREGISTERED;
  }
  int bestMinor = -1;
  for (DWORD index = 0;; ++index) {
    char name[256];
    if (RegEnumKeyA(key, index, name, sizeof name) != ERROR_SUCCESS) {
      break;
    }
    unsigned keyMajor = 0;
    unsigned keyMinor = 0;
    char extra = 0;
    if (std::sscanf(name, "%x.%x%c", &keyMajor, &keyMinor, &extra) == 2 && keyMajor == major && keyMinor >= minor &&
        static_cast<int>(keyMinor) > bestMinor) {
      bestMinor = static_cast<int>(keyMinor);
    }
  }
  RegCloseKey(key);
  if (bestMinor < 0) {
    return TYPE_E_LIBNOTREGISTERED;
  }
  const std::string version = lib + "\\" + version_key(major, static_cast<WORD>(bestMinor));
  const LCID primary = lcid & 0x3FF;
  for (LCID candidate : {lcid, primary, static_cast<LCID>(0)}) {
    for (const char* system : {sizeof(void*) == 8 ? "win64" : "win32", "win32"}) {
      const std::string found = read_default(HKEY_CLASSES_ROOT, version + "\\" + hex(candidate) + "\\" + system);
      if (!found.empty()) {
        *path = standin::internal::ansi_to_utf16(found);
        return S_OK;
      }
    }
  }
  return TYPE_E_LIBNOTREGISTERED;
}

std::vector<BYTE> sz(const std::string& text) {
  std::vector<BYTE> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

// Whether the registration names the interface: dispatch interfaces, dual
// ones and [oleautomation] ones, which the automation marshaler can carry.
bool is_registered_interface(const TYPEATTR& attr) {
  return attr.typekind == TKIND_DISPATCH ||
         (attr.typekind == TKIND_INTERFACE && (attr.wTypeFlags & (TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION)));
}

}  // namespace

extern "C" {

HRESULT LoadTypeLib(LPCOLESTR file, ITypeLib** lib) { return LoadTypeLibEx(file, REGKIND_DEFAULT, lib); }

HRESULT LoadTypeLibEx(LPCOLESTR file, REGKIND kind, ITypeLib** lib) {
  if (!lib) {
    return E_INVALIDARG;
  }
  *lib = nullptr;
  if (!file) {
    return E_INVALIDARG;
  }
  return com_guarded([&]() -> HRESULT {
    const std::u16string path(file, standin::internal::ole_length(file));
    HRESULT result = standin::internal::load_path(path, {}, lib);
    if (FAILED(result) || kind != REGKIND_REGISTER) {
      return result;
    }
    const std::u16string loaded = standin::internal::type_library_path(*lib);
    const std::size_t slash = loaded.rfind(u'/');
    const std::u16string folder = slash == std::u16string::npos ? u"" : loaded.substr(0, slash + 1);
    result = RegisterTypeLib(*lib, path.c_str(), folder.c_str());
    if (FAILED(result)) {
      (*lib)->Release();
      *lib = nullptr;
    }
    return result;
  });
}

HRESULT QueryPathOfRegTypeLib(REFGUID guid, WORD major, WORD minor, LCID lcid, BSTR* path) {
  if (!path) {
    return E_INVALIDARG;
  }
  *path = nullptr;
  return com_guarded([&]() -> HRESULT {
    std::u16string text;
    const HRESULT result = registered_path(guid, major, minor, lcid, &text);
    if (FAILED(result)) {
      return result;
    }
    *path = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *path ? S_OK : E_OUTOFMEMORY;
  });
}

HRESULT LoadRegTypeLib(REFGUID guid, WORD major, WORD minor, LCID lcid, ITypeLib** lib) {
  if (!lib) {
    return E_INVALIDARG;
  }
  *lib = nullptr;
  return com_guarded([&]() -> HRESULT {
    std::u16string path;
    const HRESULT result = registered_path(guid, major, minor, lcid, &path);
    if (FAILED(result)) {
      return result;
    }
    return LoadTypeLibEx(path.c_str(), REGKIND_NONE, lib);
  });
}

HRESULT RegisterTypeLib(ITypeLib* lib, LPCOLESTR fullPath, LPCOLESTR helpDir) {
  if (!lib || !fullPath) {
    return E_INVALIDARG;
  }
  return com_guarded([&]() -> HRESULT {
    TLIBATTR* attr = nullptr;
    HRESULT result = lib->GetLibAttr(&attr);
    if (FAILED(result)) {
      return result;
    }
    const TLIBATTR lib_attr = *attr;
    lib->ReleaseTLibAttr(attr);
    BSTR name = nullptr;
    BSTR doc = nullptr;
    result = lib->GetDocumentation(-1, &name, &doc, nullptr, nullptr);
    if (FAILED(result)) {
      return result;
    }
    const std::string title = utf16_to_ansi(doc && *doc ? doc : (name ? name : u""));
    SysFreeString(name);
    SysFreeString(doc);
    const std::string path = utf16_to_ansi(fullPath);
    std::string help = helpDir ? utf16_to_ansi(helpDir) : path.substr(0, path.rfind('/') + 1);

    standin::internal::RegistryTransaction change;
    auto write = [&](const std::string& key, const char* valueName, const std::string& value) {
      LSTATUS status = change.createKey(HKEY_CLASSES_ROOT, key, nullptr);
      if (status == ERROR_SUCCESS) {
        status = change.setValue(HKEY_CLASSES_ROOT, key, valueName, REG_SZ, sz(value));
      }
      return status;
    };
    auto create = [&](const std::string& key) { return change.createKey(HKEY_CLASSES_ROOT, key, nullptr); };
    const std::string libKey = typelib_key(lib_attr.guid);
    const std::string versionKey = libKey + "\\" + version_key(lib_attr.wMajorVerNum, lib_attr.wMinorVerNum);
    const std::string localeKey = versionKey + "\\" + hex(lib_attr.lcid);
    LSTATUS status = create("TypeLib");
    if (status == ERROR_SUCCESS) status = create(libKey);
    if (status == ERROR_SUCCESS) status = write(versionKey, "", title);
    if (status == ERROR_SUCCESS) status = write(versionKey + "\\FLAGS", "", hex(lib_attr.wLibFlags));
    if (status == ERROR_SUCCESS) status = write(versionKey + "\\HELPDIR", "", help);
    if (status == ERROR_SUCCESS) status = create(localeKey);
    if (status == ERROR_SUCCESS) status = write(localeKey + "\\" + system_name(lib_attr.syskind), "", path);
    if (status == ERROR_SUCCESS) status = create("Interface");
    const std::string libText = standin::internal::guid_to_ascii(lib_attr.guid);
    const std::string version = hex(lib_attr.wMajorVerNum) + "." + hex(lib_attr.wMinorVerNum);
    for (UINT i = 0; status == ERROR_SUCCESS && i < lib->GetTypeInfoCount(); ++i) {
      ITypeInfo* info = nullptr;
      if (FAILED(lib->GetTypeInfo(i, &info))) {
        continue;
      }
      TYPEATTR* typeAttr = nullptr;
      BSTR typeName = nullptr;
      if (SUCCEEDED(info->GetTypeAttr(&typeAttr)) && is_registered_interface(*typeAttr) &&
          SUCCEEDED(info->GetDocumentation(MEMBERID_NIL, &typeName, nullptr, nullptr, nullptr))) {
        const bool dispatchOnly = typeAttr->typekind == TKIND_DISPATCH && !(typeAttr->wTypeFlags & TYPEFLAG_FDUAL);
        const std::string proxy =
            standin::internal::guid_to_ascii(dispatchOnly ? CLSID_PSDispatch : CLSID_PSOAInterface);
        const std::string key = "Interface\\" + standin::internal::guid_to_ascii(typeAttr->guid);
        status = write(key, "", utf16_to_ansi(typeName ? typeName : u""));
        if (status == ERROR_SUCCESS) status = write(key + "\\ProxyStubClsid", "", proxy);
        if (status == ERROR_SUCCESS) status = write(key + "\\ProxyStubClsid32", "", proxy);
        if (status == ERROR_SUCCESS) status = write(key + "\\TypeLib", "", libText);
        if (status == ERROR_SUCCESS) status = write(key + "\\TypeLib", "Version", version);
      }
      SysFreeString(typeName);
      if (typeAttr) {
        info->ReleaseTypeAttr(typeAttr);
      }
      info->Release();
    }
    if (status != ERROR_SUCCESS) {
      return TYPE_E_REGISTRYACCESS;
    }
    std::move(change).Commit();
    return S_OK;
  });
}

HRESULT UnRegisterTypeLib(REFGUID guid, WORD major, WORD minor, LCID lcid, SYSKIND syskind) {
  return com_guarded([&]() -> HRESULT {
    const std::string libKey = typelib_key(guid);
    const std::string versionKey = libKey + "\\" + version_key(major, minor);
    const std::string localeKey = versionKey + "\\" + hex(lcid);
    const std::string systemKey = localeKey + "\\" + system_name(syskind);
    const std::string path = read_default(HKEY_CLASSES_ROOT, systemKey);
    if (path.empty()) {
      return TYPE_E_LIBNOTREGISTERED;
    }
    standin::internal::RegistryTransaction change;
    LSTATUS status = ERROR_SUCCESS;
    // The interfaces named by the registered file, where they still point
    // at this library.
    ITypeLib* lib = nullptr;
    const std::u16string widePath = standin::internal::ansi_to_utf16(path);
    if (SUCCEEDED(LoadTypeLibEx(widePath.c_str(), REGKIND_NONE, &lib))) {
      const std::string libText = standin::internal::guid_to_ascii(guid);
      for (UINT i = 0; status == ERROR_SUCCESS && i < lib->GetTypeInfoCount(); ++i) {
        ITypeInfo* info = nullptr;
        if (FAILED(lib->GetTypeInfo(i, &info))) {
          continue;
        }
        TYPEATTR* typeAttr = nullptr;
        if (SUCCEEDED(info->GetTypeAttr(&typeAttr)) && is_registered_interface(*typeAttr)) {
          const std::string key = "Interface\\" + standin::internal::guid_to_ascii(typeAttr->guid);
          if (read_default(HKEY_CLASSES_ROOT, key + "\\TypeLib") == libText) {
            status = change.deleteTree(HKEY_CLASSES_ROOT, key);
          }
        }
        if (typeAttr) {
          info->ReleaseTypeAttr(typeAttr);
        }
        info->Release();
      }
      lib->Release();
    }
    if (status == ERROR_SUCCESS) status = change.deleteTree(HKEY_CLASSES_ROOT, systemKey);
    // Keys above go once only what this registration wrote is left in them.
    bool empty = false;
    if (status == ERROR_SUCCESS && standin::internal::registry_key_exists(HKEY_CLASSES_ROOT, localeKey, &empty) &&
        empty) {
      status = change.deleteTree(HKEY_CLASSES_ROOT, localeKey);
    }
    if (status == ERROR_SUCCESS) {
      HKEY key = nullptr;
      if (RegOpenKeyExA(HKEY_CLASSES_ROOT, versionKey.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        char name[256];
        bool onlyOwn = true;
        for (DWORD index = 0; RegEnumKeyA(key, index, name, sizeof name) == ERROR_SUCCESS; ++index) {
          const std::string sub = name;
          if (!standin::internal::same_name(standin::internal::ansi_to_utf16(sub), u"FLAGS") &&
              !standin::internal::same_name(standin::internal::ansi_to_utf16(sub), u"HELPDIR")) {
            onlyOwn = false;
          }
        }
        RegCloseKey(key);
        if (onlyOwn) {
          status = change.deleteTree(HKEY_CLASSES_ROOT, versionKey);
        }
      }
    }
    if (status == ERROR_SUCCESS && standin::internal::registry_key_exists(HKEY_CLASSES_ROOT, libKey, &empty) &&
        empty) {
      status = change.deleteTree(HKEY_CLASSES_ROOT, libKey);
    }
    if (status != ERROR_SUCCESS) {
      return TYPE_E_REGISTRYACCESS;
    }
    std::move(change).Commit();
    return S_OK;
  });
}

}  // extern "C"
