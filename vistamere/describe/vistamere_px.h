// VistamerePX: the protocol class through which describers attach to the
// host's run-time classes, one object per described class.
//
//   VistamerePX line("AcDbLine", &DescribeLine);   // bound now or at a later module load
//   auto* px = VistamerePX::cast(lineClass->getX(VistamerePX::desc()));
//   px->describe(text, entity);                    // older objects in the chain first
//
// Objects attached to one class form a chain: the newest is the one the
// class returns, each one's `older` the one it displaced. An object lets go
// of its class when the class is about to be deleted (its module unloads)
// and binds again when a class of the name is registered.
#pragma once

#include <string>

#include "host/host.h"

class AcDbEntity;

namespace vistamere {

class ScopeText;

// A built-in describer: adds lines for the entity to the text.
using Describer = void (*)(ScopeText& text, AcDbEntity* object);

// The handler of an extender binding, called instead of a describer.
class ExtenderSink {
 public:
  virtual void HandleScopeText(ScopeText& text, AcDbEntity* object) = 0;

 protected:
  ~ExtenderSink() = default;
};

class VistamerePX : public AcRxDLinkerReactor {
 public:
  ACRX_DECLARE_MEMBERS(VistamerePX);

  // Both set the fields, add the object as a dynamic-linker and a class
  // reactor and bind it to className if that class is registered.
  VistamerePX(const char* className, Describer describer);
  VistamerePX(const char* className, ExtenderSink* sink);
  // Unbinds (only if the class it is bound to is still the registered one)
  // and leaves the dynamic linker and the class reactors.
  ~VistamerePX() override;
  VistamerePX(const VistamerePX&) = delete;
  VistamerePX& operator=(const VistamerePX&) = delete;

  // Binds an object that is still unbound once any module has loaded.
  void rxAppLoaded(const ACHAR* moduleName) override;

  // Runs the rest of the chain (oldest first), then this object's describer
  // or sink, unless the object was retired meanwhile.
  virtual void describe(ScopeText& text, AcDbEntity* object);
  // Unbinds for good an object that must outlive its binding for a while,
  // because a describe of it may still be running (a sink that unbinds an
  // extender whose turn is still to come): it binds no more and has no turn
  // of its own.
  void retire();

  const std::string& className() const { return m_className; }
  AcRxClass* boundClass() const { return m_boundClass; }
  VistamerePX* older() const { return m_older; }
  VistamerePX* newer() const { return m_newer; }

 private:
  // Follows the class of the name as it comes and goes.
  class ClassWatch final : public AcRxClassReactor {
   public:
    explicit ClassWatch(VistamerePX& owner) : m_owner(owner) {}
    void classAdded(AcRxClass* classObj) override;
    void classWillBeDeleted(AcRxClass* classObj) override;

   private:
    VistamerePX& m_owner;
  };

  void bind();
  void unbind();

  std::string m_className;
  AcRxClass* m_boundClass = nullptr;
  Describer m_describer = nullptr;
  ExtenderSink* m_sink = nullptr;
  bool m_retired = false;
  VistamerePX* m_newer = nullptr;
  VistamerePX* m_older = nullptr;
  ClassWatch m_classWatch{*this};
};

}  // namespace vistamere
