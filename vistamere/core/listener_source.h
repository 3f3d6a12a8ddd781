// The listener list that the application object and the popup share: the
// automation objects listen to learn when their source goes away.
//
//   class ScopeWindowObject : public Listener { ... };   // retains itself on Retain()
//   popup.AddListener(&object);        // retained, put at the head
//   popup.RemoveListener(&object);     // unlinked and released
//   // or, when the popup is destroyed: object.SourceDestroyed(&popup), then Release()
#pragma once

#include <forward_list>

namespace vistamere {

class ListenerSource;

// What a source calls on its listeners; none of the calls may throw.
class Listener {
 public:
  virtual void Retain() = 0;
  virtual void Release() = 0;
  // The source is being destroyed; its derived parts are gone already.
  virtual void SourceDestroyed(ListenerSource* source) = 0;

 protected:
  ~Listener() = default;
};

class ListenerSource {
 public:
  ListenerSource() = default;
  ListenerSource(const ListenerSource&) = delete;
  ListenerSource& operator=(const ListenerSource&) = delete;
  // Calls SourceDestroyed(this) and then Release() on every listener, newest
  // first.
  virtual ~ListenerSource();

  // Retains listener and puts it at the head of the list (a listener added
  // twice is notified and released twice).
  void AddListener(Listener* listener);
  // Unlinks the newest entry of listener and releases it; nothing happens
  // when it is not in the list.
  void RemoveListener(Listener* listener);

 private:
  std::forward_list<Listener*> m_listeners;
};

}  // namespace vistamere
