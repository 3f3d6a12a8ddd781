// Messages: sending, posting, the thread's queue, retrieval in Win32's
// order, dispatching, registered messages and the stand-in's message pump.
#include "win32/message.h"

#include "win32/clock.h"
#include "win32/hook.h"
#include "win32/internal/guard.h"
#include "win32/internal/window_system.h"
#include "win32/last_error.h"
#include "win32/thread.h"
#include "win32/timer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <thread>

using namespace standin::internal;
using standin::MessageSource;

namespace {

// Win32's limit of posted messages waiting in one queue.
constexpr std::size_t kPostedMessageLimit = 10000;
// A wait in virtual time gives up after this much time without a message
// (it would hang the real platform).
constexpr std::uint64_t kMaxVirtualWaitMs = 60 * 60 * 1000;
// Successive idle-handler calls that claim progress without any message
// arriving before the wait stops believing them.
constexpr int kMaxIdleCallsWithoutProgress = 10000;
constexpr std::size_t kMaxRegisteredNameLength = 255;

// State shared by posting, retrieval, waiting and dispatching. WM_QUIT is a flag with its exit
// code rather than an entry in posted, which lets retrieve hold it back until posted messages and
// input are used up. WM_PAINT and WM_TIMER are not stored here either; retrieve asks the window
// and timer code for them.
struct Queue {
  std::deque<MSG> posted;
  bool quitPending = false;
  int quitCode = 0;
  DWORD lastTime = 0;
  POINT lastPos{0, 0};
  std::vector<MessageSource> sources;
  standin::IdleHandler idle;
};

// Allocated on first use and never deleted, so code that runs during static destruction can still
// reach it.
Queue& queue() {
  static Queue* q = new Queue();
  return *q;
}

// Marks how the running procedure was reached, for as long as the object lives. The destructor
// pops the entry even when the procedure throws; scopes must end in reverse order of creation,
// which holds for local variables.
class SourceScope {
 public:
  explicit SourceScope(MessageSource source) { queue().sources.push_back(source); }
  ~SourceScope() { queue().sources.pop_back(); }
  SourceScope(const SourceScope&) = delete;
  SourceScope& operator=(const SourceScope&) = delete;
};

// System messages whose parameters point into the sender's memory: they can
// be sent but not posted, since the pointer would be stale by retrieval.
bool is_sync_only(UINT message) {
  switch (message) {
    case WM_CREATE:
    case WM_NCCREATE:
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETMINMAXINFO:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_COPYDATA:
    case WM_NOTIFY:
    case WM_HELP:
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
    case WM_NCCALCSIZE:
      return true;
    default:
      return false;
  }
}

// Time and cursor position are recorded here, at posting, so retrieval later reports the moment
// the message was queued. With 9999 messages waiting one more is accepted; with 10000 the call
// fails.
BOOL post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (is_sync_only(message)) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return FALSE;
  }
  Queue& q = queue();
  if (q.posted.size() >= kPostedMessageLimit) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return FALSE;
  }
  q.posted.push_back(MSG{hwnd, message, wParam, lParam, GetTickCount(), cursor_position()});
  return TRUE;
}

// No classes at all means no restriction. With PM_QS_PAINT, classes is QS_PAINT (0x20), so the
// posted, input and timer steps of retrieve are passed over.
bool wants(const MessageFilter& f, UINT queueStatus) {
  return f.classes == 0 || (f.classes & queueStatus) != 0;
}

// One retrieval attempt in Win32's order. allowQuit false leaves WM_QUIT for
// the program's own loop; paintSkip lists windows already painted by this
// pump round.
bool retrieve(MSG* out, const MessageFilter& f, bool remove, bool allowQuit,
              const std::set<HWND>* paintSkip) {
  Queue& q = queue();
  // Brings the timers up to date before anything is looked at; the timer step at the end relies on
  // it.
  expire_timers();
  bool found = false;
  if (wants(f, QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) {
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
      // Messages that fail the filter stay where they are, so a filtered retrieval does not
      // disturb the order of the rest.
      if (!f.matches_window(it->hwnd) || !f.matches_message(it->message)) continue;
      *out = *it;
      // Erasing invalidates the iterator, which is why the message is copied first and the loop
      // left right after.
      if (remove) q.posted.erase(it);
      found = true;
      break;
    }
  }
  if (!found && wants(f, QS_INPUT)) found = take_input_message(f, remove, out);
  // Neither the window nor the message range is consulted here: WM_QUIT must get through every
  // filter, or a filtered loop could not end.
  if (!found && allowQuit && q.quitPending) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, GetTickCount(),
               cursor_position()};
    if (remove) q.quitPending = false;
    found = true;
  }
  // remove plays no part for WM_PAINT: it comes from the window's update region, not from a queue,
  // and comes back until the window is validated. paintSkip keeps a pump from looping on such a
  // window.
  if (!found && wants(f, QS_PAINT) && f.matches_message(WM_PAINT)) {
    if (HWND hwnd = find_window_to_paint(f, paintSkip)) {
      *out = MSG{hwnd, WM_PAINT, 0, 0, GetTickCount(), cursor_position()};
      found = true;
    }
  }
  if (!found && wants(f, QS_TIMER)) found = take_timer_message(f, remove, out);
  if (!found) return false;
  q.lastTime = out->time;
  q.lastPos = out->pt;
  // The hooks receive the caller's MSG itself and may change it, so callers must look at the
  // message after retrieve returns. They run last, once the message is chosen and its time and
  // position are recorded.
  if (has_hooks(WH_GETMESSAGE))
    call_hooks(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE,
               reinterpret_cast<LPARAM>(out));
  return true;
}

// Covers the same sources as retrieve but applies no filter and removes nothing.
bool anything_ready() {
  const Queue& q = queue();
  expire_timers();
  return !q.posted.empty() || has_input() || q.quitPending || has_window_to_paint() ||
         has_pending_timer();
}

// Lets the thread wait for more: asks the idle handler, or lets time run to
// the next timer. false when the wait could never end.
class Waiter {
 public:
  // The virtual time limit counts from here, so each GetMessageA or WaitMessage call makes its own
  // Waiter.
  Waiter() : m_start(now_ms()) {}

  bool wait() {
    Queue& q = queue();
    // The count is not reset within one wait. Once it reaches the limit the handler is no longer
    // asked, and the wait depends on timers alone.
    if (q.idle && m_idleCalls < kMaxIdleCallsWithoutProgress) {
      ++m_idleCalls;
      standin::IdleHandler handler = q.idle;  // the handler may replace itself
      if (handler()) return true;
    }
    const auto next = next_timer_due();
    if (standin::IsFollowingRealTime()) {
      std::uint64_t sleepMs = 10;
      // Sleeps until the next timer, but for 1 to 10 ms: a timer due in 3 ms gives 3, an overdue
      // one 1, one due in 500 ms gives 10. The short upper bound lets the idle handler be asked
      // again soon.
      if (next) sleepMs = std::clamp<std::uint64_t>(*next > now_ms() ? *next - now_ms() : 0, 1, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
      return true;
    }
    // Without a timer, virtual time has nothing to run to. The hour is measured from the start of
    // the wait: begun at 5000, a timer due at 3605000 is still waited for, one due at 3605001 is
    // not.
    if (!next || *next - m_start > kMaxVirtualWaitMs) return false;
    // Jumps straight to the due time without sleeping, and never moves the clock back. The
    // caller's next look then finds the timer expired.
    if (*next > now_ms()) set_now_ms(*next);
    return true;
  }

 private:
  std::uint64_t m_start;
  int m_idleCalls = 0;
};

// nullptr and -1 are filter values rather than windows, so they pass without a lookup.
bool valid_filter_window(HWND hwnd) {
  return hwnd == nullptr || hwnd == reinterpret_cast<HWND>(-1) || find_window(hwnd) != nullptr;
}

}  // namespace

namespace standin::internal {

// A window filter also accepts messages for descendants at any depth that is_descendant
// recognises; a thread message, having no window, passes with nullptr or -1 only.
bool MessageFilter::matches_window(HWND msgHwnd) const {
  if (hwnd == nullptr) return true;
  if (hwnd == reinterpret_cast<HWND>(-1)) return msgHwnd == nullptr;
  return msgHwnd == hwnd || (msgHwnd != nullptr && is_descendant(hwnd, msgHwnd));
}

// Both ends are inclusive. Only 0 and 0 together mean no limit: first 0x0100 with last 0 matches
// nothing.
bool MessageFilter::matches_message(UINT message) const {
  if (first == 0 && last == 0) return true;
  return message >= first && message <= last;
}

LRESULT call_procedure(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                       MessageSource source) {
  if (proc == nullptr) return 0;
  SourceScope scope(source);
  return proc(hwnd, message, wParam, lParam);
}

LRESULT send_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The reference is held for the whole call because a hook or the procedure may destroy the
  // window, and w is still read after the hooks have run.
  WindowRef w = window_ref(hwnd);
  if (!w) return 0;
  if (has_hooks(WH_CALLWNDPROC)) {
    CWPSTRUCT cwp{lParam, wParam, message, hwnd};
    call_hooks(WH_CALLWNDPROC, HC_ACTION, 1, reinterpret_cast<LPARAM>(&cwp));
    // A hook may have destroyed the window, in which case its procedure must not be called.
    if (!w->alive) return 0;
  }
  // w->proc is read after the hooks, so a procedure replaced by a hook takes effect for this very
  // message.
  const LRESULT result = call_procedure(w->proc, hwnd, message, wParam, lParam,
                                        MessageSource::kSent);
  if (has_hooks(WH_CALLWNDPROCRET)) {
    CWPRETSTRUCT ret{result, lParam, wParam, message, hwnd};
    call_hooks(WH_CALLWNDPROCRET, HC_ACTION, 1, reinterpret_cast<LPARAM>(&ret));
  }
  return result;
}

// Drops the messages addressed to exactly this window and keeps the others in order. Messages for
// its children need calls of their own.
void remove_queued_messages_for(HWND hwnd) {
  auto& posted = queue().posted;
  std::erase_if(posted, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

// sources is left alone on purpose of balance: a SourceScope still alive will pop its entry, and
// popping an empty vector is undefined.
void reset_messages() {
  Queue& q = queue();
  q.posted.clear();
  q.quitPending = false;
  q.quitCode = 0;
  q.idle = nullptr;
}

}  // namespace standin::internal

extern "C" LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return guarded(static_cast<LRESULT>(0), [&]() -> LRESULT {
    if (hwnd == HWND_BROADCAST) {
      // Works on a copy of the list, since the procedures called may create or destroy top-level
      // windows. A window that is gone when its turn comes is skipped by send_message.
      const std::vector<HWND> tops = desktop_window().children;
      for (HWND top : tops) send_message(top, message, wParam, lParam);
      return 0;
    }
    if (checked_window(hwnd) == nullptr) return 0;
    return send_message(hwnd, message, wParam, lParam);
  });
}

extern "C" BOOL SendNotifyMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    if (hwnd != HWND_BROADCAST && checked_window(hwnd) == nullptr) return FALSE;
    SendMessageA(hwnd, message, wParam, lParam);
    return TRUE;
  });
}

extern "C" BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    if (hwnd == HWND_BROADCAST) {
      // Checked before the loop so that the call fails even when there is no top-level window for
      // post to refuse.
      if (is_sync_only(message)) {
        SetLastError(ERROR_MESSAGE_SYNC_ONLY);
        return FALSE;
      }
      // No copy of the list is needed here, as post only queues and runs no window procedure. If
      // the queue fills up midway, the copies already queued stay.
      for (HWND top : desktop_window().children)
        if (!post(top, message, wParam, lParam)) return FALSE;
      return TRUE;
    }
    if (hwnd != nullptr && checked_window(hwnd) == nullptr) return FALSE;
    return post(hwnd, message, wParam, lParam);
  });
}

extern "C" BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    if (threadId != GetCurrentThreadId()) {
      SetLastError(ERROR_INVALID_THREAD_ID);
      return FALSE;
    }
    return post(nullptr, message, wParam, lParam);
  });
}

extern "C" BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  // The failure value is -1, because 0 tells the caller's loop that WM_QUIT has arrived.
  return guarded(static_cast<BOOL>(-1), [&]() -> BOOL {
    if (msg == nullptr) {
      SetLastError(ERROR_NOACCESS);
      return -1;
    }
    if (!valid_filter_window(hwnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return -1;
    }
    const MessageFilter filter{hwnd, filterMin, filterMax, 0};
    Waiter waiter;
    for (;;) {
      // Retrieval fills a local MSG, so the caller's is untouched if the wait fails.
      MSG m;
      if (retrieve(&m, filter, true, true, nullptr)) {
        *msg = m;
        // Tested after the hooks have seen the message, so a hook that rewrites it also decides
        // the return value.
        return m.message == WM_QUIT ? 0 : 1;
      }
      if (!waiter.wait()) {
        SetLastError(ERROR_TIMEOUT);
        return -1;
      }
    }
  });
}

extern "C" BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax,
                             UINT removeFlags) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    if (msg == nullptr) {
      SetLastError(ERROR_NOACCESS);
      return FALSE;
    }
    if (!valid_filter_window(hwnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // The high word of the flags holds the QS_* classes: PM_QS_INPUT is QS_INPUT << 16, and the
    // shift brings it back.
    const MessageFilter filter{hwnd, filterMin, filterMax, removeFlags >> 16};
    MSG m;
    if (!retrieve(&m, filter, (removeFlags & PM_REMOVE) != 0, true, nullptr)) return FALSE;
    *msg = m;
    return TRUE;
  });
}

extern "C" BOOL WaitMessage() {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    Waiter waiter;
    // Looks before waiting, so a message that is already there returns at once and neither the
    // clock nor the idle handler is touched.
    while (!anything_ready()) {
      if (!waiter.wait()) {
        SetLastError(ERROR_TIMEOUT);
        return FALSE;
      }
    }
    return TRUE;
  });
}

extern "C" BOOL TranslateMessage(const MSG* msg) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    if (msg == nullptr) return FALSE;
    switch (msg->message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN: {
        const int ch = character_for_key(static_cast<UINT>(msg->wParam), msg->lParam);
        // A negative result means that the key gives no character; nothing is posted then, but the
        // call still returns TRUE. The character joins the end of the queue, behind messages
        // posted earlier.
        if (ch >= 0)
          post(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR,
               static_cast<WPARAM>(static_cast<unsigned char>(ch)), msg->lParam);
        return TRUE;
      }
      case WM_KEYUP:
      case WM_SYSKEYUP:
        return TRUE;
      default:
        return FALSE;
    }
  });
}

extern "C" LRESULT DispatchMessageA(const MSG* msg) {
  return guarded(static_cast<LRESULT>(0), [&]() -> LRESULT {
    if (msg == nullptr) return 0;
    // This has to come before the check for a missing window, since a timer procedure can belong
    // to a timer without one.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
      auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
      // The timer may have been killed between retrieval and dispatch, so the procedure is looked
      // up again before the jump.
      if (!is_live_timer_proc(msg->hwnd, msg->wParam, proc)) return 0;
      SourceScope scope(MessageSource::kPosted);
      proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
      return 0;
    }
    if (msg->hwnd == nullptr) return 0;
    WindowRef w = window_ref(msg->hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    return call_procedure(w->proc, msg->hwnd, msg->message, msg->wParam, msg->lParam,
                          MessageSource::kPosted);
  });
}

extern "C" void PostQuitMessage(int exitCode) {
  Queue& q = queue();
  // A second call before WM_QUIT is retrieved replaces the exit code and does not add another
  // WM_QUIT. No queue space is used, so the posted message limit does not apply.
  q.quitPending = true;
  q.quitCode = exitCode;
}

extern "C" UINT RegisterWindowMessageA(LPCSTR name) {
  return guarded(static_cast<UINT>(0), [&]() -> UINT {
    // The limit is inclusive: 255 characters are accepted, 256 are refused.
    if (name == nullptr || name[0] == '\0' || std::strlen(name) > kMaxRegisteredNameLength) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    const ATOM atom = add_atom(name);
    if (atom == 0) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return atom;
  });
}

extern "C" BOOL InSendMessage() { return FALSE; }

extern "C" DWORD InSendMessageEx(LPVOID) { return ISMEX_NOSEND; }

extern "C" DWORD GetMessagePos() {
  const POINT p = queue().lastPos;
  // Each coordinate is cut to 16 bits and keeps its sign when read back as a short: x -5 and y 10
  // give 0x000AFFFB, from which GET_X_LPARAM recovers -5.
  return static_cast<DWORD>(MAKELONG(LOWORD(p.x), LOWORD(p.y)));
}

extern "C" LONG GetMessageTime() { return static_cast<LONG>(queue().lastTime); }

// Opens no SourceScope, unlike call_procedure: a subclass procedure that passes a message on
// leaves CurrentMessageSource as it was.
extern "C" LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam,
                                   LPARAM lParam) {
  if (proc == nullptr) return 0;
  return proc(hwnd, message, wParam, lParam);
}

namespace standin {

std::size_t RunPendingMessages() {
  std::size_t count = 0;
  std::set<HWND> painted;
  const MessageFilter all{};
  for (;;) {
    MSG m;
    // allowQuit is false, so a pending WM_QUIT is neither returned nor cleared. The loop ends when
    // nothing else is ready.
    if (!retrieve(&m, all, true, false, &painted)) break;
    // Recorded before dispatching, so a window that leaves its update region invalid is not
    // offered again in this call.
    if (m.message == WM_PAINT) painted.insert(m.hwnd);
    // A character posted here is picked up by a later turn of the same loop and counted as well.
    TranslateMessage(&m);
    DispatchMessageA(&m);
    ++count;
  }
  return count;
}

// The innermost call decides: if a posted message's procedure sends another, the stack is kPosted,
// kSent and the answer kSent; once the inner call returns it is kPosted again.
MessageSource CurrentMessageSource() {
  const auto& sources = queue().sources;
  return sources.empty() ? MessageSource::kNone : sources.back();
}

void SetIdleHandler(IdleHandler handler) { queue().idle = std::move(handler); }

}  // namespace standin
