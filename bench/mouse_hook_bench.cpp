// The module's mouse hook on a WM_MOUSEMOVE within the double-click
// distance of its reference point (what almost every mouse message is),
// called through the window system's hook chain with the module loaded;
// beside it, the same chain with a hook that only passes the call on.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "cad/app/host_application.h"
#include "cad/app/host_document.h"
#include "cad/db/database.h"
#include "cad/rx/dynamic_linker.h"
#include "cad/rx/rx_dictionary.h"
#include "win32/hook.h"
#include "win32/internal/window_system.h"
#include "win32/message.h"
#include "win32/registry.h"
#include "win32/thread.h"

namespace {

std::string ModulePath() {
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return {};
  const std::filesystem::path program(std::string(self, static_cast<std::size_t>(length)));
  return (program.parent_path().parent_path() / "modules" / "Vistamere.16.arx").string();
}

// The host with one empty drawing open, on a profile of its own, and the
// module loaded when asked; all gone at the end of the benchmark.
class HostScope {
 public:
  explicit HostScope(bool withModule) {
    char pattern[] = "/tmp/mouse-hook-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    m_profile = pattern;
    standin::SetRegistryProfile(m_profile, standin::RegistryUser::kStandard);
    if (!standin::startHost({})) return;
    if (standin::openDocument(std::make_unique<AcDbDatabase>(), "Bench.dwg") == nullptr) return;
    if (withModule && !acrxLoadModule(ModulePath().c_str(), false)) return;
    standin::RunPendingMessages();
    m_ready = true;
  }
  ~HostScope() {
    if (acrxDynamicLinker != nullptr) acrxDynamicLinker->unloadAllOnExit();
    standin::stopHost();
    if (!m_profile.empty()) std::filesystem::remove_all(m_profile);
  }
  HostScope(const HostScope&) = delete;
  HostScope& operator=(const HostScope&) = delete;

  bool ready() const { return m_ready; }

 private:
  std::string m_profile;
  bool m_ready = false;
};

LRESULT CALLBACK PassOn(int code, WPARAM wParam, LPARAM lParam) {
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// What the window system hands a WH_MOUSE hook when it takes a mouse
// movement over the drawing from the queue.
MOUSEHOOKSTRUCTEX MoveAt(int x, int y) {
  MOUSEHOOKSTRUCTEX info{};
  info.pt = POINT{x, y};
  info.hwnd = adsw_acadDocWnd();
  info.wHitTestCode = HTCLIENT;
  return info;
}

void RunChain(benchmark::State& state) {
  // One large movement first, so that the reference point is where the
  // cursor rests; then movements of a pixel or two around it.
  MOUSEHOOKSTRUCTEX far = MoveAt(500, 400);
  standin::internal::call_hooks(WH_MOUSE, HC_ACTION, WM_MOUSEMOVE, reinterpret_cast<LPARAM>(&far));
  MOUSEHOOKSTRUCTEX near[2] = {MoveAt(502, 401), MoveAt(499, 403)};
  std::size_t i = 0;
  for (auto _ : state) {
    LRESULT result = standin::internal::call_hooks(WH_MOUSE, HC_ACTION, WM_MOUSEMOVE,
                                                   reinterpret_cast<LPARAM>(&near[i++ & 1]));
    benchmark::DoNotOptimize(result);
  }
}

void BM_MouseHookWithinThreshold(benchmark::State& state) {
  HostScope host(true);
  if (!host.ready() || !standin::internal::has_hooks(WH_MOUSE)) {
    state.SkipWithError("the module did not load or installed no mouse hook");
    return;
  }
  RunChain(state);
}
BENCHMARK(BM_MouseHookWithinThreshold);

void BM_HookThatPassesTheCallOn(benchmark::State& state) {
  HostScope host(false);
  HHOOK hook = host.ready() ? SetWindowsHookExA(WH_MOUSE, PassOn, nullptr, GetCurrentThreadId()) : nullptr;
  if (hook == nullptr) {
    state.SkipWithError("the host did not start or the hook was refused");
    return;
  }
  RunChain(state);
  UnhookWindowsHookEx(hook);
}
BENCHMARK(BM_HookThatPassesTheCallOn);

}  // namespace
