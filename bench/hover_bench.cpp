// Hover to popup with the module loaded: from the expiry of the hover timer
// over an entity to the popup shown beside the cursor (pick, describe,
// measure, show), on a drawing of a million mixed entities built through
// the database API. Beside it, the same on a drawing of a hundred entities,
// and the expiry over empty space of the large drawing (a pick that finds
// nothing, no popup).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "cad/app/host_application.h"
#include "cad/app/host_document.h"
#include "cad/db/database.h"
#include "cad/db/entities/arc.h"
#include "cad/db/entities/circle.h"
#include "cad/db/entities/line.h"
#include "cad/db/entities/point.h"
#include "cad/db/entities/polyline.h"
#include "cad/db/entities/text.h"
#include "cad/db/tables/block_table.h"
#include "cad/ge/point2d.h"
#include "cad/rx/dynamic_linker.h"
#include "cad/rx/rx_dictionary.h"
#include "win32/clock.h"
#include "win32/input.h"
#include "win32/message.h"
#include "win32/registry.h"
#include "win32/window.h"

namespace {

// Entities sit in square cells of this size, in rows of kRow cells.
constexpr double kCell = 10.0;
constexpr int kRow = 1000;
constexpr DWORD kTimerInterval = 500;

std::string ModulePath() {
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return {};
  const std::filesystem::path program(std::string(self, static_cast<std::size_t>(length)));
  return (program.parent_path().parent_path() / "modules" / "Vistamere.16.arx").string();
}

AcDbEntity* MakeEntity(int index) {
  const double x = (index % kRow) * kCell, y = (index / kRow) * kCell;
  switch (index % 6) {
    case 0: return new AcDbLine(AcGePoint3d(x + 1, y + 5, 0), AcGePoint3d(x + 9, y + 5, 0));
    case 1: return new AcDbCircle(AcGePoint3d(x + 5, y + 5, 0), AcGeVector3d(0, 0, 1), 3.0);
    case 2: return new AcDbArc(AcGePoint3d(x + 5, y + 5, 0), 3.0, 0.0, 3.0);
    case 3: return new AcDbText(AcGePoint3d(x + 1, y + 4, 0), "Room 101", AcDbObjectId::kNull, 2.0);
    case 4: {
      auto* polyline = new AcDbPolyline();
      polyline->addVertexAt(0, AcGePoint2d(x + 1, y + 1));
      polyline->addVertexAt(1, AcGePoint2d(x + 9, y + 1));
      polyline->addVertexAt(2, AcGePoint2d(x + 9, y + 9));
      polyline->setClosed(true);
      return polyline;
    }
    default: return new AcDbPoint(AcGePoint3d(x + 5, y + 5, 0));
  }
}

std::unique_ptr<AcDbDatabase> MakeDrawing(int count) {
  auto db = std::make_unique<AcDbDatabase>();
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return nullptr;
  for (int i = 0; i < count; ++i) {
    AcDbEntity* entity = MakeEntity(i);
    if (space->appendAcDbEntity(entity) != Acad::eOk) {
      delete entity;
      space->close();
      return nullptr;
    }
    entity->close();
  }
  space->close();
  return db;
}

// The host with one drawing of `count` entities, the module loaded, the
// view on a few cells around the middle of the drawing. One at a time:
// asking for another size closes the previous one.
class HoverHost {
 public:
  static HoverHost* For(int count) {
    static std::unique_ptr<HoverHost> current;
    if (current == nullptr || current->m_count != count) {
      current.reset();
      current.reset(new HoverHost(count));
    }
    return current->m_ready ? current.get() : nullptr;
  }

  ~HoverHost() {
    if (acrxDynamicLinker != nullptr) acrxDynamicLinker->unloadAllOnExit();
    standin::stopHost();
    if (!m_profile.empty()) std::filesystem::remove_all(m_profile);
  }

  // The screen pixel of a world point of the view.
  POINT ScreenOf(double x, double y) const {
    RECT client{};
    GetClientRect(m_document->viewWindow(), &client);
    const standin::ViewGeometry& view = m_document->view();
    const double unitsPerPixel = view.height / client.bottom;
    POINT pixel{static_cast<LONG>(client.right / 2.0 + (x - view.centerX) / unitsPerPixel),
                static_cast<LONG>(client.bottom / 2.0 - (y - view.centerY) / unitsPerPixel)};
    ClientToScreen(m_document->viewWindow(), &pixel);
    return pixel;
  }

  // The world point of the middle cell's line.
  double LineX() const { return m_middleX + 5.0; }
  double LineY() const { return m_middleY + 5.0; }
  double MiddleX() const { return m_middleX; }
  double MiddleY() const { return m_middleY; }

 private:
  explicit HoverHost(int count) : m_count(count) {
    char pattern[] = "/tmp/hover-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    m_profile = pattern;
    standin::SetRegistryProfile(m_profile, standin::RegistryUser::kStandard);
    if (!standin::startHost({})) return;
    std::unique_ptr<AcDbDatabase> db = MakeDrawing(count);
    if (db == nullptr) return;
    m_document = standin::openDocument(std::move(db), "Hover.dwg");
    if (m_document == nullptr) return;
    // The middle cell that holds a line (index divisible by 6).
    int middle = (count / kRow / 2) * kRow + kRow / 2;
    if (middle >= count) middle = 0;
    middle -= middle % 6;
    m_middleX = (middle % kRow) * kCell;
    m_middleY = (middle / kRow) * kCell;
    if (!m_document->setView({m_middleX + 5.0, m_middleY + 5.0, 4 * kCell})) return;
    if (!acrxLoadModule(ModulePath().c_str(), false)) return;
    standin::RunPendingMessages();
    m_ready = true;
  }

  int m_count;
  std::string m_profile;
  standin::HostDocument* m_document = nullptr;
  double m_middleX = 0, m_middleY = 0;
  bool m_ready = false;
};

bool PopupVisible() {
  HWND popup = FindWindowExA(adsw_acadMainWnd(), nullptr, "VISTAMERE", nullptr);
  return popup != nullptr && IsWindowVisible(popup);
}

// Each iteration moves the cursor away and back (the hover timer restarts,
// not timed) and then times the clock running past the timer's expiry.
void Hover(benchmark::State& state, HoverHost& host, POINT target, bool expectPopup) {
  const POINT away{target.x + 200, target.y + 150};
  for (auto _ : state) {
    standin::MoveMouse(away.x, away.y);
    standin::RunPendingMessages();
    standin::MoveMouse(target.x, target.y);
    standin::RunPendingMessages();
    const auto start = std::chrono::steady_clock::now();
    standin::AdvanceClock(kTimerInterval);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    if (PopupVisible() != expectPopup) {
      state.SkipWithError(expectPopup ? "the popup was not shown" : "a popup was shown over empty space");
      return;
    }
  }
}

void BM_HoverToPopup(benchmark::State& state) {
  HoverHost* host = HoverHost::For(static_cast<int>(state.range(0)));
  if (host == nullptr) {
    state.SkipWithError("the host, the drawing or the module could not be set up");
    return;
  }
  Hover(state, *host, host->ScreenOf(host->LineX(), host->LineY()), true);
}
BENCHMARK(BM_HoverToPopup)->Arg(100)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_HoverOverEmptySpace(benchmark::State& state) {
  HoverHost* host = HoverHost::For(static_cast<int>(state.range(0)));
  if (host == nullptr) {
    state.SkipWithError("the host, the drawing or the module could not be set up");
    return;
  }
  // The corner of a cell, between the shapes of four cells.
  Hover(state, *host, host->ScreenOf(host->MiddleX() + 0.2, host->MiddleY() + 0.2), false);
}
BENCHMARK(BM_HoverOverEmptySpace)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
