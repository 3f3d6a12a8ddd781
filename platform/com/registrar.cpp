// The registrar: scripts read whole, then applied under one registry
// transaction, which undoes itself unless every step succeeded.
#include "com/registrar.h"

#include "com/internal/com_guard.h"
#include "com/internal/registrar_script.h"
#include "com/internal/registry_transaction.h"
#include "com/internal/text.h"
#include "win32/last_error.h"
#include "win32/module.h"
#include "win32/registry.h"
#include "win32/resource.h"

#include <utility>

using standin::internal::RegistrarMark;
using standin::internal::RegistrarNode;
using standin::internal::RegistrarRootKind;
using standin::internal::RegistryTransaction;
using standin::internal::registry_child_path;

namespace {

std::string& last_error_text() {
  thread_local std::string s_text;
  return s_text;
}

HKEY root_handle(RegistrarRootKind kind) {
  switch (kind) {
    case RegistrarRootKind::kClassesRoot:
      return HKEY_CLASSES_ROOT;
    case RegistrarRootKind::kCurrentUser:
      return HKEY_CURRENT_USER;
    case RegistrarRootKind::kLocalMachine:
      break;
  }
  return HKEY_LOCAL_MACHINE;
}

// Applies or removes the entries below one key, stopping at the first
// registry failure, which it describes in *failure.
class ScriptRun {
 public:
  ScriptRun(RegistryTransaction& change, HKEY root) : m_change(change), m_root(root) {}

  LSTATUS registerBody(const std::vector<RegistrarNode>& children, const std::string& path) {
    for (const RegistrarNode& node : children) {
      const LSTATUS status = registerNode(node, path);
      if (status != ERROR_SUCCESS) {
        return status;
      }
    }
    return ERROR_SUCCESS;
  }

  LSTATUS unregisterBody(const std::vector<RegistrarNode>& children, const std::string& path) {
    for (const RegistrarNode& node : children) {
      const LSTATUS status = unregisterNode(node, path);
      if (status != ERROR_SUCCESS) {
        return status;
      }
    }
    return ERROR_SUCCESS;
  }

  const std::string& failure() const { return m_failure; }

 private:
  LSTATUS failed(LSTATUS status, const RegistrarNode& node, const std::string& what) {
    m_failure = "line " + std::to_string(node.line) + ": " + what + " failed with status " + std::to_string(status);
    return status;
  }

  LSTATUS registerNode(const RegistrarNode& node, const std::string& parent) {
    if (node.isValue) {
      const LSTATUS status = m_change.setValue(m_root, parent, node.name, node.value->type, node.value->bytes);
      return status == ERROR_SUCCESS ? status : failed(status, node, "writing value '" + node.name + "'");
    }
    const std::string path = registry_child_path(parent, node.name);
    if (node.mark == RegistrarMark::kDelete || node.mark == RegistrarMark::kForceRemove) {
      const LSTATUS status = m_change.deleteTree(m_root, path);
      if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
        return failed(status, node, "deleting key '" + path + "'");
      }
      if (node.mark == RegistrarMark::kDelete) {
        return ERROR_SUCCESS;
      }
    }
    LSTATUS status = m_change.createKey(m_root, path, nullptr);
    if (status != ERROR_SUCCESS) {
      return failed(status, node, "creating key '" + path + "'");
    }
    if (node.value) {
      status = m_change.setValue(m_root, path, "", node.value->type, node.value->bytes);
      if (status != ERROR_SUCCESS) {
        return failed(status, node, "writing the default value of '" + path + "'");
      }
    }
    return registerBody(node.children, path);
  }

  LSTATUS unregisterNode(const RegistrarNode& node, const std::string& parent) {
    if (node.isValue) {
      const LSTATUS status = m_change.deleteValue(m_root, parent, node.name);
      if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
        return failed(status, node, "deleting value '" + node.name + "'");
      }
      return ERROR_SUCCESS;
    }
    const std::string path = registry_child_path(parent, node.name);
    switch (node.mark) {
      case RegistrarMark::kDelete:
        return ERROR_SUCCESS;
      case RegistrarMark::kForceRemove: {
        const LSTATUS status = m_change.deleteTree(m_root, path);
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
          return failed(status, node, "deleting key '" + path + "'");
        }
        return ERROR_SUCCESS;
      }
      case RegistrarMark::kNoRemove:
        if (!standin::internal::registry_key_exists(m_root, path, nullptr)) {
          return ERROR_SUCCESS;
        }
        return unregisterBody(node.children, path);
      case RegistrarMark::kNone:
        break;
    }
    if (!standin::internal::registry_key_exists(m_root, path, nullptr)) {
      return ERROR_SUCCESS;
    }
    LSTATUS status = unregisterBody(node.children, path);
    if (status != ERROR_SUCCESS) {
      return status;
    }
    if (node.value) {
      status = m_change.deleteValue(m_root, path, "");
      if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
        return failed(status, node, "deleting the default value of '" + path + "'");
      }
    }
    bool empty = false;
    if (standin::internal::registry_key_exists(m_root, path, &empty) && empty) {
      status = m_change.deleteTree(m_root, path);
      if (status != ERROR_SUCCESS) {
        return failed(status, node, "deleting key '" + path + "'");
      }
    }
    return ERROR_SUCCESS;
  }

  RegistryTransaction& m_change;
  HKEY m_root;
  std::string m_failure;
};

standin::RegistrarOutcome run_script(std::string_view script, standin::RegistrarMode mode,
                                     const standin::internal::RegistrarReplacements& replacements) {
  standin::RegistrarOutcome outcome;
  standin::internal::RegistrarScript tree;
  standin::internal::RegistrarSyntaxError syntax;
  if (!standin::internal::parse_registrar_script(script, replacements, &tree, &syntax)) {
    outcome.result = DISP_E_EXCEPTION;
    outcome.message = syntax.message;
    return outcome;
  }
  RegistryTransaction change;
  for (const standin::internal::RegistrarRoot& root : tree.roots) {
    ScriptRun run(change, root_handle(root.kind));
    const LSTATUS status = mode == standin::RegistrarMode::kRegister ? run.registerBody(root.children, "")
                                                                      : run.unregisterBody(root.children, "");
    if (status != ERROR_SUCCESS) {
      outcome.result = HRESULT_FROM_WIN32(static_cast<unsigned long>(status));
      outcome.message = run.failure();
      return outcome;  // `change` undoes every step on its way out
    }
  }
  std::move(change).Commit();
  return outcome;
}

HRESULT finish(const standin::RegistrarOutcome& outcome) {
  last_error_text() = outcome.message;
  return outcome.result;
}

// The script text of a resource: its bytes up to the end of the resource.
HRESULT resource_script(HMODULE module, LPCSTR name, LPCSTR type, std::string* script) {
  HRSRC found = FindResourceA(module, name, type);
  if (!found) {
    const DWORD error = GetLastError();
    return HRESULT_FROM_WIN32(error ? error : ERROR_RESOURCE_NAME_NOT_FOUND);
  }
  const void* data = LockResource(LoadResource(module, found));
  const DWORD size = SizeofResource(module, found);
  if (!data && size) {
    return HRESULT_FROM_WIN32(GetLastError());
  }
  script->assign(static_cast<const char*>(data), size);
  return S_OK;
}

}  // namespace

namespace standin {

RegistrarOutcome RunRegistrarScript(std::string_view script, RegistrarMode mode,
                                    const std::map<std::string, std::string>& replacements) {
  RegistrarOutcome outcome;
  outcome.result = internal::com_guarded([&] {
    internal::RegistrarReplacements keyed;
    for (const auto& [name, value] : replacements) {
      keyed[internal::registrar_replacement_key(name)] = value;
    }
    outcome = run_script(script, mode, keyed);
    return outcome.result;
  });
  last_error_text() = outcome.message;
  return outcome;
}

std::string LastRegistrarError() { return last_error_text(); }

}  // namespace standin

STDAPI UpdateRegistryFromResource(HINSTANCE module, UINT resourceId, BOOL doRegister,
                                  const _ATL_REGMAP_ENTRY* replacements) {
  return standin::internal::com_guarded([&]() -> HRESULT {
    last_error_text().clear();
    standin::internal::RegistrarReplacements keyed;
    for (const _ATL_REGMAP_ENTRY* entry = replacements; entry && entry->szKey; ++entry) {
      if (!*entry->szKey || !entry->szData) {
        return E_INVALIDARG;
      }
      keyed[standin::internal::registrar_replacement_key(standin::internal::utf16_to_ansi(entry->szKey))] =
          standin::internal::utf16_to_ansi(entry->szData);
    }
    std::string script;
    const HRESULT found = resource_script(module, MAKEINTRESOURCEA(resourceId), "REGISTRY", &script);
    if (FAILED(found)) {
      return found;
    }
    return finish(run_script(script, doRegister ? standin::RegistrarMode::kRegister : standin::RegistrarMode::kUnregister,
                             keyed));
  });
}

HRESULT CRegObject::AddReplacement(LPCOLESTR key, LPCOLESTR item) {
  return standin::internal::com_guarded([&]() -> HRESULT {
    if (!key || !*key || !item) {
      return E_INVALIDARG;
    }
    m_replacements[standin::internal::registrar_replacement_key(standin::internal::utf16_to_ansi(key))] =
        standin::internal::utf16_to_ansi(item);
    return S_OK;
  });
}

HRESULT CRegObject::ClearReplacements() {
  m_replacements.clear();
  return S_OK;
}

HRESULT CRegObject::runResource(LPCOLESTR resourceFile, LPCSTR name, LPCOLESTR type, bool doRegister) {
  return standin::internal::com_guarded([&]() -> HRESULT {
    last_error_text().clear();
    if (!resourceFile) {
      return E_INVALIDARG;
    }
    const std::string path = standin::internal::utf16_to_ansi(resourceFile);
    const std::string typeName = type ? standin::internal::utf16_to_ansi(type) : std::string("REGISTRY");
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
      return HRESULT_FROM_WIN32(GetLastError());
    }
    std::string script;
    HRESULT result = resource_script(module, name, typeName.c_str(), &script);
    FreeLibrary(module);
    if (FAILED(result)) {
      return result;
    }
    return finish(run_script(script, doRegister ? standin::RegistrarMode::kRegister : standin::RegistrarMode::kUnregister,
                             m_replacements));
  });
}

HRESULT CRegObject::ResourceRegister(LPCOLESTR resourceFile, UINT id, LPCOLESTR type) {
  return runResource(resourceFile, MAKEINTRESOURCEA(id), type, true);
}

HRESULT CRegObject::ResourceUnregister(LPCOLESTR resourceFile, UINT id, LPCOLESTR type) {
  return runResource(resourceFile, MAKEINTRESOURCEA(id), type, false);
}

HRESULT CRegObject::ResourceRegisterSz(LPCOLESTR resourceFile, LPCOLESTR name, LPCOLESTR type) {
  if (!name) {
    return E_INVALIDARG;
  }
  return runResource(resourceFile, standin::internal::utf16_to_ansi(name).c_str(), type, true);
}

HRESULT CRegObject::ResourceUnregisterSz(LPCOLESTR resourceFile, LPCOLESTR name, LPCOLESTR type) {
  if (!name) {
    return E_INVALIDARG;
  }
  return runResource(resourceFile, standin::internal::utf16_to_ansi(name).c_str(), type, false);
}

HRESULT CRegObject::StringRegister(LPCOLESTR script) {
  return standin::internal::com_guarded([&]() -> HRESULT {
    if (!script) {
      return E_INVALIDARG;
    }
    return finish(run_script(standin::internal::utf16_to_ansi(script), standin::RegistrarMode::kRegister,
                             m_replacements));
  });
}

HRESULT CRegObject::StringUnregister(LPCOLESTR script) {
  return standin::internal::com_guarded([&]() -> HRESULT {
    if (!script) {
      return E_INVALIDARG;
    }
    return finish(run_script(standin::internal::utf16_to_ansi(script), standin::RegistrarMode::kUnregister,
                             m_replacements));
  });
}
