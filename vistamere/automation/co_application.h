// CoApplication: the automation object Vistamere.Application, one per
// process, a thin wrapper over the application object's settings, its
// fonts and its scope window.
//
// The class object owns the one instance: client references only lock and
// unlock the module. When the application object is destroyed the wrapper
// forgets it, fires _IApplicationEvents::Destroyed, and from then on its
// members fail with E_FAIL (get Enabled answers false).
#pragma once

#include "automation/type_library.h"
#include "automation/vistamere_lib.h"
#include "core/listener_source.h"

namespace vistamere {

class VistamereApp;

class CoApplication final : public DualDispatch<IApplication, IID_IApplication>,
                            public IConnectionPointContainer,
                            public ISupportErrorInfo {
 public:
  // Wraps App() and listens to it.
  CoApplication();
  // Stops listening if the application object still exists.
  ~CoApplication();
  CoApplication(const CoApplication&) = delete;
  CoApplication& operator=(const CoApplication&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) noexcept override;
  // Lock and unlock the module; the object stays with its class object.
  ULONG STDMETHODCALLTYPE AddRef() noexcept override;
  ULONG STDMETHODCALLTYPE Release() noexcept override;

  HRESULT STDMETHODCALLTYPE get_Enabled(VARIANT_BOOL* pVal) noexcept override;
  HRESULT STDMETHODCALLTYPE put_Enabled(VARIANT_BOOL newVal) noexcept override;
  HRESULT STDMETHODCALLTYPE get_TimerInterval(LONG* pVal) noexcept override;
  HRESULT STDMETHODCALLTYPE put_TimerInterval(LONG newVal) noexcept override;
  HRESULT STDMETHODCALLTYPE get_DefaultScopeFont(IFontDisp** pVal) noexcept override;
  HRESULT STDMETHODCALLTYPE put_DefaultScopeFont(IFontDisp* newVal) noexcept override;
  HRESULT STDMETHODCALLTYPE get_DefaultNested(VARIANT_BOOL* pVal) noexcept override;
  HRESULT STDMETHODCALLTYPE put_DefaultNested(VARIANT_BOOL newVal) noexcept override;
  HRESULT STDMETHODCALLTYPE get_PreservePreviousSet(VARIANT_BOOL* pVal) noexcept override;
  HRESULT STDMETHODCALLTYPE put_PreservePreviousSet(VARIANT_BOOL newVal) noexcept override;
  HRESULT STDMETHODCALLTYPE get_ButtonVisible(VARIANT_BOOL* pVal) noexcept override;
  HRESULT STDMETHODCALLTYPE put_ButtonVisible(VARIANT_BOOL newVal) noexcept override;
  HRESULT STDMETHODCALLTYPE get_LoadAtStartup(VARIANT_BOOL* pVal) noexcept override;
  HRESULT STDMETHODCALLTYPE put_LoadAtStartup(VARIANT_BOOL newVal) noexcept override;
  // A new scope-window object per call; E_FAIL once the application object
  // is gone, because a scope window needs it.
  HRESULT STDMETHODCALLTYPE get_ScopeWindow(IScopeWindow** pVal) noexcept override;

  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) noexcept override;
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) noexcept override;

  // S_OK for IApplication, S_FALSE for any other interface.
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) noexcept override;

 private:
  class AppListener final : public Listener {
   public:
    explicit AppListener(CoApplication& owner) : m_owner(owner) {}
    void Retain() override { m_owner.AddRef(); }
    void Release() override { m_owner.Release(); }
    void SourceDestroyed(ListenerSource* source) override;

   private:
    CoApplication& m_owner;
  };

  // Counted among the process's live COM objects, for leak checks.
  standin::LiveComObject m_live;
  standin::EventSource m_events{*this, DIID__IApplicationEvents};
  AppListener m_listener{*this};
  VistamereApp* m_app = nullptr;
  long m_references = 0;
};

}  // namespace vistamere
