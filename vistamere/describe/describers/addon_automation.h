// Reading the add-ons' objects through their automation interfaces: the
// interface of an open entity, property calls by vtable position, and the
// failure that ends a describer's own lines.
//
//   AddOnInterface wall = QueryEntityInterface(entity, kIidAecWall);
//   if (!wall) return;
//   try {
//     text.AppendDistance(text.Body, Text(kTextWidth), wall.Real(66), -1);
//   } catch (const ComFailure&) {
//     // The lines not yet written are skipped.
//   }
//
// The add-ons are not linked: their interfaces are reached by identifier
// and called by position, each slot with the out-parameter type the
// add-on's type library gives.
#pragma once

#include <string>

#include "host/automation_platform.h"

namespace vistamere {

// A negative HRESULT of a property call, with the interface it came from.
struct ComFailure {
  HRESULT result;
  const IID* iid;
};

// One counted interface pointer of an add-on object, released (through
// its slot 2) when the owner goes.
class AddOnInterface {
 public:
  AddOnInterface() = default;
  AddOnInterface(IUnknown* pointer, const IID& iid) : m_pointer(pointer), m_iid(&iid) {}
  AddOnInterface(AddOnInterface&& other) noexcept;
  AddOnInterface& operator=(AddOnInterface&& other) noexcept;
  AddOnInterface(const AddOnInterface&) = delete;
  AddOnInterface& operator=(const AddOnInterface&) = delete;
  ~AddOnInterface();

  explicit operator bool() const { return m_pointer != nullptr; }
  IUnknown* get() const { return m_pointer; }

  // The object's interface iid (slot 0); an empty owner when it has none.
  AddOnInterface Query(const IID& iid) const;
  // Property calls: the out-parameter at position. Failure: ComFailure.
  double Real(int position) const;
  LONG Integer(int position) const;
  bool Flag(int position) const;
  // A BSTR converted to the ANSI code page.
  std::string Text(int position) const;
  // An object (IDispatch**), queried for iid.
  AddOnInterface Object(int position, const IID& iid) const;
  // An object for a number (position takes a LONG and an IDispatch**).
  AddOnInterface ObjectFor(int position, LONG number, const IID& iid) const;
  // An object for a text argument (a BSTR and an IDispatch**).
  AddOnInterface ObjectFor(int position, const char* argument, const IID& iid) const;

 private:
  void Check(HRESULT result) const;
  void Reset();

  IUnknown* m_pointer = nullptr;
  const IID* m_iid = nullptr;
};

// The add-on interface iid of the open entity: its automation object from
// the host (with the host application's automation object), queried for
// iid, the automation object itself released. Empty when there is no
// automation object or it lacks the interface.
AddOnInterface QueryEntityInterface(AcDbEntity* entity, const IID& iid);

}  // namespace vistamere
