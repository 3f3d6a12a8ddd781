// CoExtender: an extender's binding to a host class and the AddScopeText
// event that its handler fires while an object of that class is described.
#include "automation/co_extender.h"

#include <string>

#include "automation/ansi_text.h"
#include "automation/com_server.h"
#include "automation/extender_list.h"
#include "core/vistamere_app.h"
#include "describe/scope_text.h"

namespace vistamere {

namespace {

// The host's automation object of the entity as IDispatch, or null when the
// host has none for it. The application's object is borrowed, not retained.
standin::ComPtr<IDispatch> EntityAutomationObject(AcDbEntity* object) {
  standin::ComPtr<IUnknown> unknown;
  if (FAILED(AcAxGetIUnknownOfObject(unknown.put(), object, acedGetIDispatch(false))) || !unknown) return {};
  standin::ComPtr<IDispatch> dispatch;
  if (FAILED(unknown.As(IID_IDispatch, dispatch))) return {};
  return dispatch;
}

// The lock of the document that holds an object, for the time a client's
// handler may open it; the host's hover handling holds its own already.
class ObjectDocumentLock {
 public:
  explicit ObjectDocumentLock(AcDbObjectId id) {
    m_manager = acDocManagerPtr();
    m_document = m_manager != nullptr ? m_manager->document(id.database()) : nullptr;
    m_status = m_document != nullptr ? m_manager->lockDocument(m_document, AcAp::kWrite, nullptr, nullptr, false)
                                     : Acad::eNoDatabase;
  }
  ~ObjectDocumentLock() {
    if (m_status == Acad::eOk) m_manager->unlockDocument(m_document);
  }
  ObjectDocumentLock(const ObjectDocumentLock&) = delete;
  ObjectDocumentLock& operator=(const ObjectDocumentLock&) = delete;
  Acad::ErrorStatus lockStatus() const { return m_status; }

 private:
  AcApDocManager* m_manager = nullptr;
  AcApDocument* m_document = nullptr;
  Acad::ErrorStatus m_status = Acad::eNoDatabase;
};

// The three sections as the BSTRs a client may free and replace; whatever
// they hold at the end is freed.
struct SectionStrings {
  BSTR prefix = nullptr;
  BSTR body = nullptr;
  BSTR suffix = nullptr;
  SectionStrings() = default;
  SectionStrings(const SectionStrings&) = delete;
  SectionStrings& operator=(const SectionStrings&) = delete;
  ~SectionStrings() {
    SysFreeString(prefix);
    SysFreeString(body);
    SysFreeString(suffix);
  }
};

std::string SectionOf(BSTR text) { return text == nullptr ? std::string() : ToAnsi({text, SysStringLen(text)}); }

}  // namespace

CoExtender::CoExtender(IUnknown* outer) : m_controlling(outer != nullptr ? outer : &m_inner) { LockModule(); }

CoExtender::~CoExtender() {
  m_dying = true;
  if (m_app != nullptr) {
    m_app->RemoveListener(&m_listener);
    if (ExtenderList* list = m_app->Extenders()) list->RemoveBinding(this);
  }
  UnlockModule();
}

HRESULT CoExtender::Create(IUnknown* outer, REFIID iid, void** result) noexcept {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  CoExtender* object = nullptr;
  try {
    object = new CoExtender(outer);
    // The inner unknown's first reference, given up below.
    object->m_references = 1;
    VistamereApp& app = App();
    app.AddListener(&object->m_listener);
    object->m_app = &app;
    // The still-null name: no binding, and the list exists from now on.
    if (ExtenderList* list = app.Extenders()) list->RemoveBinding(object);
  } catch (...) {
    if (object != nullptr) {
      if (object->m_app != nullptr) object->m_app->RemoveListener(&object->m_listener);
      object->m_app = nullptr;
      delete object;
    }
    return E_OUTOFMEMORY;
  }
  // An aggregating object may only ask for the inner unknown.
  const HRESULT hr = outer != nullptr ? object->m_inner.QueryInterface(iid, result)
                                      : object->QueryInterface(iid, result);
  // A refused interface destroys the new object: the application's list
  // lets go of it first.
  if (FAILED(hr) && object->m_app != nullptr) {
    object->m_app->RemoveListener(&object->m_listener);
    object->m_app = nullptr;
  }
  object->m_inner.Release();
  return hr;
}

HRESULT CoExtender::InnerUnknown::QueryInterface(REFIID iid, void** object) noexcept {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (IsEqualGUID(iid, IID_IUnknown))
    *object = static_cast<IUnknown*>(this);
  else if (IsEqualGUID(iid, IID_IDispatch) || IsEqualGUID(iid, IID_IExtender))
    *object = static_cast<IExtender*>(&m_owner);
  else if (IsEqualGUID(iid, IID_IConnectionPointContainer))
    *object = static_cast<IConnectionPointContainer*>(&m_owner);
  else
    return E_NOINTERFACE;
  static_cast<IUnknown*>(*object)->AddRef();
  return S_OK;
}

ULONG CoExtender::InnerUnknown::AddRef() noexcept { return static_cast<ULONG>(++m_owner.m_references); }

ULONG CoExtender::InnerUnknown::Release() noexcept {
  if (m_owner.m_dying) return 0;
  const long left = --m_owner.m_references;
  if (left == 0) delete &m_owner;
  return static_cast<ULONG>(left);
}

HRESULT CoExtender::QueryInterface(REFIID iid, void** object) noexcept {
  return m_controlling->QueryInterface(iid, object);
}

ULONG CoExtender::AddRef() noexcept { return m_controlling->AddRef(); }

ULONG CoExtender::Release() noexcept { return m_controlling->Release(); }

void CoExtender::AppListener::SourceDestroyed(ListenerSource* source) {
  if (source == static_cast<ListenerSource*>(m_owner.m_app)) m_owner.m_app = nullptr;
}

HRESULT CoExtender::get_ObjectClass(BSTR* pVal) noexcept {
  if (pVal == nullptr) return E_POINTER;
  *pVal = nullptr;
  if (m_objectClass.get() == nullptr) return E_OUTOFMEMORY;
  *pVal = SysAllocStringLen(m_objectClass.get(), m_objectClass.length());
  return *pVal != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT CoExtender::put_ObjectClass(BSTR newVal) noexcept {
  if (newVal != m_objectClass.get()) {
    BSTR copy = newVal != nullptr ? SysAllocStringLen(newVal, SysStringLen(newVal)) : nullptr;
    // A name that cannot be copied changes nothing: the old name and its
    // binding stay, rather than an unbinding reported as success.
    if (newVal != nullptr && copy == nullptr) return E_OUTOFMEMORY;
    m_objectClass.reset(copy);
  }
  if (m_app == nullptr) return E_FAIL;
  try {
    // Before Startup and after Shutdown no binding may be built: the
    // protocol class it needs may not exist.
    ExtenderList* list = m_app->Extenders();
    if (m_objectClass.length() == 0) {
      if (list != nullptr) list->RemoveBinding(this);
      return S_OK;
    }
    if (list == nullptr) return E_FAIL;
    return list->AddBinding(this, m_objectClass.view()) ? S_OK : E_FAIL;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT CoExtender::EnumConnectionPoints(IEnumConnectionPoints** points) noexcept {
  IConnectionPoint* const own[] = {&m_events};
  return standin::EnumConnectionPointsOf(own, points);
}

HRESULT CoExtender::FindConnectionPoint(REFIID iid, IConnectionPoint** point) noexcept {
  IConnectionPoint* const own[] = {&m_events};
  return standin::FindConnectionPointIn(own, iid, point);
}

void CoExtender::HandleScopeText(ScopeText& text, AcDbEntity* object) {
  // The description goes on whatever happens here: the extender's text is
  // left out, never the object's open state.
  try {
    const AcDbObjectId id = object->objectId();
    standin::ComPtr<IDispatch> entity = EntityAutomationObject(object);
    if (!entity) return;
    ObjectDocumentLock lock(id);
    if (lock.lockStatus() != Acad::eOk) return;

    // Closed so that the client can open it through its automation object;
    // open for read again, and redrawn, before the caller sees it.
    struct Reopen {
      AcDbObjectId id;
      ~Reopen() {
        AcDbEntity* reopened = nullptr;
        if (acdbOpenAcDbEntity(reopened, id, AcDb::kForRead, true) != Acad::eOk) return;
        // FIXME: AcDbEntity::draw, so that the host shows what a client
        // changed, once the platform's entities have it.
      }
    };
    object->close();
    Reopen reopen{id};

    SectionStrings sections;
    sections.prefix = standin::AllocBstr(ToWide(text.Prefix));
    sections.body = standin::AllocBstr(ToWide(text.Body));
    sections.suffix = standin::AllocBstr(ToWide(text.Suffix));
    if (sections.prefix == nullptr || sections.body == nullptr || sections.suffix == nullptr) return;

    // Last argument first, as automation passes them.
    VARIANTARG arguments[4];
    for (VARIANTARG& argument : arguments) VariantInit(&argument);
    arguments[0].vt = VT_BSTR | VT_BYREF;
    arguments[0].pbstrVal = &sections.suffix;
    arguments[1].vt = VT_BSTR | VT_BYREF;
    arguments[1].pbstrVal = &sections.body;
    arguments[2].vt = VT_BSTR | VT_BYREF;
    arguments[2].pbstrVal = &sections.prefix;
    arguments[3].vt = VT_DISPATCH;
    arguments[3].pdispVal = entity.get();
    DISPPARAMS params{arguments, nullptr, 4, 0};

    if (FAILED(m_events.Fire(kDispAddScopeText, &params))) return;
    std::string prefix = SectionOf(sections.prefix);
    std::string body = SectionOf(sections.body);
    std::string suffix = SectionOf(sections.suffix);
    text.Prefix = std::move(prefix);
    text.Body = std::move(body);
    text.Suffix = std::move(suffix);
  } catch (...) {
    // Out of memory in a conversion: the sections keep their old values.
  }
}

}  // namespace vistamere
