// CoApplication: the settings of the application object through automation.
#include "automation/co_application.h"

#include "automation/co_scope_window.h"
#include "automation/com_server.h"
#include "automation/font_object.h"
#include "core/vistamere_app.h"
#include "hover/scope_popup.h"

namespace vistamere {

namespace {

// Only VARIANT_TRUE is true: 1 and every other non-zero value count as
// false, as clients of the real object have always found.
bool IsTrue(VARIANT_BOOL value) { return value == VARIANT_TRUE; }
VARIANT_BOOL AsVariantBool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

}  // namespace

CoApplication::CoApplication() : m_app(&App()) { m_app->AddListener(&m_listener); }

CoApplication::~CoApplication() {
  if (m_app != nullptr) m_app->RemoveListener(&m_listener);
}

void CoApplication::AppListener::SourceDestroyed(ListenerSource* source) {
  if (source == static_cast<ListenerSource*>(m_owner.m_app)) m_owner.m_app = nullptr;
  (void)m_owner.m_events.Fire(kDispDestroyed, nullptr);
}

HRESULT CoApplication::QueryInterface(REFIID iid, void** object) noexcept {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDispatch) || IsEqualGUID(iid, IID_IApplication))
    *object = static_cast<IApplication*>(this);
  else if (IsEqualGUID(iid, IID_IConnectionPointContainer))
    *object = static_cast<IConnectionPointContainer*>(this);
  else if (IsEqualGUID(iid, IID_ISupportErrorInfo))
    *object = static_cast<ISupportErrorInfo*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG CoApplication::AddRef() noexcept {
  LockModule();
  return static_cast<ULONG>(++m_references);
}

ULONG CoApplication::Release() noexcept {
  const long left = --m_references;
  UnlockModule();
  return static_cast<ULONG>(left);
}

HRESULT CoApplication::get_Enabled(VARIANT_BOOL* pVal) noexcept {
  if (pVal == nullptr) return E_POINTER;
  *pVal = AsVariantBool(m_app != nullptr && m_app->Enabled());
  return S_OK;
}

HRESULT CoApplication::put_Enabled(VARIANT_BOOL newVal) noexcept {
  if (m_app == nullptr) return E_FAIL;
  try {
    (void)m_app->SetEnabled(IsTrue(newVal));
  } catch (...) {
    return E_UNEXPECTED;
  }
  return S_OK;
}

HRESULT CoApplication::get_TimerInterval(LONG* pVal) noexcept {
  if (pVal == nullptr) return E_POINTER;
  *pVal = 0;
  if (m_app == nullptr) return E_FAIL;
  *pVal = m_app->TimerInterval();
  return S_OK;
}

HRESULT CoApplication::put_TimerInterval(LONG newVal) noexcept {
  if (m_app == nullptr) return E_FAIL;
  try {
    // Any value, zero and negative ones included, is stored as it is.
    (void)m_app->SetTimerInterval(newVal);
  } catch (...) {
    return E_UNEXPECTED;
  }
  return S_OK;
}

HRESULT CoApplication::get_DefaultScopeFont(IFontDisp** pVal) noexcept {
  if (pVal == nullptr) return E_POINTER;
  *pVal = nullptr;
  if (m_app == nullptr) return E_FAIL;
  try {
    LOGFONTA font{};
    m_app->LoadFont(font);
    // Reading the stored font makes no popup (see get_ScopeWindow): without
    // one the desktop's resolution serves.
    const ScopePopup* popup = m_app->ExistingPopup();
    return MakeFontObject(font, pVal, popup != nullptr ? popup->Window() : nullptr);
  } catch (...) {
    return E_UNEXPECTED;
  }
}

HRESULT CoApplication::put_DefaultScopeFont(IFontDisp* newVal) noexcept {
  if (m_app == nullptr) return E_FAIL;
  // Saving applies the font to the popup, which only the started module
  // has (see get_ScopeWindow).
  if (m_app->ExistingPopup() == nullptr) return E_FAIL;
  try {
    // What the font object does not carry keeps the stored record's values.
    LOGFONTA font{};
    m_app->LoadFont(font);
    const HRESULT read = ReadFontObject(newVal, font, m_app->Popup()->Window());
    if (FAILED(read)) return read;
    m_app->SaveFont(font);
  } catch (...) {
    return E_UNEXPECTED;
  }
  return S_OK;
}

HRESULT CoApplication::get_DefaultNested(VARIANT_BOOL* pVal) noexcept {
  if (pVal == nullptr) return E_POINTER;
  *pVal = VARIANT_FALSE;
  if (m_app == nullptr) return E_FAIL;
  *pVal = AsVariantBool(m_app->DefaultShowNested());
  return S_OK;
}

HRESULT CoApplication::put_DefaultNested(VARIANT_BOOL newVal) noexcept {
  if (m_app == nullptr) return E_FAIL;
  try {
    (void)m_app->SetDefaultShowNested(IsTrue(newVal));
  } catch (...) {
    return E_UNEXPECTED;
  }
  return S_OK;
}

HRESULT CoApplication::get_PreservePreviousSet(VARIANT_BOOL* pVal) noexcept {
  if (pVal == nullptr) return E_POINTER;
  *pVal = VARIANT_FALSE;
  if (m_app == nullptr) return E_FAIL;
  *pVal = AsVariantBool(!m_app->Invasive());
  return S_OK;
}

HRESULT CoApplication::put_PreservePreviousSet(VARIANT_BOOL newVal) noexcept {
  if (m_app == nullptr) return E_FAIL;
  try {
    (void)m_app->SetInvasive(!IsTrue(newVal));
  } catch (...) {
    return E_UNEXPECTED;
  }
  return S_OK;
}

HRESULT CoApplication::get_ButtonVisible(VARIANT_BOOL* pVal) noexcept {
  if (pVal == nullptr) return E_POINTER;
  *pVal = VARIANT_FALSE;
  if (m_app == nullptr) return E_FAIL;
  *pVal = AsVariantBool(m_app->ShowButton());
  return S_OK;
}

HRESULT CoApplication::put_ButtonVisible(VARIANT_BOOL newVal) noexcept {
  if (m_app == nullptr) return E_FAIL;
  try {
    (void)m_app->SetShowButton(IsTrue(newVal));
  } catch (...) {
    return E_UNEXPECTED;
  }
  return S_OK;
}

HRESULT CoApplication::get_LoadAtStartup(VARIANT_BOOL* pVal) noexcept {
  if (pVal == nullptr) return E_POINTER;
  *pVal = VARIANT_FALSE;
  if (m_app == nullptr) return E_FAIL;
  *pVal = AsVariantBool(m_app->AutoLoad());
  return S_OK;
}

HRESULT CoApplication::put_LoadAtStartup(VARIANT_BOOL newVal) noexcept {
  if (m_app == nullptr) return E_FAIL;
  try {
    (void)m_app->SetAutoLoad(IsTrue(newVal));
  } catch (...) {
    return E_UNEXPECTED;
  }
  return S_OK;
}

HRESULT CoApplication::get_ScopeWindow(IScopeWindow** pVal) noexcept {
  if (pVal == nullptr) return E_POINTER;
  *pVal = nullptr;
  if (m_app == nullptr) return E_FAIL;
  // Only the started module has a popup. One made before its start or after
  // its unload message would outlive the module's teardown of its windows
  // and be destroyed in its static destruction, after the popup's window
  // procedure has lost its table.
  if (m_app->ExistingPopup() == nullptr) return E_FAIL;
  return CoScopeWindow::Create(*m_app, pVal);
}

HRESULT CoApplication::EnumConnectionPoints(IEnumConnectionPoints** points) noexcept {
  IConnectionPoint* const own[] = {&m_events};
  return standin::EnumConnectionPointsOf(own, points);
}

HRESULT CoApplication::FindConnectionPoint(REFIID iid, IConnectionPoint** point) noexcept {
  IConnectionPoint* const own[] = {&m_events};
  return standin::FindConnectionPointIn(own, iid, point);
}

HRESULT CoApplication::InterfaceSupportsErrorInfo(REFIID iid) noexcept {
  return IsEqualGUID(iid, IID_IApplication) ? S_OK : S_FALSE;
}

}  // namespace vistamere
