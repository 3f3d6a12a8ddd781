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
  // Destroys sink's binding if it has one. Always true.
  bool RemoveBinding(ExtenderSink* sink);
  // Whether sink has a binding.
  bool IsBound(const ExtenderSink* sink) const;

 private:
  struct Binding {
    ExtenderSink* sink;
    std::unique_ptr<VistamerePX> protocol;
  };
  std::forward_list<Binding> m_bindings;
};

}  // namespace vistamere
