// Message-sequence testing: window procedures and hooks record
// {window, message, how it arrived, wParam, lParam}; a test compares the
// recording with a named table of expected messages, where entries may be
// optional, and a mismatch prints the whole recorded sequence.
//
//   constexpr ExpectedMessage kShowChild[] = {
//       {"child", WM_SHOWWINDOW, kSent | kWParam, TRUE},
//       {"child", WM_WINDOWPOSCHANGING, kSent},
//       {"child", WM_WINDOWPOSCHANGED, kSent},
//   };
//   recorder.Clear();   // windows are named after their titles
//   ShowWindow(child, SW_SHOW);
//   EXPECT_MESSAGES(recorder, kShowChild);
//
// For WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED the recorded lParam is the
// WINDOWPOS flags, so that kLParam can check them.
#pragma once

#include "win32/hook.h"
#include "win32/message.h"
#include "win32/window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace standin::testing {

enum MessageFlags : unsigned {
  kSent = 1u << 0,        // reached the procedure through SendMessageA
  kPosted = 1u << 1,      // reached the procedure through DispatchMessageA
  kHook = 1u << 2,        // recorded by a hook procedure
  kWParam = 1u << 3,      // compare wParam
  kLParam = 1u << 4,      // compare lParam
  kOptional = 1u << 5,    // may be missing
  kDefWinProc = 1u << 6,  // sent while the recording procedure was in DefWindowProcA
};
constexpr unsigned kKindMask = kSent | kPosted | kHook | kDefWinProc;

struct ExpectedMessage {
  const char* window = nullptr;  // nullptr: any window
  UINT message = 0;
  unsigned flags = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

struct RecordedMessage {
  std::string window;
  UINT message = 0;
  unsigned flags = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

inline const char* MessageName(UINT message) {
  static const std::map<UINT, const char*> kNames = {
      {WM_CREATE, "WM_CREATE"},
      {WM_DESTROY, "WM_DESTROY"},
      {WM_MOVE, "WM_MOVE"},
      {WM_SIZE, "WM_SIZE"},
      {WM_ACTIVATE, "WM_ACTIVATE"},
      {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_KILLFOCUS, "WM_KILLFOCUS"},
      {WM_ENABLE, "WM_ENABLE"},
      {WM_SETREDRAW, "WM_SETREDRAW"},
      {WM_SETTEXT, "WM_SETTEXT"},
      {WM_GETTEXT, "WM_GETTEXT"},
      {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
      {WM_PAINT, "WM_PAINT"},
      {WM_CLOSE, "WM_CLOSE"},
      {WM_QUIT, "WM_QUIT"},
      {WM_ERASEBKGND, "WM_ERASEBKGND"},
      {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
      {WM_CANCELMODE, "WM_CANCELMODE"},
      {WM_SETCURSOR, "WM_SETCURSOR"},
      {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
      {WM_CHILDACTIVATE, "WM_CHILDACTIVATE"},
      {WM_SETFONT, "WM_SETFONT"},
      {WM_GETFONT, "WM_GETFONT"},
      {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
      {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
      {WM_COPYDATA, "WM_COPYDATA"},
      {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
      {WM_STYLECHANGING, "WM_STYLECHANGING"},
      {WM_STYLECHANGED, "WM_STYLECHANGED"},
      {WM_NCCREATE, "WM_NCCREATE"},
      {WM_NCDESTROY, "WM_NCDESTROY"},
      {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
      {WM_NCHITTEST, "WM_NCHITTEST"},
      {WM_NCACTIVATE, "WM_NCACTIVATE"},
      {WM_GETDLGCODE, "WM_GETDLGCODE"},
      {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
      {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
      {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"},
      {WM_NCLBUTTONDBLCLK, "WM_NCLBUTTONDBLCLK"},
      {WM_NCRBUTTONDOWN, "WM_NCRBUTTONDOWN"},
      {WM_NCRBUTTONUP, "WM_NCRBUTTONUP"},
      {WM_KEYDOWN, "WM_KEYDOWN"},
      {WM_KEYUP, "WM_KEYUP"},
      {WM_CHAR, "WM_CHAR"},
      {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
      {WM_SYSKEYUP, "WM_SYSKEYUP"},
      {WM_SYSCHAR, "WM_SYSCHAR"},
      {WM_COMMAND, "WM_COMMAND"},
      {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
      {WM_TIMER, "WM_TIMER"},
      {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
      {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
      {WM_LBUTTONUP, "WM_LBUTTONUP"},
      {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
      {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
      {WM_RBUTTONUP, "WM_RBUTTONUP"},
      {WM_RBUTTONDBLCLK, "WM_RBUTTONDBLCLK"},
      {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"},
      {WM_MBUTTONUP, "WM_MBUTTONUP"},
      {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
      {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
      {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
      {WM_USER, "WM_USER"},
  };
  auto it = kNames.find(message);
  return it != kNames.end() ? it->second : nullptr;
}

inline std::string DescribeMessage(const std::string& window, UINT message, unsigned flags,
                                   WPARAM wParam, LPARAM lParam) {
  char text[160];
  const char* name = MessageName(message);
  char id[16];
  std::snprintf(id, sizeof(id), "0x%04x", message);
  std::snprintf(text, sizeof(text), "%-8s %-22s %s%s%s%s wParam %#llx lParam %#llx",
                window.c_str(), name != nullptr ? name : id, (flags & kSent) ? "sent" : "",
                (flags & kPosted) ? "posted" : "", (flags & kHook) ? "hook" : "",
                (flags & kDefWinProc) ? "|defwinproc" : "",
                static_cast<unsigned long long>(wParam), static_cast<unsigned long long>(lParam));
  return text;
}

class MessageRecorder {
 public:
  using Answer = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

  MessageRecorder() { s_current = this; }
  ~MessageRecorder() {
    if (s_current == this) s_current = nullptr;
  }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  static MessageRecorder* Current() { return s_current; }

  // The name recorded for a window's messages.
  void Name(HWND hwnd, std::string name) { m_names[hwnd] = std::move(name); }
  // Messages never recorded (WM_NCHITTEST, WM_SETCURSOR, ... where they are
  // beside the point).
  void Ignore(UINT message) { m_ignored.insert(message); }
  // A procedure's own answer for some messages, instead of DefWindowProcA.
  void SetAnswer(Answer answer) { m_answer = std::move(answer); }
  void Clear() { m_messages.clear(); }
  const std::vector<RecordedMessage>& Messages() const { return m_messages; }

  std::string NameOf(HWND hwnd) const {
    auto it = m_names.find(hwnd);
    if (it != m_names.end()) return it->second;
    char text[32];
    std::snprintf(text, sizeof(text), "%p", static_cast<void*>(hwnd));
    return text;
  }

  void Record(HWND hwnd, UINT message, unsigned flags, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE && m_names.count(hwnd) == 0 && lParam != 0) {
      // Windows are named after their title from their first message on.
      const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      if (cs->lpszName != nullptr && !IS_INTRESOURCE(cs->lpszName)) m_names[hwnd] = cs->lpszName;
    }
    RecordAs(NameOf(hwnd), message, flags, wParam, lParam);
  }

  // Records under a name of the caller's choice (a subclass procedure, say).
  void RecordAs(const std::string& window, UINT message, unsigned flags, WPARAM wParam,
                LPARAM lParam) {
    if (m_ignored.count(message) != 0) return;
    if (message == WM_WINDOWPOSCHANGING || message == WM_WINDOWPOSCHANGED)
      lParam = lParam != 0 ? static_cast<LPARAM>(reinterpret_cast<WINDOWPOS*>(lParam)->flags) : 0;
    m_messages.push_back(RecordedMessage{window, message, flags, wParam, lParam});
  }

  // Records as a hook: message is the message the hook is told about.
  void RecordHook(UINT message, WPARAM wParam, LPARAM lParam, const char* window = "hook") {
    if (m_ignored.count(message) != 0) return;
    m_messages.push_back(RecordedMessage{window, message, kHook, wParam, lParam});
  }

  ::testing::AssertionResult Matches(std::span<const ExpectedMessage> expected,
                                     const char* tableName) const {
    std::size_t e = 0;
    std::size_t a = 0;
    std::string problem;
    while (e < expected.size() && a < m_messages.size()) {
      const ExpectedMessage& want = expected[e];
      const RecordedMessage& got = m_messages[a];
      std::string why;
      if (want.message != got.message) {
        why = "message";
      } else if ((want.flags & kKindMask) != (got.flags & kKindMask)) {
        why = "sent/posted/hook/defwinproc";
      } else if (want.window != nullptr && got.window != want.window) {
        why = "window";
      } else if ((want.flags & kWParam) != 0 && want.wParam != got.wParam) {
        why = "wParam";
      } else if ((want.flags & kLParam) != 0 && want.lParam != got.lParam) {
        why = "lParam";
      }
      if (why.empty()) {
        ++e;
        ++a;
        continue;
      }
      if ((want.flags & kOptional) != 0) {
        ++e;
        continue;
      }
      problem = "expected entry " + std::to_string(e) + " (" +
                DescribeMessage(want.window ? want.window : "*", want.message, want.flags,
                                want.wParam, want.lParam) +
                ") differs in " + why + " from recorded entry " + std::to_string(a);
      break;
    }
    if (problem.empty()) {
      while (e < expected.size() && (expected[e].flags & kOptional) != 0) ++e;
      if (e < expected.size()) {
        problem = "expected entry " + std::to_string(e) + " (" +
                  DescribeMessage(expected[e].window ? expected[e].window : "*",
                                  expected[e].message, expected[e].flags, expected[e].wParam,
                                  expected[e].lParam) +
                  ") is missing";
      } else if (a < m_messages.size()) {
        problem = "recorded entry " + std::to_string(a) + " is not expected";
      }
    }
    if (problem.empty()) return ::testing::AssertionSuccess();
    std::string text = std::string(tableName) + ": " + problem + "\nrecorded sequence:\n";
    for (std::size_t i = 0; i < m_messages.size(); ++i) {
      const RecordedMessage& m = m_messages[i];
      text += "  " + std::to_string(i) + ": " +
              DescribeMessage(m.window, m.message, m.flags, m.wParam, m.lParam) + "\n";
    }
    return ::testing::AssertionFailure() << text;
  }

  // The window procedure of recorded windows: records, then answers through
  // the answer function or DefWindowProcA.
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageRecorder* r = s_current;
    if (r == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
    r->Record(hwnd, message, r->ArrivalFlags(), wParam, lParam);
    if (r->m_answer) {
      if (auto answer = r->m_answer(hwnd, message, wParam, lParam)) return *answer;
    }
    ++r->m_defWinProcDepth;
    const LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
    --r->m_defWinProcDepth;
    return result;
  }

  // How the message now being handled arrived, as recording flags.
  unsigned ArrivalFlags() const {
    unsigned flags = standin::CurrentMessageSource() == standin::MessageSource::kPosted ? kPosted
                                                                                      : kSent;
    if (m_defWinProcDepth > 0) flags |= kDefWinProc;
    return flags;
  }

 private:
  static inline MessageRecorder* s_current = nullptr;
  std::map<HWND, std::string> m_names;
  std::set<UINT> m_ignored;
  std::vector<RecordedMessage> m_messages;
  Answer m_answer;
  int m_defWinProcDepth = 0;
};

}  // namespace standin::testing

#define EXPECT_MESSAGES(recorder, table) EXPECT_TRUE((recorder).Matches(table, #table))
