// Window and thread timers on the virtual clock. A timer expires when the
// clock passes its due time; its WM_TIMER is then pending (at most one per
// timer) until the queue hands it out, and its next period runs from the
// expiry, not from the retrieval.
#include "win32/timer.h"

#include "win32/internal/guard.h"
#include "win32/internal/window_system.h"
#include "win32/last_error.h"
#include "win32/message.h"

#include <algorithm>

using namespace standin::internal;

namespace {

// Thread timer identifiers start here so that they do not look like the
// small identifiers programs choose for window timers.
constexpr UINT_PTR kFirstThreadTimerId = 0x7FFF0000;

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT interval = 0;
  TIMERPROC proc = nullptr;
  std::uint64_t due = 0;
  bool pending = false;
  std::uint64_t expiredAt = 0;
  std::uint64_t sequence = 0;
};

struct Timers {
  std::vector<Timer> list;
  std::uint64_t nextSequence = 0;
  UINT_PTR nextThreadId = kFirstThreadTimerId;
};

Timers& timers() {
  static Timers* t = new Timers();
  return *t;
}

Timer* find_timer(HWND hwnd, UINT_PTR id) {
  for (Timer& t : timers().list)
    if (t.hwnd == hwnd && t.id == id) return &t;
  return nullptr;
}

}  // namespace

namespace standin::internal {

void expire_timers() {
  const std::uint64_t now = now_ms();
  for (Timer& t : timers().list) {
    if (t.due > now) continue;
    if (!t.pending) {
      t.pending = true;
      t.expiredAt = t.due;
    }
    // Periods that pass while the message is pending are coalesced.
    while (t.due <= now) t.due += t.interval;
  }
}

std::optional<std::uint64_t> next_timer_due() {
  std::optional<std::uint64_t> next;
  for (const Timer& t : timers().list)
    if (!next || t.due < *next) next = t.due;
  return next;
}

bool has_pending_timer() {
  const auto& list = timers().list;
  return std::any_of(list.begin(), list.end(), [](const Timer& t) { return t.pending; });
}

bool take_timer_message(const MessageFilter& filter, bool remove, MSG* msg) {
  if (!filter.matches_message(WM_TIMER)) return false;
  Timer* best = nullptr;
  for (Timer& t : timers().list) {
    if (!t.pending || !filter.matches_window(t.hwnd)) continue;
    if (best == nullptr || t.expiredAt < best->expiredAt ||
        (t.expiredAt == best->expiredAt && t.sequence < best->sequence))
      best = &t;
  }
  if (best == nullptr) return false;
  *msg = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc),
             static_cast<DWORD>(now_ms()), cursor_position()};
  if (remove) best->pending = false;
  return true;
}

bool is_live_timer_proc(HWND hwnd, UINT_PTR id, TIMERPROC proc) {
  const Timer* t = find_timer(hwnd, id);
  return t != nullptr && t->proc == proc;
}

void kill_window_timers(HWND hwnd) {
  std::erase_if(timers().list, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

void reset_timers() { timers().list.clear(); }

}  // namespace standin::internal

extern "C" UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  return guarded(static_cast<UINT_PTR>(0), [&]() -> UINT_PTR {
    if (hwnd != nullptr && checked_window(hwnd) == nullptr) return 0;
    elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    Timers& all = timers();
    Timer* t = find_timer(hwnd, id);
    if (t == nullptr && hwnd == nullptr) {
      // A new thread timer gets an identifier of its own.
      do {
        id = all.nextThreadId++;
      } while (find_timer(nullptr, id) != nullptr);
    }
    if (t == nullptr) {
      all.list.push_back(Timer{});
      t = &all.list.back();
      t->hwnd = hwnd;
      t->id = id;
    }
    t->interval = elapse;
    t->proc = proc;
    t->due = now_ms() + elapse;
    t->pending = false;
    t->sequence = all.nextSequence++;
    if (hwnd != nullptr && id == 0) return 1;
    return id;
  });
}

extern "C" BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto& list = timers().list;
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == list.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  list.erase(it);
  return TRUE;
}
