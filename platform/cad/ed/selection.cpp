// acedSSGet and the calls on selection sets.
//
// Status: point picks (plain and ":N"), "_P", "_I", "_X" with a filter of
// groups 0 and 8, and the interactive prompt (through the command
// processor) run. Windows, crossings, polygons, fences, "_L", "_A", "_G",
// "_B", "_M" and the modifiers other than ":N" and ":S" fail with RTERROR,
// as does a filter with any other group or with -4 operators. PICKSTYLE is
// read but changes nothing: the stand-in's drawings hold no groups and its
// hatches keep no boundary objects, so a pick never takes anything with it.
// The stand-in's views are plan views of the WCS: chains carry no view
// vectors.
#include "cad/ed/selection.h"

#include "cad/ed/internal/interactive_selection.h"
#include "cad/ed/internal/pick_index_cache.h"
#include "cad/ed/internal/pick_objects.h"
#include "cad/ed/internal/selection_set.h"
#include "cad/ed/internal/selection_set_history.h"
#include "cad/ed/system_variables.h"

#include "cad/db/database.h"
#include "cad/db/entities/entity.h"
#include "cad/db/tables/block_table.h"
#include "cad/db/tables/layer_table.h"
#include "cad/ge/matrix3d.h"
#include "cad/rx/rx_class.h"

#include <cctype>
#include <cmath>
#include <string_view>

namespace {

using standin::internal::PickRecord;
using standin::internal::SelectionSet;

standin::ViewScaleProvider s_viewScale = nullptr;

// ---- Modes.

enum class Mode { kPick, kPrevious, kImplied, kAll, kInteractive };

struct ParsedMode {
  Mode mode = Mode::kPick;
  bool nested = false;
};

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool parse_mode(const ACHAR* str, bool hasPoint, ParsedMode& parsed) {
  std::string_view text = str != nullptr ? str : "";
  if (text.empty()) {
    parsed.mode = hasPoint ? Mode::kPick : Mode::kInteractive;
    return true;
  }
  if (text.front() == '_') text.remove_prefix(1);
  if (text.size() == 1) {
    switch (upper(text.front())) {
      case 'P': parsed.mode = Mode::kPrevious; return true;
      case 'I': parsed.mode = Mode::kImplied; return true;
      case 'X': parsed.mode = Mode::kAll; return true;
      default: return false;
    }
  }
  // Modifiers of a pick: ":N" nested, ":S" single (a pick is one already).
  if (text.empty() || text.front() != ':' || !hasPoint) return false;
  parsed.mode = Mode::kPick;
  while (!text.empty()) {
    if (text.size() < 2 || text.front() != ':') return false;
    const char modifier = upper(text[1]);
    if (modifier == 'N')
      parsed.nested = true;
    else if (modifier != 'S')
      return false;
    text.remove_prefix(2);
  }
  return true;
}

// ---- Session values.

int session_short(const char* name, int fallback) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSHORT) return fallback;
  return rb.resval.rint;
}

double view_scale() {
  const double scale = s_viewScale != nullptr ? s_viewScale() : 1.0;
  return std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
}

// ---- Results.

// Makes a new set from `found` and names it in ss; the drawing's 'Previous'
// set becomes those entities unless told otherwise. False (ss untouched)
// when 128 sets are open.
bool hand_out(AcDbDatabase& db, SelectionSet found, ads_name ss, bool becomesPrevious) {
  ads_name name;
  SelectionSet* set = standin::internal::new_selection_set(name);
  if (set == nullptr) return false;
  if (becomesPrevious) {
    standin::internal::SelectionHistory& history = standin::internal::selection_history(db);
    history.previous = found;
    history.hasPrevious = true;
  }
  *set = std::move(found);
  ss[0] = name[0];
  ss[1] = name[1];
  return true;
}

int pick(AcDbDatabase& db, const double* ucsPoint, bool nested, ads_name ss) {
  AcGeMatrix3d ucsToWorld;
  if (!acdbUcsMatrix(ucsToWorld, &db)) return RTERROR;
  const AcGePoint3d world = ucsToWorld * AcGePoint3d(ucsPoint[0], ucsPoint[1], ucsPoint[2]);
  standin::internal::PickQuery query;
  query.x = world.x;
  query.y = world.y;
  query.aperture = session_short("PICKBOX", 3) * view_scale();
  standin::internal::PickHit hit;
  if (!standin::internal::pick_in_space(db, db.currentSpaceId(), query, hit)) return RTERROR;
  PickRecord record;
  record.point = world;
  if (nested && !hit.containers.empty()) {
    record.containers = hit.containers;
    record.nested = hit.nested;
    record.nestedPoint = hit.nestedToWorld.inverse() * world;
  }
  SelectionSet found;
  found.addPicked(hit.entity, std::move(record));
  return hand_out(db, std::move(found), ss, true) ? RTNORM : RTERROR;
}

// ---- "_X" and its filter.

// The host's wildcards as far as the stand-in reads them: alternatives
// split by ',', '*' for any run and '?' for one character, case ignored.
bool matches_one(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0, starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || upper(pattern[p]) == upper(text[t]))) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starT = t;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool matches(std::string_view pattern, std::string_view text) {
  for (std::size_t start = 0;;) {
    const std::size_t comma = pattern.find(',', start);
    if (matches_one(pattern.substr(start, comma - start), text)) return true;
    if (comma == std::string_view::npos) return false;
    start = comma + 1;
  }
}

struct Filter {
  std::vector<std::string_view> types;
  std::vector<std::string_view> layers;
};

bool parse_filter(const resbuf* filter, Filter& parsed) {
  for (const resbuf* rb = filter; rb != nullptr; rb = rb->rbnext) {
    if ((rb->restype != 0 && rb->restype != RTDXF0 && rb->restype != 8) || rb->resval.rstring == nullptr) return false;
    (rb->restype == 8 ? parsed.layers : parsed.types).emplace_back(rb->resval.rstring);
  }
  return true;
}

bool passes(const AcDbEntity& entity, const Filter& filter) {
  for (std::string_view type : filter.types)
    if (!matches(type, entity.isA()->dxfName())) return false;
  if (filter.layers.empty()) return true;
  const ACHAR* layerName = "";
  if (const auto* layer = standin::internal::peek_object<AcDbLayerTableRecord>(entity.layerId())) layer->getName(layerName);
  for (std::string_view layer : filter.layers)
    if (!matches(layer, layerName != nullptr ? layerName : "")) return false;
  return true;
}

int select_all(AcDbDatabase& db, const resbuf* filter, ads_name ss) {
  Filter parsed;
  if (!parse_filter(filter, parsed)) return RTERROR;
  const auto* blocks = standin::internal::peek_object<AcDbBlockTable>(db.blockTableId());
  if (blocks == nullptr) return RTERROR;
  // Model space first, then the paper-space layouts in table order.
  std::vector<AcDbObjectId> layouts{db.modelSpaceId()};
  for (AcDbObjectId id : blocks->standinRecordIds()) {
    const auto* block = standin::internal::peek_object<AcDbBlockTableRecord>(id);
    if (block != nullptr && id != db.modelSpaceId() && block->isLayout()) layouts.push_back(id);
  }
  SelectionSet found;
  for (AcDbObjectId layoutId : layouts) {
    const auto* layout = standin::internal::peek_object<AcDbBlockTableRecord>(layoutId);
    if (layout == nullptr) continue;
    for (AcDbObjectId id : layout->standinEntityIds()) {
      const auto* entity = standin::internal::peek_object<AcDbEntity>(id);
      if (entity != nullptr && passes(*entity, parsed)) found.add(id);
    }
  }
  if (found.size() == 0) return RTERROR;
  return hand_out(db, std::move(found), ss, true) ? RTNORM : RTERROR;
}

// ---- "_P", "_I" and the prompt.

int select_previous(AcDbDatabase& db, ads_name ss) {
  standin::internal::SelectionHistory* history = standin::internal::find_selection_history(&db);
  if (history == nullptr || !history->hasPrevious) return RTERROR;
  history->previous.keepLive();
  if (history->previous.size() == 0) return RTERROR;
  return hand_out(db, history->previous, ss, false) ? RTNORM : RTERROR;
}

int select_implied(AcDbDatabase& db, ads_name ss) {
  standin::internal::SelectionHistory* history = standin::internal::find_selection_history(&db);
  if (history == nullptr) return RTERROR;
  history->pickfirst.keepLive();
  if (history->pickfirst.size() == 0) return RTERROR;
  SelectionSet found;
  for (AcDbObjectId id : history->pickfirst.ids()) found.add(id);
  return hand_out(db, std::move(found), ss, true) ? RTNORM : RTERROR;
}

int select_interactively(AcDbDatabase& db, ads_name ss) {
  ads_name made;
  const int status = standin::internal::interactive_selection(made);
  if (status != RTNORM) return status;
  SelectionSet* set = standin::internal::find_selection_set(made);
  // A prompt that ends with nothing selected has selected nothing.
  if (set == nullptr || set->size() == 0) {
    standin::internal::free_selection_set(made);
    return RTERROR;
  }
  standin::internal::SelectionHistory& history = standin::internal::selection_history(db);
  history.previous = *set;
  history.hasPrevious = true;
  ss[0] = made[0];
  ss[1] = made[1];
  return RTNORM;
}

// ---- Chains.

// Appends buffers to a chain; a failed allocation fails the whole chain.
class ChainBuilder {
 public:
  ~ChainBuilder() { acutRelRb(m_head); }
  void add(int restype) {
    if (m_failed) return;
    resbuf* rb = acutNewRb(restype);
    if (rb == nullptr) {
      m_failed = true;
      return;
    }
    (m_head == nullptr ? m_head : m_tail->rbnext) = rb;
    m_tail = rb;
  }
  void addShort(short value) {
    add(RTSHORT);
    if (!m_failed) m_tail->resval.rint = value;
  }
  void addName(AcDbObjectId id) {
    add(RTENAME);
    if (m_failed) return;
    m_tail->resval.rlname[0] = id.asOldId();
    m_tail->resval.rlname[1] = 0;
  }
  void addPoint(const AcGePoint3d& p) {
    add(RT3DPOINT);
    if (m_failed) return;
    m_tail->resval.rpoint[0] = p.x;
    m_tail->resval.rpoint[1] = p.y;
    m_tail->resval.rpoint[2] = p.z;
  }
  resbuf* release() {
    if (m_failed) return nullptr;
    resbuf* head = m_head;
    m_head = nullptr;
    return head;
  }

 private:
  resbuf* m_head = nullptr;
  resbuf* m_tail = nullptr;
  bool m_failed = false;
};

void add_record(ChainBuilder& chain, AcDbObjectId entity, const PickRecord* pick) {
  chain.add(RTLB);
  if (pick == nullptr) {
    chain.addShort(0);
    chain.addName(entity);
    chain.addShort(0);
    chain.add(RTLE);
    return;
  }
  chain.addShort(1);
  chain.addName(entity);
  chain.addShort(0);
  chain.add(RTLB);
  chain.addShort(0);
  chain.addPoint(pick->point);
  chain.add(RTLE);
  if (!pick->containers.empty()) {
    chain.add(RTLB);
    chain.addShort(0);
    chain.addPoint(pick->nestedPoint);
    chain.addName(pick->nested);
    for (AcDbObjectId container : pick->containers) chain.addName(container);
    chain.add(RTLE);
  }
  chain.add(RTLE);
}

// A main entity: one that a layout or a block owns (not a vertex, an
// attribute or an object that is no entity).
bool is_main_entity(AcDbObjectId id) {
  if (!standin::internal::is_live_entity(id)) return false;
  const auto* entity = standin::internal::peek_object<AcDbEntity>(id);
  return entity != nullptr && standin::internal::peek_object<AcDbBlockTableRecord>(entity->ownerId()) != nullptr;
}

}  // namespace

int acedSSGet(const ACHAR* str, const void* pt1, const void*, const resbuf* filter, ads_name ss) {
  try {
    ParsedMode mode;
    if (ss == nullptr || !parse_mode(str, pt1 != nullptr, mode)) return RTERROR;
    AcDbDatabase* db = acdbCurDwg();
    if (db == nullptr) return RTERROR;
    switch (mode.mode) {
      case Mode::kPick: return pick(*db, static_cast<const double*>(pt1), mode.nested, ss);
      case Mode::kPrevious: return select_previous(*db, ss);
      case Mode::kImplied: return select_implied(*db, ss);
      case Mode::kAll: return select_all(*db, filter, ss);
      case Mode::kInteractive: return select_interactively(*db, ss);
    }
    return RTERROR;
  } catch (...) {
    return RTERROR;
  }
}

int acedSSFree(const ads_name ss) {
  return standin::internal::free_selection_set(ss) ? RTNORM : RTERROR;
}

int acedSSLength(const ads_name ss, std::int32_t* length) {
  const SelectionSet* set = standin::internal::find_selection_set(ss);
  if (set == nullptr || length == nullptr) return RTERROR;
  *length = static_cast<std::int32_t>(set->size());
  return RTNORM;
}

int acedSSName(const ads_name ss, std::int32_t i, ads_name entity) {
  const SelectionSet* set = standin::internal::find_selection_set(ss);
  if (set == nullptr || entity == nullptr || i < 0 || static_cast<std::size_t>(i) >= set->size()) return RTERROR;
  entity[0] = set->at(static_cast<std::size_t>(i)).asOldId();
  entity[1] = 0;
  return RTNORM;
}

int acedSSNameX(resbuf** chain, const ads_name ss, std::int32_t i) {
  try {
    const SelectionSet* set = standin::internal::find_selection_set(ss);
    if (set == nullptr || chain == nullptr || i < -1 || (i >= 0 && static_cast<std::size_t>(i) >= set->size()))
      return RTERROR;
    ChainBuilder built;
    const std::size_t first = i < 0 ? 0 : static_cast<std::size_t>(i);
    const std::size_t last = i < 0 ? set->size() : first + 1;
    for (std::size_t k = first; k < last; ++k) add_record(built, set->at(k), set->pickOf(k));
    resbuf* head = built.release();
    if (head == nullptr) return RTERROR;
    *chain = head;
    return RTNORM;
  } catch (...) {
    return RTERROR;
  }
}

int acedSSAdd(const ads_name entity, const ads_name ss, ads_name result) {
  try {
    if (result == nullptr) return RTERROR;
    AcDbObjectId id;
    if (entity != nullptr && (acdbGetObjectId(id, entity) != Acad::eOk || !is_main_entity(id))) return RTERROR;
    if (ss != nullptr) {
      SelectionSet* set = standin::internal::find_selection_set(ss);
      if (set == nullptr || entity == nullptr) return RTERROR;
      set->add(id);
      result[0] = ss[0];
      result[1] = ss[1];
      return RTNORM;
    }
    ads_name name;
    SelectionSet* set = standin::internal::new_selection_set(name);
    if (set == nullptr) return RTERROR;
    if (entity != nullptr) set->add(id);
    result[0] = name[0];
    result[1] = name[1];
    return RTNORM;
  } catch (...) {
    return RTERROR;
  }
}

namespace standin {

bool pickAt(AcDbDatabase& db, const AcGePoint3d& wcsPoint, double aperture, PickResult& result) {
  internal::PickQuery query;
  query.x = wcsPoint.x;
  query.y = wcsPoint.y;
  query.aperture = aperture;
  internal::PickHit hit;
  if (!internal::pick_in_space(db, db.currentSpaceId(), query, hit)) return false;
  result.entity = hit.entity;
  result.containers = std::move(hit.containers);
  result.nested = hit.nested;
  return true;
}

std::size_t openSelectionSetCount() { return internal::open_selection_set_count(); }

void setViewScaleProvider(ViewScaleProvider provider) { s_viewScale = provider; }

}  // namespace standin
