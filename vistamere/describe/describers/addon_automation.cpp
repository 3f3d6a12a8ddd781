// Raw vtable calls into the add-ons' automation objects.
#include "describe/describers/addon_automation.h"

#include <utility>

#include "host/optional_classes.h"

namespace vistamere {

namespace {

// The function at position of the object's table, called with the object
// first, as a member function is.
template <typename... Args>
VISTAMERE_OPTIONAL_CLASS_ACCESS HRESULT CallSlot(IUnknown* object, int position, Args... args) {
  using Slot = HRESULT (*)(IUnknown*, Args...);
  void** table = *reinterpret_cast<void***>(object);
  return reinterpret_cast<Slot>(table[position])(object, args...);
}

VISTAMERE_OPTIONAL_CLASS_ACCESS void ReleaseThrough(IUnknown* object) {
  using ReleaseSlot = ULONG (*)(IUnknown*);
  void** table = *reinterpret_cast<void***>(object);
  reinterpret_cast<ReleaseSlot>(table[2])(object);
}

AddOnInterface QueryThrough(IUnknown* object, const IID& iid) {
  void* found = nullptr;
  if (object == nullptr || FAILED(CallSlot(object, 0, &iid, &found)) || found == nullptr) return {};
  return AddOnInterface(static_cast<IUnknown*>(found), iid);
}

// A BSTR released on scope exit.
class OwnedBstr {
 public:
  OwnedBstr() = default;
  OwnedBstr(const OwnedBstr&) = delete;
  OwnedBstr& operator=(const OwnedBstr&) = delete;
  ~OwnedBstr() { SysFreeString(m_bstr); }
  BSTR* put() { return &m_bstr; }
  BSTR get() const { return m_bstr; }

 private:
  BSTR m_bstr = nullptr;
};

std::string ToAnsi(BSTR text) {
  const int length = static_cast<int>(SysStringLen(text));
  if (text == nullptr || length == 0) return {};
  const int needed = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string result(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, length, result.data(), needed, nullptr, nullptr);
  return result;
}

BSTR FromAnsi(const char* text) {
  const int needed = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (needed <= 0) return nullptr;
  std::u16string wide(static_cast<std::size_t>(needed), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), needed);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(needed - 1));
}

}  // namespace

AddOnInterface::AddOnInterface(AddOnInterface&& other) noexcept
    : m_pointer(std::exchange(other.m_pointer, nullptr)), m_iid(other.m_iid) {}

AddOnInterface& AddOnInterface::operator=(AddOnInterface&& other) noexcept {
  if (this != &other) {
    Reset();
    m_pointer = std::exchange(other.m_pointer, nullptr);
    m_iid = other.m_iid;
  }
  return *this;
}

AddOnInterface::~AddOnInterface() { Reset(); }

void AddOnInterface::Reset() {
  if (m_pointer != nullptr) ReleaseThrough(std::exchange(m_pointer, nullptr));
}

void AddOnInterface::Check(HRESULT result) const {
  if (FAILED(result)) throw ComFailure{result, m_iid};
}

AddOnInterface AddOnInterface::Query(const IID& iid) const { return QueryThrough(m_pointer, iid); }

double AddOnInterface::Real(int position) const {
  double value = 0.0;
  Check(CallSlot(m_pointer, position, &value));
  return value;
}

LONG AddOnInterface::Integer(int position) const {
  LONG value = 0;
  Check(CallSlot(m_pointer, position, &value));
  return value;
}

bool AddOnInterface::Flag(int position) const {
  VARIANT_BOOL value = VARIANT_FALSE;
  Check(CallSlot(m_pointer, position, &value));
  return value != VARIANT_FALSE;
}

std::string AddOnInterface::Text(int position) const {
  OwnedBstr value;
  Check(CallSlot(m_pointer, position, value.put()));
  return ToAnsi(value.get());
}

AddOnInterface AddOnInterface::Object(int position, const IID& iid) const {
  IDispatch* object = nullptr;
  Check(CallSlot(m_pointer, position, &object));
  AddOnInterface held(object, IID_IDispatch);
  AddOnInterface queried = held.Query(iid);
  if (!queried) throw ComFailure{E_NOINTERFACE, &iid};
  return queried;
}

AddOnInterface AddOnInterface::ObjectFor(int position, LONG number, const IID& iid) const {
  IDispatch* object = nullptr;
  Check(CallSlot(m_pointer, position, number, &object));
  AddOnInterface held(object, IID_IDispatch);
  AddOnInterface queried = held.Query(iid);
  if (!queried) throw ComFailure{E_NOINTERFACE, &iid};
  return queried;
}

AddOnInterface AddOnInterface::ObjectFor(int position, const char* argument, const IID& iid) const {
  OwnedBstr text;
  *text.put() = FromAnsi(argument);
  if (text.get() == nullptr) throw ComFailure{E_OUTOFMEMORY, m_iid};
  IDispatch* object = nullptr;
  Check(CallSlot(m_pointer, position, text.get(), &object));
  AddOnInterface held(object, IID_IDispatch);
  AddOnInterface queried = held.Query(iid);
  if (!queried) throw ComFailure{E_NOINTERFACE, &iid};
  return queried;
}

AddOnInterface QueryEntityInterface(AcDbEntity* entity, const IID& iid) {
  IUnknown* unknown = nullptr;
  // The application's automation object is taken without a reference.
  if (FAILED(AcAxGetIUnknownOfObject(&unknown, entity, acedGetIDispatch(false))) || unknown == nullptr) return {};
  AddOnInterface automation(unknown, IID_IUnknown);
  return automation.Query(iid);
}

}  // namespace vistamere
