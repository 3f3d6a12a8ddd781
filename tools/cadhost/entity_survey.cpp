// cadhost --inspect: zoom to each entity, rest the cursor on a point of it
// that picks it, let the hover timer expire and read the popup back.
#include "entity_survey.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "cad/app/host_application.h"
#include "cad/app/host_document.h"
#include "cad/app/paint/command_line_painter.h"
#include "cad/db/database.h"
#include "cad/db/entities/entity.h"
#include "cad/db/tables/block_table.h"
#include "cad/ed/selection.h"
#include "cad/ed/system_variables.h"
#include "cad/rx/rx_class.h"
#include "host_session.h"
#include "screen_probe.h"
#include "survey_picture.h"
#include "view_control.h"
#include "win32/clock.h"
#include "win32/input.h"
#include "win32/message.h"
#include "win32/registry.h"
#include "win32/system_metrics.h"
#include "win32/window.h"

namespace cadhost {

namespace {

constexpr DWORD kDefaultTimerInterval = 500;
// Points of an outline tried before giving up on an entity.
constexpr std::size_t kMaxCandidates = 64;
// The zoom window is the entity's box grown by this share of its size on
// each side, as a user draws it a little larger than the object.
constexpr double kZoomMargin = 0.05;

// The hover delay the module reads at start-up, as the user stored it.
DWORD StoredTimerInterval() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Quorvane\\Vistamere\\3.0\\Settings", 0,
                    KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return kDefaultTimerInterval;
  DWORD type = 0, value = 0, size = sizeof value;
  const LSTATUS status = RegQueryValueExA(key, "TimerInterval", nullptr, &type,
                                          reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value)
    return kDefaultTimerInterval;
  return value;
}

int PickBox() {
  resbuf rb{};
  if (acedGetVar("PICKBOX", &rb) != RTNORM || rb.restype != RTSHORT) return 3;
  return rb.resval.rint;
}

struct EntityFacts {
  AcDbObjectId id;
  std::string handle;
  std::string type;
  bool hasBox = false;
  AcGePoint3d low, high;
  std::vector<AcGePoint3d> candidates;
};

// Where a user would rest the cursor: the middle of each piece of the
// outline first (an end is often shared with a neighbour), then the inside
// of filled shapes, then the corners.
std::vector<AcGePoint3d> OutlinePoints(const standin::EntityOutline& outline) {
  std::vector<AcGePoint3d> middles, insides, corners;
  for (const auto& path : outline.paths) {
    const std::size_t n = path.points.size();
    if (n == 0) continue;
    const std::size_t segments = path.closed && n > 2 ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
      const AcGePoint3d& a = path.points[i];
      const AcGePoint3d& b = path.points[(i + 1) % n];
      middles.emplace_back((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
    }
    if (path.closed && path.filled) {
      AcGePoint3d centre(0, 0, 0);
      for (const AcGePoint3d& p : path.points)
        centre = AcGePoint3d(centre.x + p.x, centre.y + p.y, centre.z + p.z);
      insides.emplace_back(centre.x / n, centre.y / n, centre.z / n);
    }
    corners.insert(corners.end(), path.points.begin(), path.points.end());
  }
  std::vector<AcGePoint3d> all = std::move(middles);
  all.insert(all.end(), insides.begin(), insides.end());
  all.insert(all.end(), corners.begin(), corners.end());
  if (all.size() <= kMaxCandidates) return all;
  // Evenly over the whole list, so that a long polyline is tried along its length.
  std::vector<AcGePoint3d> sampled;
  for (std::size_t i = 0; i < kMaxCandidates; ++i)
    sampled.push_back(all[i * all.size() / kMaxCandidates]);
  return sampled;
}

bool ReadFacts(AcDbObjectId id, EntityFacts& facts) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) return false;
  facts.id = id;
  char handle[17] = {};
  entity->getHandle().getIntoAsciiBuffer(handle, sizeof handle);
  facts.handle = handle;
  facts.type = entity->isA() != nullptr ? entity->isA()->dxfName() : "";
  AcDbExtents extents;
  if (entity->getGeomExtents(extents) == Acad::eOk && !extents.isEmpty()) {
    facts.hasBox = true;
    facts.low = extents.minPoint();
    facts.high = extents.maxPoint();
  }
  standin::EntityOutline outline;
  entity->standinOutline(outline);
  facts.candidates = OutlinePoints(outline);
  // What a user zooms to is what shows: the outline, with the extents
  // (rays and construction lines have none, only the stretch of them the
  // outline names).
  for (const auto& path : outline.paths) {
    for (const AcGePoint3d& p : path.points) {
      if (!facts.hasBox) facts.low = facts.high = p;
      facts.low = AcGePoint3d(std::min(facts.low.x, p.x), std::min(facts.low.y, p.y), 0);
      facts.high = AcGePoint3d(std::max(facts.high.x, p.x), std::max(facts.high.y, p.y), 0);
      facts.hasBox = true;
    }
  }
  entity->close();
  return true;
}

bool ZoomTo(const EntityFacts& facts) {
  if (!facts.hasBox) return false;
  const double size = std::max({facts.high.x - facts.low.x, facts.high.y - facts.low.y, 0.0});
  // A point or a tiny object: a window of one drawing unit around it.
  const double margin = size > 0 ? size * kZoomMargin : 0.5;
  return ZoomWindow(facts.low.x - margin, facts.low.y - margin, facts.high.x + margin,
                    facts.high.y + margin);
}

// Where the cursor rests: the screen pixel of a candidate at which a pick
// finds the entity, and the world point that pixel shows.
struct PickPoint {
  bool found = false;
  POINT screen{};
  double x = 0, y = 0;
  // When none is found: what the pick found instead at the candidates.
  AcDbObjectId other;
  bool inView = false;
};

PickPoint FindPickPoint(AcDbDatabase& db, const EntityFacts& facts) {
  PickPoint point;
  const double aperture = PickBox() * UnitsPerPixel();
  for (const AcGePoint3d& candidate : facts.candidates) {
    POINT pixel{};
    double world[3] = {};
    if (!WorldToScreen(candidate.x, candidate.y, pixel) || !ScreenToWorld(pixel, world)) continue;
    point.inView = true;
    standin::PickResult result;
    if (!standin::pickAt(db, AcGePoint3d(world[0], world[1], world[2]), aperture, result)) continue;
    if (result.entity != facts.id) {
      if (point.other.isNull()) point.other = result.entity;
      continue;
    }
    point.found = true;
    point.screen = pixel;
    point.x = world[0];
    point.y = world[1];
    return point;
  }
  return point;
}

std::string NotPickedReason(const EntityFacts& facts, const PickPoint& point) {
  if (facts.candidates.empty()) return "it shows nothing a pick could find";
  if (!point.inView) return "no point of it lies in the view";
  if (point.other.isNull()) return "no point of it picks it (the pick finds nothing there)";
  char handle[17] = {};
  point.other.handle().getIntoAsciiBuffer(handle, sizeof handle);
  return std::string("no point of it picks it (the pick finds ") + handle + " there)";
}

// A point of the screen far from `target` on both axes, so that resting
// there and coming back counts as a real movement for the hover.
POINT AwayFrom(POINT target) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  return POINT{target.x < width / 2 ? width - 1 : 0, target.y < height / 2 ? height - 1 : 0};
}

void PrintLine(const EntityFacts& facts, const double* x, const double* y, const std::string* popup,
               const char* reason, const std::string* picture = nullptr) {
  std::string line =
      "{\"handle\": " + JsonString(facts.handle) + ", \"type\": " + JsonString(facts.type);
  line += ", \"x\": " + (x != nullptr ? JsonNumber(*x) : std::string("null"));
  line += ", \"y\": " + (y != nullptr ? JsonNumber(*y) : std::string("null"));
  line += ", \"popup\": " + (popup != nullptr ? JsonString(*popup) : std::string("null"));
  if (reason != nullptr) line += ", \"reason\": " + JsonString(reason);
  if (picture != nullptr) line += ", \"picture\": " + JsonString(*picture);
  line += "}\n";
  std::fputs(line.c_str(), stdout);
}

std::vector<AcDbObjectId> ModelSpaceEntities(AcDbDatabase& db) {
  std::vector<AcDbObjectId> ids;
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return ids;
  for (AcDbObjectId id : space->standinEntityIds())
    if (!id.isErased()) ids.push_back(id);
  space->close();
  return ids;
}

}  // namespace

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string JsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  std::string number(text, ec == std::errc() ? end : text);
  if (number.find_first_of(".e") == std::string::npos) number += ".0";
  return number;
}

int RunInspect(const std::string& drawing, const std::vector<std::string>& modules,
               CommandLineEcho& quiet, const std::string& pictures) {
  if (!pictures.empty()) {
    std::error_code error;
    std::filesystem::create_directories(pictures, error);
    if (error || !std::filesystem::is_directory(pictures)) {
      std::fprintf(stderr, "cadhost: the pictures folder %s cannot be made\n", pictures.c_str());
      return 1;
    }
  }
  if (!OpenDrawing(drawing, quiet, true)) return 1;
  std::vector<std::string> toLoad = modules;
  if (toLoad.empty()) {
    const std::string path = DefaultModulePath();
    if (path.empty()) {
      std::fprintf(stderr, "cadhost: the modules folder beside the program cannot be found\n");
      return 1;
    }
    toLoad.push_back(path);
  }
  for (const std::string& module : toLoad)
    if (!LoadModule(module, quiet)) return 1;
  standin::RunPendingMessages();

  standin::HostDocument* document = standin::currentDocument();
  if (document == nullptr) {
    std::fprintf(stderr, "cadhost: %s: no document is open\n", drawing.c_str());
    return 1;
  }
  // The module stores its defaults when it starts, so the value is read
  // after loading it.
  // The clock runs a millisecond past the delay (kept to what SetTimer
  // takes, so that the sum does not wrap).
  const DWORD wait = std::min<DWORD>(StoredTimerInterval(), 0x7FFFFFFE) + 1;
  std::size_t index = 0;
  for (const AcDbObjectId id : ModelSpaceEntities(*document->database())) {
    ++index;
    EntityFacts facts;
    if (!ReadFacts(id, facts)) continue;
    if (!ZoomTo(facts)) {
      PrintLine(facts, nullptr, nullptr, nullptr, "it has no extent to zoom to");
      continue;
    }
    const PickPoint point = FindPickPoint(*document->database(), facts);
    if (!point.found) {
      const std::string reason = NotPickedReason(facts, point);
      PrintLine(facts, nullptr, nullptr, nullptr, reason.c_str());
      continue;
    }
    const POINT target = point.screen;
    const double x = point.x, y = point.y;
    // The hover engine watches the focus: the drawing window has it, as
    // after a click into it.
    if (GetFocus() != adsw_acadDocWnd()) SetFocus(adsw_acadDocWnd());
    const POINT away = AwayFrom(target);
    standin::MoveMouse(away.x, away.y);
    standin::RunPendingMessages();
    standin::MoveMouse(target.x, target.y);
    standin::RunPendingMessages();
    standin::AdvanceClock(wait);
    const PopupView popup = ReadPopup();
    if (!popup.visible) {
      PrintLine(facts, &x, &y, nullptr, "the popup was not shown");
      continue;
    }
    std::string text;
    for (std::size_t i = 0; i < popup.lines.size(); ++i)
      text += (i == 0 ? "" : "\n") + popup.lines[i];
    if (pictures.empty()) {
      PrintLine(facts, &x, &y, &text, nullptr);
      continue;
    }
    // What is waiting to be painted shows before the picture is taken.
    standin::refreshCommandLineWindow();
    standin::RunPendingMessages();
    const std::string name = SurveyPictureName(index, facts.handle, facts.type);
    const std::string path = (std::filesystem::path(pictures) / name).string();
    if (!standin::WritePicturePng(SurveyPicture(popup.rect, target), path.c_str())) {
      std::fprintf(stderr, "cadhost: %s cannot be written\n", path.c_str());
      PrintLine(facts, &x, &y, &text, nullptr);
      continue;
    }
    PrintLine(facts, &x, &y, &text, nullptr, &name);
  }
  std::fflush(stdout);
  return 0;
}

}  // namespace cadhost
