// A host session for the hover tests: a fresh registry profile, the host
// started as a chosen release, one document holding a small drawing, and
// what a user reads off the screen: the popup's visibility, rectangle and
// text, and the pixel under a drawing point.
//
//   HostSession session(standin::HostVersion::k2006);
//   session.RestOn(kOnLine);            // the cursor moves there and stays
//   standin::AdvanceClock(500);
//   EXPECT_TRUE(session.PopupShown());
//   EXPECT_THAT(session.PopupText(), StartsWith("LINE\n"));
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cad/app/host_application.h"
#include "cad/app/host_document.h"
#include "cad/app/view_coordinates.h"
#include "cad/db/database.h"
#include "cad/support/drawing_builder.h"
#include "cad/ed/selection.h"
#include "cad/ed/system_variables.h"
#include "cad/db/objects/object.h"
#include "cad/rx/host_profile.h"
#include "platform/win32/registry_test_support.h"
#include "win32/gdi.h"
#include "win32/registry.h"
#include "win32/user32.h"

namespace hover_test {

// The drawing every session opens, in drawing units; the view shows
// (0, 0) to about (12, 9).
//   a line from (1, 1) to (5, 1)                      "LINE", Length 4
//   a circle at (9, 6), radius 1                      "CIRCLE"
//   block DOOR (a circle of radius 0.5 at its origin) inserted at (3, 6)
//   nothing around (10, 2)
struct DrawingPoint {
  double x;
  double y;
};
inline constexpr DrawingPoint kOnLine{3.0, 1.0};
inline constexpr DrawingPoint kOnCircle{10.0, 6.0};
inline constexpr DrawingPoint kOnDoorCircle{3.5, 6.0};
inline constexpr DrawingPoint kEmptySpace{10.0, 2.0};

inline constexpr const char* kLineText =
    "LINE\nLayer: 0, Linetype: ByLayer, Color: ByLayer (White)\n"
    "Lineweight: ByLayer,  Plot Style: ByColor\nLength: 4.0000  Angle: 0";

inline RECT WindowRectOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

inline std::string WindowTextOf(HWND hwnd) {
  char text[4096] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

// A registry value as stored, for reading back what the module wrote.
struct StoredValue {
  bool exists = false;
  DWORD type = 0;
  std::string data;
  DWORD AsDword() const {
    DWORD value = 0;
    if (data.size() >= sizeof value) std::memcpy(&value, data.data(), sizeof value);
    return value;
  }
  std::string AsString() const { return data.empty() ? std::string() : std::string(data.c_str()); }
};

inline StoredValue ReadStored(HKEY root, const char* path, const char* name) {
  StoredValue value;
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return value;
  DWORD size = 0;
  if (RegQueryValueExA(key, name, nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
    value.data.assign(size, '\0');
    value.exists = RegQueryValueExA(key, name, nullptr, &value.type, reinterpret_cast<BYTE*>(value.data.data()),
                                    &size) == ERROR_SUCCESS;
  }
  RegCloseKey(key);
  return value;
}

inline void StoreDword(HKEY root, const char* path, const char* name, DWORD value) {
  registry_test::Key key;
  ASSERT_EQ(registry_test::create(root, path, key), ERROR_SUCCESS);
  ASSERT_EQ(registry_test::set_dword(key.get(), name, value), ERROR_SUCCESS);
}

inline void StoreString(HKEY root, const char* path, const char* name, const std::string& text) {
  registry_test::Key key;
  ASSERT_EQ(registry_test::create(root, path, key), ERROR_SUCCESS);
  ASSERT_EQ(registry_test::set_string(key.get(), name, text), ERROR_SUCCESS);
}

inline constexpr const char* kSettingsPath = "Software\\Quorvane\\Vistamere\\3.0\\Settings";

// One message seen by a recorder: what a test compares against a table.
struct SeenMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const SeenMessage&) const = default;
};

inline std::string Describe(const std::vector<SeenMessage>& messages) {
  std::string text;
  for (const SeenMessage& m : messages) {
    char line[128];
    std::snprintf(line, sizeof line, "  hwnd %p msg 0x%04x wParam 0x%llx lParam 0x%llx\n", static_cast<void*>(m.hwnd),
                  m.message, static_cast<unsigned long long>(m.wParam), static_cast<unsigned long long>(m.lParam));
    text += line;
  }
  return text;
}

// Records the messages sent to the watched windows (a WH_CALLWNDPROC hook)
// whose identifiers it is given, in order.
class SentMessageRecorder {
 public:
  SentMessageRecorder(std::vector<HWND> windows, std::vector<UINT> messages)
      : m_windows(std::move(windows)), m_messages(std::move(messages)) {
    s_current = this;
    m_hook = SetWindowsHookExA(WH_CALLWNDPROC, &Record, nullptr, GetCurrentThreadId());
  }
  ~SentMessageRecorder() {
    UnhookWindowsHookEx(m_hook);
    s_current = nullptr;
  }
  SentMessageRecorder(const SentMessageRecorder&) = delete;
  SentMessageRecorder& operator=(const SentMessageRecorder&) = delete;

  // What was recorded since the last call.
  std::vector<SeenMessage> Take() { return std::exchange(m_seen, {}); }

 private:
  static LRESULT CALLBACK Record(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && s_current != nullptr) {
      const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
      SentMessageRecorder& r = *s_current;
      const bool window = std::find(r.m_windows.begin(), r.m_windows.end(), sent->hwnd) != r.m_windows.end();
      const bool message = std::find(r.m_messages.begin(), r.m_messages.end(), sent->message) != r.m_messages.end();
      if (window && message) r.m_seen.push_back({sent->hwnd, sent->message, sent->wParam, sent->lParam});
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static inline SentMessageRecorder* s_current = nullptr;
  std::vector<HWND> m_windows;
  std::vector<UINT> m_messages;
  std::vector<SeenMessage> m_seen;
  HHOOK m_hook = nullptr;
};

// Records the queued messages (input, posted messages, timers) the thread
// retrieves for the watched windows (a WH_GETMESSAGE hook) whose
// identifiers it is given, in order.
class RetrievedMessageRecorder {
 public:
  RetrievedMessageRecorder(std::vector<HWND> windows, std::vector<UINT> messages)
      : m_windows(std::move(windows)), m_messages(std::move(messages)) {
    s_current = this;
    m_hook = SetWindowsHookExA(WH_GETMESSAGE, &Record, nullptr, GetCurrentThreadId());
  }
  ~RetrievedMessageRecorder() {
    UnhookWindowsHookEx(m_hook);
    s_current = nullptr;
  }
  RetrievedMessageRecorder(const RetrievedMessageRecorder&) = delete;
  RetrievedMessageRecorder& operator=(const RetrievedMessageRecorder&) = delete;

  std::vector<SeenMessage> Take() { return std::exchange(m_seen, {}); }

 private:
  static LRESULT CALLBACK Record(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == PM_REMOVE && s_current != nullptr) {
      const auto* msg = reinterpret_cast<const MSG*>(lParam);
      RetrievedMessageRecorder& r = *s_current;
      const bool window = std::find(r.m_windows.begin(), r.m_windows.end(), msg->hwnd) != r.m_windows.end();
      const bool message = std::find(r.m_messages.begin(), r.m_messages.end(), msg->message) != r.m_messages.end();
      if (window && message) r.m_seen.push_back({msg->hwnd, msg->message, msg->wParam, msg->lParam});
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static inline RetrievedMessageRecorder* s_current = nullptr;
  std::vector<HWND> m_windows;
  std::vector<UINT> m_messages;
  std::vector<SeenMessage> m_seen;
  HHOOK m_hook = nullptr;
};

// A registry profile of its own, the host started as version, and one
// document with the drawing above, current and with the focus.
class HostSession {
 public:
  explicit HostSession(standin::HostVersion version, standin::HostProduct product = standin::HostProduct::kAutoCAD) {
    standin::ResetWindowSystem();
    standin::resetSessionVariables();
    EXPECT_EQ(standin::SetRegistryProfile(m_profile.directory(), standin::RegistryUser::kStandard), ERROR_SUCCESS);
    m_started = standin::startHost({version, product});
    EXPECT_TRUE(m_started);
  }
  ~HostSession() {
    standin::stopHost();
    standin::ResetWindowSystem();
    standin::resetSessionVariables();
    standin::setHostProfile(standin::HostProfile{});
  }
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  const registry_test::TempProfile& profile() const { return m_profile; }

  // Opens the document with the test drawing and makes it current.
  standin::HostDocument* OpenDrawing(const char* name = "Plan.dxf") {
    auto db = std::make_unique<AcDbDatabase>();
    {
      standin::DrawingBuilder b(*db);
      m_line = b.line({1, 1, 0}, {5, 1, 0});
      m_circle = b.circle({9, 6, 0}, 1);
      const AcDbObjectId door = b.block("DOOR");
      b.in(door).circle({0, 0, 0}, 0.5);
      m_insert = b.in(AcDbObjectId::kNull).insert(door, {3, 6, 0});
    }
    m_document = standin::openDocument(std::move(db), name);
    EXPECT_NE(m_document, nullptr);
    // The drawing's limits fill the view.
    if (m_document != nullptr) {
      EXPECT_TRUE(m_document->setView({6.0, 4.5, 9.0}));
    }
    return m_document;
  }
  // Closes the document and opens the drawing again as a new one (with no
  // 'Previous' set).
  standin::HostDocument* ReopenDrawing() {
    if (m_document != nullptr) standin::closeDocument(m_document);
    m_document = nullptr;
    return OpenDrawing();
  }
  standin::HostDocument* document() const { return m_document; }
  AcDbDatabase* db() const { return m_document != nullptr ? m_document->database() : nullptr; }
  AcDbObjectId line() const { return m_line; }
  AcDbObjectId circle() const { return m_circle; }
  AcDbObjectId insert() const { return m_insert; }
  HWND View() const { return m_document != nullptr ? m_document->viewWindow() : nullptr; }

  // The screen pixel that shows the drawing point in the current view.
  POINT ScreenPointOf(DrawingPoint p) const {
    const ads_point world = {p.x, p.y, 0.0};
    CPoint pixel(0, 0);
    EXPECT_TRUE(acedCoordFromWorldToPixel(kHostModelViewportNumber, world, pixel));
    POINT screen{pixel.x, pixel.y};
    ClientToScreen(View(), &screen);
    return screen;
  }

  // The drawing point shown at a client pixel of the view.
  DrawingPoint DrawingPointAt(POINT client) const {
    ads_point world = {0.0, 0.0, 0.0};
    EXPECT_TRUE(acedCoordFromPixelToWorld(kHostModelViewportNumber, CPoint(client.x, client.y), world));
    return DrawingPoint{world[0], world[1]};
  }

  // The user moves the mouse far away and then onto the point, and lets it
  // rest there; the messages are processed, no time passes.
  void RestOn(DrawingPoint p) { RestAt(ScreenPointOf(p)); }
  void RestAt(POINT screen) {
    standin::MoveMouse(screen.x + 40, screen.y + 40);
    standin::RunPendingMessages();
    standin::MoveMouse(screen.x, screen.y);
    standin::RunPendingMessages();
  }

  HWND Popup() const { return FindWindowExA(adsw_acadMainWnd(), nullptr, "VISTAMERE", nullptr); }
  bool PopupShown() const { return Popup() != nullptr && IsWindowVisible(Popup()); }
  std::string PopupText() const { return WindowTextOf(Popup()); }
  RECT PopupRect() const { return WindowRectOf(Popup()); }

 private:
  registry_test::TempProfile m_profile;
  bool m_started = false;
  standin::HostDocument* m_document = nullptr;
  AcDbObjectId m_line;
  AcDbObjectId m_circle;
  AcDbObjectId m_insert;
};

// The main window's client area in screen coordinates: where the popup must
// stay on the right, left and bottom.
inline RECT MainClientOnScreen() {
  RECT client{};
  GetClientRect(adsw_acadMainWnd(), &client);
  MapWindowPoints(adsw_acadMainWnd(), nullptr, reinterpret_cast<POINT*>(&client), 2);
  return client;
}

// The entity a selection set holds at index, the null id when none.
inline AcDbObjectId EntityOfSet(const ads_name ss, std::int32_t index) {
  ads_name entity{};
  AcDbObjectId id;
  if (acedSSName(ss, index, entity) == RTNORM) acdbGetObjectId(id, entity);
  return id;
}

// The host's 'Previous' set as the ids it holds; empty when there is none.
inline std::vector<AcDbObjectId> PreviousSet() {
  std::vector<AcDbObjectId> ids;
  ads_name ss{};
  if (acedSSGet("_P", nullptr, nullptr, nullptr, ss) != RTNORM) return ids;
  std::int32_t length = 0;
  acedSSLength(ss, &length);
  for (std::int32_t i = 0; i < length; ++i) ids.push_back(EntityOfSet(ss, i));
  acedSSFree(ss);
  return ids;
}

}  // namespace hover_test

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
  return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
