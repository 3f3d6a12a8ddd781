// AcRxDictionary, the system registry and the service dictionary.
//
//   AcRxDictionary* classes = acrxClassDictionary;
//   AcRxClass* line = AcRxClass::cast(classes->at("AcDbLine"));
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cad/rx/rx_object.h"

class AcRxDictionaryIterator;

class AcRxDictionary : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcRxDictionary);

  // A dictionary keyed by text; ignoreCase compares keys without regard to
  // ASCII case. deleteObjects makes the dictionary own its entries.
  explicit AcRxDictionary(bool ignoreCase = false, bool deleteObjects = false);
  ~AcRxDictionary() override;

  AcRxObject* at(const ACHAR* key) const;
  // Stores obj under key and returns the object it replaces (now the
  // caller's), or nullptr.
  AcRxObject* atPut(const ACHAR* key, AcRxObject* obj);
  // Removes the entry and returns its object (now the caller's), or nullptr.
  AcRxObject* remove(const ACHAR* key);
  bool resetKey(const ACHAR* oldKey, const ACHAR* newKey);
  bool has(const ACHAR* key) const;
  std::uint32_t numEntries() const { return static_cast<std::uint32_t>(m_entries.size()); }
  bool isCaseSensitive() const { return !m_ignoreCase; }
  bool deletesObjects() const { return m_deleteObjects; }
  // An iterator over a snapshot of the keys in sorted order; entries removed
  // while it runs are skipped. The caller deletes it.
  AcRxDictionaryIterator* newIterator(AcRx::DictIterType type = AcRx::kDictSorted) const;

 private:
  struct KeyLess {
    bool ignoreCase;
    bool operator()(const std::string& a, const std::string& b) const;
  };
  bool m_ignoreCase;
  bool m_deleteObjects;
  std::map<std::string, AcRxObject*, KeyLess> m_entries;
  friend class AcRxDictionaryIterator;
};

class AcRxDictionaryIterator : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcRxDictionaryIterator);

  bool done() const;
  bool next();
  AcRxObject* object() const;
  const ACHAR* key() const;

 private:
  friend class AcRxDictionary;
  AcRxDictionaryIterator(const AcRxDictionary* dictionary, std::vector<std::string> keys);
  void skipRemoved();
  const AcRxDictionary* m_dictionary;
  std::vector<std::string> m_keys;
  std::size_t m_index = 0;
};

// A registered service (acrxRegisterService). Its presence in the service
// dictionary is what other modules test.
class AcRxService : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcRxService);
  AcRxService() = default;
};

#define ACRX_CLASS_DICTIONARY ACRX_T("ClassDictionary")
#define ACRX_SERVICE_DICTIONARY ACRX_T("ServiceDictionary")
#define ACRX_DYNAMIC_LINKER ACRX_T("DynamicLinker")

// The system registry: "ClassDictionary", "DynamicLinker" and
// "ServiceDictionary". It lives as long as the process.
AcRxDictionary* acrxSysRegistry();

#define acrxClassDictionary AcRxDictionary::cast(acrxSysRegistry()->at(ACRX_CLASS_DICTIONARY))
#define acrxServiceDictionary AcRxDictionary::cast(acrxSysRegistry()->at(ACRX_SERVICE_DICTIONARY))

// Registers a service under name (once) and returns its object.
AcRxObject* acrxRegisterService(const ACHAR* serviceName);
bool acrxServiceIsRegistered(const ACHAR* serviceName);
