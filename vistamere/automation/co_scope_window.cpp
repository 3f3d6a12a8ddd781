// CoScopeWindow: the popup through automation.
#include "automation/co_scope_window.h"

#include "automation/com_server.h"
#include "automation/font_object.h"
#include "core/vistamere_app.h"
#include "hover/scope_popup.h"

namespace vistamere {

CoScopeWindow::CoScopeWindow() { LockModule(); }

HRESULT CoScopeWindow::Create(VistamereApp& app, IScopeWindow** result) noexcept {
  *result = nullptr;
  CoScopeWindow* object = nullptr;
  try {
    object = new CoScopeWindow();
    ScopePopup* popup = app.Popup();
    // Each source is recorded once its list holds the object, so that an
    // abandoned object leaves exactly the lists it joined.
    app.AddListener(&object->m_appListener);
    object->m_app = &app;
    popup->AddListener(&object->m_popupListener);
    object->m_popup = popup;
  } catch (...) {
    if (object != nullptr) delete object;
    return E_OUTOFMEMORY;
  }
  *result = object;
  return S_OK;
}

CoScopeWindow::~CoScopeWindow() {
  m_dying = true;
  if (m_app != nullptr) m_app->RemoveListener(&m_appListener);
  if (m_popup != nullptr) m_popup->RemoveListener(&m_popupListener);
  UnlockModule();
}

void CoScopeWindow::AppDestroyed(ListenerSource* source) {
  if (source == static_cast<ListenerSource*>(m_app)) m_app = nullptr;
}

void CoScopeWindow::PopupDestroyed(ListenerSource* source) {
  if (source == static_cast<ListenerSource*>(m_popup)) m_popup = nullptr;
  // A sink that calls back finds the popup gone already.
  (void)m_events.Fire(kDispDestroyed, nullptr);
}

HRESULT CoScopeWindow::QueryInterface(REFIID iid, void** object) noexcept {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDispatch) || IsEqualGUID(iid, IID_IScopeWindow))
    *object = static_cast<IScopeWindow*>(this);
  else if (IsEqualGUID(iid, IID_IConnectionPointContainer))
    *object = static_cast<IConnectionPointContainer*>(this);
  else if (IsEqualGUID(iid, IID_ISupportErrorInfo))
    *object = static_cast<ISupportErrorInfo*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG CoScopeWindow::AddRef() noexcept { return static_cast<ULONG>(++m_references); }

ULONG CoScopeWindow::Release() noexcept {
  if (m_dying) return 0;
  const long left = --m_references;
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

HRESULT CoScopeWindow::get_Visible(VARIANT_BOOL* pVal) noexcept {
  if (pVal == nullptr) return E_POINTER;
  *pVal = m_popup != nullptr && m_popup->IsVisible() ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT CoScopeWindow::Engage(VARIANT engage) noexcept {
  if (m_popup == nullptr) return E_FAIL;
  bool show = false;
  switch (engage.vt) {
    case VT_BOOL:
      show = engage.boolVal == VARIANT_TRUE;
      break;
    case VT_EMPTY:
    case VT_ERROR:  // how an omitted optional argument arrives
      show = true;
      break;
    default:  // a boolean by reference too
      return E_INVALIDARG;
  }
  try {
    if (!show) {
      m_popup->ArmTimer(0);
      return S_OK;
    }
    // As Peek: described and shown at the cursor, also while a command runs.
    if (m_app != nullptr) (void)m_app->SetForced(true);
    m_popup->ShowAtCursor();
    if (m_app != nullptr) (void)m_app->SetForced(false);
  } catch (...) {
    if (m_app != nullptr) (void)m_app->SetForced(false);
    return E_UNEXPECTED;
  }
  return S_OK;
}

HRESULT CoScopeWindow::get_MainFont(IFontDisp** pVal) noexcept {
  if (pVal == nullptr) return E_POINTER;
  *pVal = nullptr;
  if (m_popup == nullptr) return E_FAIL;
  try {
    LOGFONTA font{};
    m_popup->GetPopupFont(font);
    return MakeFontObject(font, pVal, m_popup->Window());
  } catch (...) {
    return E_UNEXPECTED;
  }
}

HRESULT CoScopeWindow::put_MainFont(IFontDisp* newVal) noexcept {
  if (m_popup == nullptr) return E_FAIL;
  try {
    LOGFONTA font{};
    m_popup->GetPopupFont(font);
    const HRESULT read = ReadFontObject(newVal, font, m_popup->Window());
    if (FAILED(read)) return read;
    m_popup->SetPopupFont(font);
  } catch (...) {
    return E_UNEXPECTED;
  }
  return S_OK;
}

HRESULT CoScopeWindow::EnumConnectionPoints(IEnumConnectionPoints** points) noexcept {
  IConnectionPoint* const own[] = {&m_events};
  return standin::EnumConnectionPointsOf(own, points);
}

HRESULT CoScopeWindow::FindConnectionPoint(REFIID iid, IConnectionPoint** point) noexcept {
  IConnectionPoint* const own[] = {&m_events};
  return standin::FindConnectionPointIn(own, iid, point);
}

HRESULT CoScopeWindow::InterfaceSupportsErrorInfo(REFIID iid) noexcept {
  return IsEqualGUID(iid, IID_IScopeWindow) ? S_OK : S_FALSE;
}

}  // namespace vistamere
