// CoScopeWindow: an automation handle on the scope popup, made by
// IApplication::ScopeWindow, one new object per request.
//
// It listens to the application object and to the popup, and each of their
// listener lists holds a reference on it while the source lives. When the
// popup is destroyed it fires _IScopeWindowEvents::Destroyed; afterwards
// Engage and MainFont fail with E_FAIL and Visible answers false.
#pragma once

#include "automation/type_library.h"
#include "automation/vistamere_lib.h"
#include "core/listener_source.h"

namespace vistamere {

class ScopePopup;
class VistamereApp;

class CoScopeWindow final : public DualDispatch<IScopeWindow, IID_IScopeWindow>,
                            public IConnectionPointContainer,
                            public ISupportErrorInfo {
 public:
  // A new object listening to app and to its popup (created if there is
  // none), its one reference in *result. E_OUTOFMEMORY, with *result null,
  // when it cannot be built.
  static HRESULT Create(VistamereApp& app, IScopeWindow** result) noexcept;
  CoScopeWindow(const CoScopeWindow&) = delete;
  CoScopeWindow& operator=(const CoScopeWindow&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) noexcept override;
  ULONG STDMETHODCALLTYPE AddRef() noexcept override;
  ULONG STDMETHODCALLTYPE Release() noexcept override;

  HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL* pVal) noexcept override;
  // VARIANT_TRUE, nothing (VT_EMPTY) or an omitted argument (VT_ERROR)
  // shows the popup for the object under the cursor, as Peek does; any
  // other boolean hides it and stops the hover timer; any other type is
  // E_INVALIDARG.
  HRESULT STDMETHODCALLTYPE Engage(VARIANT Engage) noexcept override;
  HRESULT STDMETHODCALLTYPE get_MainFont(IFontDisp** pVal) noexcept override;
  // Applies the font to the popup; nothing is stored.
  HRESULT STDMETHODCALLTYPE put_MainFont(IFontDisp* newVal) noexcept override;

  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) noexcept override;
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) noexcept override;

  // S_OK for IScopeWindow, S_FALSE for any other interface.
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) noexcept override;

 private:
  CoScopeWindow();
  ~CoScopeWindow();

  class SourceListener final : public Listener {
   public:
    using Handler = void (CoScopeWindow::*)(ListenerSource*);
    SourceListener(CoScopeWindow& owner, Handler handler) : m_owner(owner), m_handler(handler) {}
    void Retain() override { m_owner.AddRef(); }
    void Release() override { m_owner.Release(); }
    void SourceDestroyed(ListenerSource* source) override { (m_owner.*m_handler)(source); }

   private:
    CoScopeWindow& m_owner;
    Handler m_handler;
  };

  void AppDestroyed(ListenerSource* source);
  void PopupDestroyed(ListenerSource* source);

  // Counted among the process's live COM objects, for leak checks.
  standin::LiveComObject m_live;
  standin::EventSource m_events{*this, DIID__IScopeWindowEvents};
  SourceListener m_appListener{*this, &CoScopeWindow::AppDestroyed};
  SourceListener m_popupListener{*this, &CoScopeWindow::PopupDestroyed};
  VistamereApp* m_app = nullptr;
  ScopePopup* m_popup = nullptr;
  long m_references = 1;
  // Set while the destructor removes listeners, whose releases must not
  // count down a second time.
  bool m_dying = false;
};

}  // namespace vistamere
