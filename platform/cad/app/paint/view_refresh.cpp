// The reactor on each document's drawing that invalidates its view.
#include "cad/app/paint/view_refresh.h"

#include <memory>
#include <unordered_map>

#include "cad/app/host_document.h"
#include "cad/db/database.h"
#include "cad/db/database_reactor.h"
#include "win32/update.h"
#include "win32/window.h"

namespace standin::internal {
namespace {

class ViewRefresh : public AcDbDatabaseReactor {
 public:
  explicit ViewRefresh(HostDocument& document) : m_document(document) {}

  void objectAppended(const AcDbDatabase*, const AcDbObject*) override { invalidate(); }
  void objectModified(const AcDbDatabase*, const AcDbObject*) override { invalidate(); }
  void objectErased(const AcDbDatabase*, const AcDbObject*, bool) override { invalidate(); }

 private:
  void invalidate() noexcept {
    HWND view = m_document.viewWindow();
    if (view == nullptr) return;
    // A thousand changes in a row invalidate the view once.
    RECT pending{}, client{};
    if (GetUpdateRect(view, &pending, FALSE) && GetClientRect(view, &client) && pending.left <= 0 &&
        pending.top <= 0 && pending.right >= client.right && pending.bottom >= client.bottom)
      return;
    InvalidateRect(view, nullptr, FALSE);
  }

  HostDocument& m_document;
};

std::unordered_map<const HostDocument*, std::unique_ptr<ViewRefresh>>& refreshes() {
  static auto* s_refreshes = new std::unordered_map<const HostDocument*, std::unique_ptr<ViewRefresh>>();
  return *s_refreshes;
}

}  // namespace

void follow_drawing_changes(HostDocument& document) {
  if (document.database() == nullptr || refreshes().count(&document) != 0) return;
  auto refresh = std::make_unique<ViewRefresh>(document);
  document.database()->addReactor(refresh.get());
  refreshes().emplace(&document, std::move(refresh));
}

void stop_following_drawing_changes(HostDocument& document) {
  auto it = refreshes().find(&document);
  if (it == refreshes().end()) return;
  if (document.database() != nullptr) document.database()->removeReactor(it->second.get());
  refreshes().erase(it);
}

}  // namespace standin::internal
