// Hook chains: installation, removal (also from inside a running chain) and
// calling a chain newest hook first.
//
// Status: WH_MOUSE, WH_KEYBOARD, WH_GETMESSAGE, WH_CALLWNDPROC,
// WH_CALLWNDPROCRET, WH_CBT and WH_MSGFILTER run; journal, debug, shell,
// system message-filter, foreground-idle and low-level hooks fail with
// ERROR_CALL_NOT_IMPLEMENTED.
#include "win32/hook.h"

#include "win32/internal/guard.h"
#include "win32/internal/window_system.h"
#include "win32/last_error.h"
#include "win32/thread.h"

#include <algorithm>
#include <array>

using standin::internal::guarded;

namespace {

constexpr int kChainCount = WH_MAX - WH_MIN + 1;

struct Hook {
  int type = 0;
  HOOKPROC proc = nullptr;
  bool global = false;
  bool alive = true;
  HHOOK handle = nullptr;
};
using HookRef = std::shared_ptr<Hook>;

// A chain being run: a snapshot of it (hooks removed meanwhile are skipped)
// and the position of the hook whose procedure runs now.
struct ChainCall {
  std::vector<HookRef> chain;
  std::size_t index = 0;
};

struct Hooks {
  std::array<std::vector<HookRef>, kChainCount> chains;  // newest first, thread hooks first
  std::vector<ChainCall*> calls;
  std::uintptr_t nextHandle = 0x50000;
};

Hooks& hooks() {
  static Hooks* h = new Hooks();
  return *h;
}

std::vector<HookRef>& chain_of(int type) { return hooks().chains[type - WH_MIN]; }

bool is_supported(int type) {
  switch (type) {
    case WH_MOUSE:
    case WH_KEYBOARD:
    case WH_GETMESSAGE:
    case WH_CALLWNDPROC:
    case WH_CALLWNDPROCRET:
    case WH_CBT:
    case WH_MSGFILTER:
      return true;
    default:
      return false;
  }
}

LRESULT call_from(ChainCall& call, std::size_t start, int code, WPARAM wParam, LPARAM lParam) {
  for (std::size_t i = start; i < call.chain.size(); ++i) {
    if (!call.chain[i]->alive) continue;
    const std::size_t saved = call.index;
    call.index = i;
    const LRESULT result = call.chain[i]->proc(code, wParam, lParam);
    call.index = saved;
    return result;
  }
  return 0;
}

class CallScope {
 public:
  explicit CallScope(ChainCall* call) { hooks().calls.push_back(call); }
  ~CallScope() { hooks().calls.pop_back(); }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;
};

}  // namespace

namespace standin::internal {

bool has_hooks(int idHook) {
  if (idHook < WH_MIN || idHook > WH_MAX) return false;
  return !chain_of(idHook).empty();
}

LRESULT call_hooks(int idHook, int code, WPARAM wParam, LPARAM lParam) {
  if (!has_hooks(idHook)) return 0;
  ChainCall call{chain_of(idHook), 0};
  CallScope scope(&call);
  return call_from(call, 0, code, wParam, lParam);
}

void reset_hooks() {
  for (auto& chain : hooks().chains) {
    for (auto& hook : chain) hook->alive = false;
    chain.clear();
  }
}

}  // namespace standin::internal

extern "C" HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE hMod, DWORD threadId) {
  return guarded(static_cast<HHOOK>(nullptr), [&]() -> HHOOK {
    if (idHook < WH_MIN || idHook > WH_MAX) {
      SetLastError(ERROR_INVALID_HOOK_FILTER);
      return nullptr;
    }
    if (proc == nullptr) {
      SetLastError(ERROR_INVALID_FILTER_PROC);
      return nullptr;
    }
    const bool global = threadId == 0;
    if (global && hMod == nullptr) {
      SetLastError(ERROR_HOOK_NEEDS_HMOD);
      return nullptr;
    }
    if (!global && threadId != GetCurrentThreadId()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    if (!is_supported(idHook)) {
      SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
      return nullptr;
    }
    Hooks& h = hooks();
    auto hook = std::make_shared<Hook>();
    hook->type = idHook;
    hook->proc = proc;
    hook->global = global;
    hook->handle = reinterpret_cast<HHOOK>(h.nextHandle);
    h.nextHandle += 4;
    auto& chain = chain_of(idHook);
    // Thread hooks run before global ones; within each kind, newest first.
    auto pos = global ? std::find_if(chain.begin(), chain.end(),
                                     [](const HookRef& other) { return other->global; })
                      : chain.begin();
    chain.insert(pos, hook);
    return hook->handle;
  });
}

extern "C" BOOL UnhookWindowsHookEx(HHOOK hook) {
  for (auto& chain : hooks().chains) {
    auto it = std::find_if(chain.begin(), chain.end(),
                           [hook](const HookRef& h) { return h->handle == hook; });
    if (it == chain.end()) continue;
    (*it)->alive = false;
    chain.erase(it);
    return TRUE;
  }
  SetLastError(ERROR_INVALID_HOOK_HANDLE);
  return FALSE;
}

extern "C" LRESULT CallNextHookEx(HHOOK, int code, WPARAM wParam, LPARAM lParam) {
  auto& calls = hooks().calls;
  if (calls.empty()) return 0;
  ChainCall& call = *calls.back();
  return call_from(call, call.index + 1, code, wParam, lParam);
}

extern "C" BOOL CallMsgFilterA(LPMSG msg, int code) {
  if (msg == nullptr) return FALSE;
  return standin::internal::call_hooks(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(msg)) != 0 ? TRUE : FALSE;
}

std::size_t standin::LiveHookCount() {
  std::size_t count = 0;
  for (const auto& chain : hooks().chains) count += chain.size();
  return count;
}
