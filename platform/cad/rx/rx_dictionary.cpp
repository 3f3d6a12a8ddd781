// AcRxDictionary, its iterator, the system registry and services.
#include "cad/rx/rx_dictionary.h"

#include <cctype>

#include "cad/rx/dynamic_linker.h"
#include "cad/rx/internal/system_registry.h"
#include "cad/rx/rx_class.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcRxDictionary, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcRxDictionaryIterator, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcRxService, AcRxObject)

bool AcRxDictionary::KeyLess::operator()(const std::string& a, const std::string& b) const {
  if (!ignoreCase) return a < b;
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb;
  }
  return a.size() < b.size();
}

AcRxDictionary::AcRxDictionary(bool ignoreCase, bool deleteObjects)
    : m_ignoreCase(ignoreCase), m_deleteObjects(deleteObjects), m_entries(KeyLess{ignoreCase}) {}

AcRxDictionary::~AcRxDictionary() {
  if (!m_deleteObjects) return;
  for (auto& [key, object] : m_entries) delete object;
}

AcRxObject* AcRxDictionary::at(const ACHAR* key) const {
  if (key == nullptr) return nullptr;
  auto it = m_entries.find(key);
  return it == m_entries.end() ? nullptr : it->second;
}

AcRxObject* AcRxDictionary::atPut(const ACHAR* key, AcRxObject* obj) {
  if (key == nullptr) return nullptr;
  auto [it, inserted] = m_entries.try_emplace(key, obj);
  if (inserted) return nullptr;
  AcRxObject* replaced = it->second;
  it->second = obj;
  return replaced;
}

AcRxObject* AcRxDictionary::remove(const ACHAR* key) {
  if (key == nullptr) return nullptr;
  auto it = m_entries.find(key);
  if (it == m_entries.end()) return nullptr;
  AcRxObject* removed = it->second;
  m_entries.erase(it);
  return removed;
}

bool AcRxDictionary::resetKey(const ACHAR* oldKey, const ACHAR* newKey) {
  if (oldKey == nullptr || newKey == nullptr || has(newKey)) return false;
  auto it = m_entries.find(oldKey);
  if (it == m_entries.end()) return false;
  AcRxObject* object = it->second;
  m_entries.erase(it);
  m_entries.emplace(newKey, object);
  return true;
}

bool AcRxDictionary::has(const ACHAR* key) const {
  return key != nullptr && m_entries.find(key) != m_entries.end();
}

AcRxDictionaryIterator* AcRxDictionary::newIterator(AcRx::DictIterType) const {
  std::vector<std::string> keys;
  keys.reserve(m_entries.size());
  for (const auto& entry : m_entries) keys.push_back(entry.first);
  return new AcRxDictionaryIterator(this, std::move(keys));
}

AcRxDictionaryIterator::AcRxDictionaryIterator(const AcRxDictionary* dictionary,
                                               std::vector<std::string> keys)
    : m_dictionary(dictionary), m_keys(std::move(keys)) {
  skipRemoved();
}

void AcRxDictionaryIterator::skipRemoved() {
  while (m_index < m_keys.size() && !m_dictionary->has(m_keys[m_index].c_str())) ++m_index;
}

bool AcRxDictionaryIterator::done() const { return m_index >= m_keys.size(); }

bool AcRxDictionaryIterator::next() {
  if (done()) return false;
  ++m_index;
  skipRemoved();
  return !done();
}

AcRxObject* AcRxDictionaryIterator::object() const {
  return done() ? nullptr : m_dictionary->at(m_keys[m_index].c_str());
}

const ACHAR* AcRxDictionaryIterator::key() const {
  return done() ? nullptr : m_keys[m_index].c_str();
}

namespace standin::internal {

namespace {
SystemRegistry* s_registry = nullptr;

void register_runtime_classes() {
  AcRxObject::rxInit();
  AcRxClass::rxInit();
  AcRxClassReactor::rxInit();
  AcRxDictionary::rxInit();
  AcRxDictionaryIterator::rxInit();
  AcRxService::rxInit();
  AcRxDLinkerReactor::rxInit();
  AcRxDynamicLinker::rxInit();
}
}  // namespace

SystemRegistry& system_registry() {
  if (s_registry == nullptr) {
    // Built in two steps: the dictionaries first, so that registering the
    // run-time's own classes can already look classes up by name.
    s_registry = new SystemRegistry{new AcRxDictionary(), new AcRxDictionary(),
                                    new AcRxDictionary(), nullptr};
    s_registry->registry->atPut(ACRX_CLASS_DICTIONARY, s_registry->classes);
    s_registry->registry->atPut(ACRX_SERVICE_DICTIONARY, s_registry->services);
    register_runtime_classes();
    s_registry->linker = new AcRxDynamicLinker();
    s_registry->registry->atPut(ACRX_DYNAMIC_LINKER, s_registry->linker);
    s_registry->linker->addReactor(leftover_class_sweeper());
  }
  return *s_registry;
}

AcRxDictionary* class_dictionary() { return system_registry().classes; }

namespace {
// The run-time exists from the moment the platform is loaded, as the host's
// does before any module or drawing.
[[maybe_unused]] const bool s_runtimeReady = (system_registry(), true);
}  // namespace

}  // namespace standin::internal

AcRxDictionary* acrxSysRegistry() { return standin::internal::system_registry().registry; }

AcRxObject* acrxRegisterService(const ACHAR* serviceName) {
  if (serviceName == nullptr || *serviceName == '\0') return nullptr;
  AcRxDictionary* services = standin::internal::system_registry().services;
  if (AcRxObject* existing = services->at(serviceName)) return existing;
  auto* service = new AcRxService();
  services->atPut(serviceName, service);
  return service;
}

bool acrxServiceIsRegistered(const ACHAR* serviceName) {
  return standin::internal::system_registry().services->has(serviceName);
}
