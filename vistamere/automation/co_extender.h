// CoExtender: the automation object Vistamere.Extender. A client connects
// an _IExtenderEvents sink and names a host class in ObjectClass; from then
// on every description of an object of that class (or of a class derived
// from it) fires AddScopeText with the object's automation object and the
// three sections built so far, which the client may replace.
//
// The object may be aggregated. The application object's listener list
// holds a reference on it from its creation until the application object
// is destroyed, so a binding outlives the client's references: only an
// empty ObjectClass or the module's unload ends it.
#pragma once

#include "automation/type_library.h"
#include "automation/vistamere_lib.h"
#include "core/listener_source.h"
#include "describe/vistamere_px.h"

namespace vistamere {

class VistamereApp;

class CoExtender final : public DualDispatch<IExtender, IID_IExtender>,
                         public IConnectionPointContainer,
                         private ExtenderSink {
 public:
  // A new object, aggregated by outer when it is not null, asked for iid
  // into *result. E_OUTOFMEMORY, or the failure of QueryInterface (the new
  // object is destroyed then); *result null on failure.
  static HRESULT Create(IUnknown* outer, REFIID iid, void** result) noexcept;
  CoExtender(const CoExtender&) = delete;
  CoExtender& operator=(const CoExtender&) = delete;

  // Through the controlling unknown (the outer object when aggregated).
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) noexcept override;
  ULONG STDMETHODCALLTYPE AddRef() noexcept override;
  ULONG STDMETHODCALLTYPE Release() noexcept override;

  // A copy of the name; E_OUTOFMEMORY with a null string when none is
  // stored.
  HRESULT STDMETHODCALLTYPE get_ObjectClass(BSTR* pVal) noexcept override;
  // Stores the name and binds to it (an empty or null name unbinds). E_FAIL
  // when the application object is gone or the module is not started (the
  // name is kept) or the binding cannot be built; E_OUTOFMEMORY, with
  // nothing changed, when the name cannot be copied.
  HRESULT STDMETHODCALLTYPE put_ObjectClass(BSTR newVal) noexcept override;

  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) noexcept override;
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) noexcept override;

 private:
  explicit CoExtender(IUnknown* outer);
  ~CoExtender();

  // The object's own IUnknown, which an aggregating object holds.
  class InnerUnknown final : public IUnknown {
   public:
    explicit InnerUnknown(CoExtender& owner) : m_owner(owner) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) noexcept override;
    ULONG STDMETHODCALLTYPE AddRef() noexcept override;
    ULONG STDMETHODCALLTYPE Release() noexcept override;

   private:
    CoExtender& m_owner;
  };

  class AppListener final : public Listener {
   public:
    explicit AppListener(CoExtender& owner) : m_owner(owner) {}
    void Retain() override { m_owner.AddRef(); }
    // A dying object's reference is gone already (an aggregating object's
    // too): the list's release is not passed on then.
    void Release() override {
      if (!m_owner.m_dying) m_owner.Release();
    }
    void SourceDestroyed(ListenerSource* source) override;

   private:
    CoExtender& m_owner;
  };

  // Fires AddScopeText for the described object, which is closed around
  // the event and open for read again afterwards.
  void HandleScopeText(ScopeText& text, AcDbEntity* object) override;

  InnerUnknown m_inner{*this};
  IUnknown* m_controlling;
  // Counted among the process's live COM objects, for leak checks.
  standin::LiveComObject m_live;
  standin::EventSource m_events{*this, DIID__IExtenderEvents};
  AppListener m_listener{*this};
  VistamereApp* m_app = nullptr;
  standin::UniqueBstr m_objectClass;
  long m_references = 0;
  bool m_dying = false;
};

}  // namespace vistamere
