// Owners of what the host hands to the module: heap strings (freed with
// acutDelString), result-buffer chains (acutRelRb), selection sets
// (acedSSFree) and opened database objects (closed on scope exit).
//
//   HostString layer(entity->layer());
//   std::string shown = ShortenName(View(layer));
//   OpenedObject<AcDbLayerTableRecord> record;
//   if (acdbOpenObject(record.Receive(), entity->layerId(), AcDb::kForRead) == Acad::eOk)
//     color = record->color();                    // closed when record goes
#pragma once

#include <memory>
#include <string_view>

#include "host/host.h"

namespace vistamere {

struct HostStringDeleter {
  void operator()(ACHAR* text) const { acutDelString(text); }
};
// A string the host allocated for the caller.
using HostString = std::unique_ptr<ACHAR, HostStringDeleter>;

// The text of a host string; "" for none.
inline std::string_view View(const HostString& text) {
  return text == nullptr ? std::string_view() : std::string_view(text.get());
}

struct ResbufChainDeleter {
  void operator()(resbuf* chain) const { acutRelRb(chain); }
};
// A result-buffer chain the caller releases.
using ResbufChain = std::unique_ptr<resbuf, ResbufChainDeleter>;

// A selection set the caller frees. Receive() gives the out-parameter of a
// selection call; Keep() records that the call filled it.
//
//   SelectionSet picked;
//   if (acedSSGet(nullptr, point, nullptr, nullptr, picked.Receive()) == RTNORM) picked.Keep();
class SelectionSet {
 public:
  SelectionSet() = default;
  ~SelectionSet() { Free(); }
  SelectionSet(const SelectionSet&) = delete;
  SelectionSet& operator=(const SelectionSet&) = delete;

  // The name to fill; a set still held is freed first.
  ads_namep Receive() {
    Free();
    return m_name;
  }
  void Keep() { m_held = true; }
  bool IsHeld() const { return m_held; }
  const std::intptr_t* Name() const { return m_name; }
  // Frees the set now (before the owner goes).
  void Free() {
    if (m_held) acedSSFree(m_name);
    m_held = false;
    m_name[0] = m_name[1] = 0;
  }

 private:
  ads_name m_name = {0, 0};
  bool m_held = false;
};

// An object opened through its id, closed when the owner goes. Receive()
// gives the out-parameter of an open call; the owner closes whatever it
// already held first.
template <class T>
class OpenedObject {
 public:
  OpenedObject() = default;
  ~OpenedObject() { Reset(); }
  OpenedObject(const OpenedObject&) = delete;
  OpenedObject& operator=(const OpenedObject&) = delete;

  T*& Receive() {
    Reset();
    return m_object;
  }
  // Closes the object now (before the owner goes).
  void Reset() {
    if (m_object != nullptr) m_object->close();
    m_object = nullptr;
  }
  T* get() const { return m_object; }
  T* operator->() const { return m_object; }
  explicit operator bool() const { return m_object != nullptr; }

 private:
  T* m_object = nullptr;
};

}  // namespace vistamere
