// ExtenderList: the bindings of extenders to host classes, each one a
// protocol object on its class whose sink is the extender's handler.
//
//   ExtenderList& list = App().Extenders();
//   list.AddBinding(&sink, u"AcDbLine");   // runs after AcDbLine's own lines
//   list.RemoveBinding(&sink);             // the class's chain is mended
//
// Bindings retain nothing: the extender outlives its binding because the
// application's listener list holds it until the list itself is gone.
#pragma once

#include <forward_list>
#include <memory>
#include <string_view>

#include "describe/vistamere_px.h"

namespace vistamere {

class ExtenderList {
 public:
  ExtenderList() = default;
  // Destroys every binding, newest first.
  ~ExtenderList();
  ExtenderList(const ExtenderList&) = delete;
  ExtenderList& operator=(const ExtenderList&) = delete;

  // Removes sink's binding, then binds sink to the class named className
  // (converted to the ANSI code page): at once when the class is
  // registered, else when a module registering it has loaded. The newest
  // binding of a class runs last. False only when the binding could not be
  // built; sink is unbound then.
  [[nodiscard]] bool AddBinding(ExtenderSink* sink, std::u16string_view className);
  // Destroys sink's binding if it has one. Always true. While a handler
  // runs, the binding's protocol object is retired instead and destroyed by
  // the first call made when none runs: a describe of it may be running.
  bool RemoveBinding(ExtenderSink* sink);
  // Whether sink has a binding.
  bool IsBound(const ExtenderSink* sink) const;

 private:
  // The protocol object's sink: counts the handlers running while it passes
  // the call on.
  struct Binding final : ExtenderSink {
    Binding(ExtenderList& list, ExtenderSink* sink) : list(list), sink(sink) {}
    void HandleScopeText(ScopeText& text, AcDbEntity* object) override;
    ExtenderList& list;
    ExtenderSink* sink;
    std::unique_ptr<VistamerePX> protocol;
  };
  // Destroys the retired bindings once no handler runs.
  void DropRetired();

  std::forward_list<Binding> m_bindings;
  std::forward_list<Binding> m_retired;
  int m_handlersRunning = 0;
};

}  // namespace vistamere
