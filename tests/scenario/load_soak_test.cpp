// Load and unload cycles in one process: after each unload the host's
// windows, hooks, GDI objects, run-time classes, commands, LISP functions
// and services are back where they were before the first load, and (under
// LeakSanitizer) nothing of the module stays on the heap. The long soak is
// bench/module_load_bench.cpp.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

#include "cad/app/host_document.h"
#include "cad/ed/command_processor.h"
#include "cad/ed/lisp/external_functions.h"
#include "cad/rx/dynamic_linker.h"
#include "cad/rx/rx_dictionary.h"
#include "framework/afx.h"
#include "scenario/module_scenario.h"
#include "win32/clock.h"
#include "win32/gdi.h"
#include "win32/hook.h"
#include "win32/window_system.h"

namespace hover_test {
namespace {

constexpr int kCycles = 20;

// What the host holds that a module adds to and must give back.
struct HostCounts {
  std::size_t windows = 0;
  std::size_t hooks = 0;
  std::size_t gdiObjects = 0;
  std::size_t classes = 0;
  std::size_t commands = 0;
  std::size_t lispFunctions = 0;
  std::size_t services = 0;
  std::size_t resourceLibraries = 0;
  bool operator==(const HostCounts&) const = default;
};

struct Count {
  const char* name;
  std::size_t HostCounts::*field;
};

constexpr Count kCounts[] = {
    {"windows", &HostCounts::windows},
    {"hooks", &HostCounts::hooks},
    {"GDI objects", &HostCounts::gdiObjects},
    {"classes", &HostCounts::classes},
    {"commands", &HostCounts::commands},
    {"LISP functions", &HostCounts::lispFunctions},
    {"services", &HostCounts::services},
    {"resource libraries", &HostCounts::resourceLibraries},
};

void PrintTo(const HostCounts& c, std::ostream* out) {
  *out << "{windows " << c.windows << ", hooks " << c.hooks << ", GDI objects " << c.gdiObjects << ", classes "
       << c.classes << ", commands " << c.commands << ", LISP functions " << c.lispFunctions << ", services "
       << c.services << ", resource libraries " << c.resourceLibraries << "}";
}

HostCounts CountNow() {
  HostCounts c;
  c.windows = standin::LiveWindowCount();
  c.hooks = standin::LiveHookCount();
  c.gdiObjects = standin::LiveGdiObjectCount();
  c.classes = acrxClassDictionary->numEntries();
  c.commands = standin::commandCount();
  c.lispFunctions = standin::externalFunctionCount();
  c.services = acrxServiceDictionary->numEntries();
  c.resourceLibraries = AfxGetAppModuleState()->m_libraryList.size();
  return c;
}

class LoadSoak : public ModuleScenario {};

INSTANTIATE_TEST_SUITE_P(BothBuilds, LoadSoak, ::testing::ValuesIn(kBothBuilds), CaseName);

// Each cycle uses what a load creates: the popup shown over the line (its
// window, font and brushes), the LISP function called, a second document
// opened (it gets the function too) and closed, before the unload in even
// cycles and after it in odd ones.
TEST_P(LoadSoak, LoadUnloadCyclesGiveBackEverythingTheModuleTook) {
  const HostCounts before = CountNow();
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    Load();
    ASSERT_TRUE(IsLoaded());
    session().RestOn(kOnLine);
    standin::AdvanceClock(500);
    ASSERT_TRUE(session().PopupShown());
    // Every count has something of the module in it, or the soak would
    // prove nothing for it.
    const HostCounts loaded = CountNow();
    for (const Count& count : kCounts) {
      SCOPED_TRACE(count.name);
      EXPECT_GT(loaded.*count.field, before.*count.field);
    }
    EXPECT_EQ(Settings(), "(500 1 0 1 1 0 -1)");
    standin::HostDocument* second = standin::openDocument(nullptr, "Second.dwg");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Settings(), "(500 1 0 1 1 0 -1)");
    const bool closeFirst = cycle % 2 == 0;
    if (closeFirst) {
      ASSERT_TRUE(standin::closeDocument(second));
    }
    Unload();
    ASSERT_FALSE(IsLoaded());
    if (!closeFirst) {
      ASSERT_TRUE(standin::closeDocument(second));
    }
    ASSERT_TRUE(standin::activateDocument(session().document()));
    standin::RunPendingMessages();
    ASSERT_EQ(CountNow(), before);
    // The drawing window a show suspended draws again, so the next load's
    // pick finds it under the cursor.
    ASSERT_TRUE(IsWindowVisible(session().View()));
  }
}

}  // namespace
}  // namespace hover_test
