// Loading the module into a running host with a drawing open, and the long
// soak of load and unload cycles. BM_LoadModule times acrxLoadModule whole
// (LoadLibraryA, kInitAppMsg, then kLoadDwgMsg for the one open document),
// the unload between iterations untimed. BM_LoadUnloadSoak runs 1,000
// cycles per build, each showing the popup, calling the LISP function and
// opening and closing a second document, and reports how far each of the
// host's counts and the heap moved.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "cad/app/host_application.h"
#include "cad/app/host_document.h"
#include "cad/app/view_coordinates.h"
#include "cad/db/database.h"
#include "cad/ed/command_line.h"
#include "cad/ed/command_processor.h"
#include "cad/ed/lisp/external_functions.h"
#include "cad/ed/system_variables.h"
#include "cad/rx/dynamic_linker.h"
#include "cad/rx/host_profile.h"
#include "cad/rx/rx_dictionary.h"
#include "cad/support/drawing_builder.h"
#include "framework/afx.h"
#include "win32/clock.h"
#include "win32/gdi.h"
#include "win32/hook.h"
#include "win32/input.h"
#include "win32/message.h"
#include "win32/registry.h"
#include "win32/user32.h"
#include "win32/window_system.h"

namespace {

constexpr int kSoakCycles = 1000;

struct Build {
  const char* path;
  standin::HostVersion host;
};

Build BuildFor(int release) {
  if (release == 15) return {VISTAMERE_15_PATH, standin::HostVersion::k2002};
  return {VISTAMERE_16_PATH, standin::HostVersion::k2006};
}

// The host started as one release with a profile of its own and one
// document holding a line from (1, 1) to (5, 1); stopped and the profile
// removed when it goes.
class LoadHost {
 public:
  explicit LoadHost(standin::HostVersion version) {
    std::string pattern = (std::filesystem::temp_directory_path() / "module-load-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    m_profile = pattern;
    standin::ResetWindowSystem();
    standin::resetSessionVariables();
    if (standin::SetRegistryProfile(m_profile, standin::RegistryUser::kStandard) != ERROR_SUCCESS) return;
    if (!standin::startHost({version, standin::HostProduct::kAutoCAD})) return;
    auto db = std::make_unique<AcDbDatabase>();
    {
      standin::DrawingBuilder b(*db);
      b.line({1, 1, 0}, {5, 1, 0});
    }
    m_document = standin::openDocument(std::move(db), "Plan.dxf");
    m_ready = m_document != nullptr && m_document->setView({6.0, 4.5, 9.0});
  }
  ~LoadHost() {
    if (acrxDynamicLinker != nullptr) acrxDynamicLinker->unloadAllOnExit();
    standin::stopHost();
    standin::ResetWindowSystem();
    standin::resetSessionVariables();
    standin::setHostProfile(standin::HostProfile{});
    std::error_code ignored;
    if (!m_profile.empty()) std::filesystem::remove_all(m_profile, ignored);
  }
  LoadHost(const LoadHost&) = delete;
  LoadHost& operator=(const LoadHost&) = delete;

  bool ready() const { return m_ready; }
  standin::HostDocument* document() const { return m_document; }

 private:
  std::string m_profile;
  standin::HostDocument* m_document = nullptr;
  bool m_ready = false;
};

void BM_LoadModule(benchmark::State& state) {
  const Build build = BuildFor(static_cast<int>(state.range(0)));
  LoadHost host(build.host);
  if (!host.ready()) {
    state.SkipWithError("the host could not be started with a drawing open");
    return;
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = acrxLoadModule(build.path, false);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    standin::RunPendingMessages();
    if (!loaded || !acrxUnloadModule(build.path)) {
      state.SkipWithError(loaded ? "the module did not unload" : "the module did not load");
      return;
    }
  }
}
BENCHMARK(BM_LoadModule)->Arg(16)->Arg(15)->UseManualTime()->Unit(benchmark::kMillisecond);

// What the host holds that a module adds to and must give back.
struct Counts {
  double windows, hooks, gdiObjects, classes, commands, lispFunctions, services, resourceLibraries, heapBytes;
};

Counts CountNow() {
  return {static_cast<double>(standin::LiveWindowCount()),
          static_cast<double>(standin::LiveHookCount()),
          static_cast<double>(standin::LiveGdiObjectCount()),
          static_cast<double>(acrxClassDictionary->numEntries()),
          static_cast<double>(standin::commandCount()),
          static_cast<double>(standin::externalFunctionCount()),
          static_cast<double>(acrxServiceDictionary->numEntries()),
          static_cast<double>(AfxGetAppModuleState()->m_libraryList.size()),
          static_cast<double>(mallinfo2().uordblks)};
}

bool PopupShown() {
  HWND popup = FindWindowExA(adsw_acadMainWnd(), nullptr, "VISTAMERE", nullptr);
  return popup != nullptr && IsWindowVisible(popup);
}

// The screen pixel of a point of the drawing in the current view.
POINT ScreenOf(double x, double y) {
  const ads_point world = {x, y, 0.0};
  CPoint pixel(0, 0);
  acedCoordFromWorldToPixel(kHostModelViewportNumber, world, pixel);
  POINT screen{pixel.x, pixel.y};
  ClientToScreen(adsw_acadDocWnd(), &screen);
  return screen;
}

bool SettingsAnswered() {
  standin::clearCommandLine();
  standin::queueCommandInput("(vistamere)\n");
  standin::RunPendingMessages();
  return standin::commandLineText().find("(500 1 0 1 1 0 -1)") != std::string::npos;
}

// One cycle as a user would run it: load, rest on the line until the popup
// shows, call the LISP function, open a second document and call it there,
// close that document before the unload (even cycles) or after it (odd
// ones). false when any step failed.
bool Cycle(LoadHost& host, const char* path, int cycle) {
  if (!acrxLoadModule(path, false)) return false;
  standin::RunPendingMessages();
  const POINT line = ScreenOf(3.0, 1.0);
  standin::MoveMouse(line.x + 40, line.y + 40);
  standin::RunPendingMessages();
  standin::MoveMouse(line.x, line.y);
  standin::RunPendingMessages();
  standin::AdvanceClock(500);
  bool ok = PopupShown() && SettingsAnswered();
  standin::HostDocument* second = standin::openDocument(nullptr, "Second.dwg");
  ok = ok && second != nullptr && SettingsAnswered();
  const bool closeFirst = cycle % 2 == 0;
  if (closeFirst && second != nullptr) ok = standin::closeDocument(second) && ok;
  ok = acrxUnloadModule(path) && ok;
  if (!closeFirst && second != nullptr) ok = standin::closeDocument(second) && ok;
  ok = standin::activateDocument(host.document()) && ok;
  standin::RunPendingMessages();
  // A drawing window left without redrawing would hide it from the next pick.
  return ok && IsWindowVisible(adsw_acadDocWnd());
}

// One run of kSoakCycles cycles; the counters are how far each count moved
// from before the first load to after the last unload (0 for each), the
// heap's growth over the cycles after the first and over the second half
// (a steady leak shows in both), and the cycles in which a step failed.
void BM_LoadUnloadSoak(benchmark::State& state) {
  const Build build = BuildFor(static_cast<int>(state.range(0)));
  LoadHost host(build.host);
  if (!host.ready()) {
    state.SkipWithError("the host could not be started with a drawing open");
    return;
  }
  for (auto _ : state) {
    const Counts before = CountNow();
    // The heap is measured from after the first cycle, so that its figure
    // leaves out what the first load leaves for good (the loader's and the
    // C++ runtime's caches); LeakSanitizer judges those.
    int failed = Cycle(host, build.path, 0) ? 0 : 1;
    const double heapBefore = CountNow().heapBytes;
    double heapHalfway = heapBefore;
    for (int cycle = 1; cycle < kSoakCycles; ++cycle) {
      if (!Cycle(host, build.path, cycle)) ++failed;
      if (cycle == kSoakCycles / 2) heapHalfway = CountNow().heapBytes;
    }
    const Counts after = CountNow();
    state.counters["cycles"] = kSoakCycles;
    state.counters["failed_cycles"] = failed;
    state.counters["windows"] = after.windows - before.windows;
    state.counters["hooks"] = after.hooks - before.hooks;
    state.counters["gdi_objects"] = after.gdiObjects - before.gdiObjects;
    state.counters["classes"] = after.classes - before.classes;
    state.counters["commands"] = after.commands - before.commands;
    state.counters["lisp_functions"] = after.lispFunctions - before.lispFunctions;
    state.counters["services"] = after.services - before.services;
    state.counters["resource_libraries"] = after.resourceLibraries - before.resourceLibraries;
    state.counters["heap_bytes"] = after.heapBytes - heapBefore;
    state.counters["heap_bytes_second_half"] = after.heapBytes - heapHalfway;
  }
}
BENCHMARK(BM_LoadUnloadSoak)->Arg(16)->Arg(15)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
