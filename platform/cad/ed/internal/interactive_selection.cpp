// The host's "Select objects: " prompt behind acedSSGet with neither a mode
// nor a point: picks, typed points and P build the set until Enter.
#include "cad/ed/internal/interactive_selection.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cad/db/database.h"
#include "cad/db/objects/object.h"
#include "cad/ed/command_line.h"
#include "cad/ed/command_processor.h"
#include "cad/ed/internal/command_input_queue.h"
#include "cad/ed/internal/selection_set_history.h"
#include "cad/ed/prompts.h"
#include "cad/ed/selection.h"
#include "cad/ed/system_variables.h"
#include "cad/ge/matrix3d.h"

namespace standin::internal {
namespace {

// A selection set that is freed unless handed on.
class OwnedSet {
 public:
  OwnedSet() = default;
  ~OwnedSet() {
    if (m_open) acedSSFree(m_name);
  }
  OwnedSet(const OwnedSet&) = delete;
  OwnedSet& operator=(const OwnedSet&) = delete;

  ads_namep name() { return m_name; }
  bool isOpen() const { return m_open; }
  void opened() { m_open = true; }
  void release(ads_name out) {
    out[0] = m_name[0];
    out[1] = m_name[1];
    m_open = false;
  }

 private:
  ads_name m_name = {0, 0};
  bool m_open = false;
};

// The set being built, with its members in the order they were added.
class Selection {
 public:
  // Adds the entities; returns how many of them were in the set already.
  int add(const std::vector<AcDbObjectId>& entities) {
    int duplicates = 0;
    for (AcDbObjectId id : entities) {
      if (std::find(m_members.begin(), m_members.end(), id) != m_members.end()) {
        ++duplicates;
        continue;
      }
      ads_name entity;
      ads_name result;
      if (acdbGetAdsName(entity, id) != Acad::eOk) continue;
      if (acedSSAdd(entity, m_set.isOpen() ? m_set.name() : nullptr, result) != RTNORM) continue;
      m_set.name()[0] = result[0];
      m_set.name()[1] = result[1];
      m_set.opened();
      m_members.push_back(id);
    }
    return duplicates;
  }
  std::size_t size() const { return m_members.size(); }
  void release(ads_name out) { m_set.release(out); }

 private:
  OwnedSet m_set;
  std::vector<AcDbObjectId> m_members;
};

// The entities of a set, freeing it.
std::vector<AcDbObjectId> take_entities(ads_name ss) {
  std::vector<AcDbObjectId> ids;
  std::int32_t length = 0;
  acedSSLength(ss, &length);
  for (std::int32_t i = 0; i < length; ++i) {
    ads_name entity;
    AcDbObjectId id;
    if (acedSSName(ss, i, entity) == RTNORM && acdbGetObjectId(id, entity) == Acad::eOk) ids.push_back(id);
  }
  acedSSFree(ss);
  return ids;
}

// What a pick at a UCS point holds, as acedSSGet picks it, with the
// drawing's 'Previous' set left as it was: it changes only when the
// prompt's selection is complete.
std::vector<AcDbObjectId> pick(AcDbDatabase& db, const AcGePoint3d& ucsPoint) {
  SelectionHistory& history = selection_history(db);
  const bool hadPrevious = history.hasPrevious;
  SelectionSet previous = history.previous;
  const ads_point point = {ucsPoint.x, ucsPoint.y, ucsPoint.z};
  ads_name ss;
  std::vector<AcDbObjectId> found;
  if (acedSSGet(nullptr, point, nullptr, nullptr, ss) == RTNORM) found = take_entities(ss);
  history.hasPrevious = hadPrevious;
  history.previous = std::move(previous);
  return found;
}

std::vector<AcDbObjectId> previous_set() {
  ads_name ss;
  if (acedSSGet("_P", nullptr, nullptr, nullptr, ss) != RTNORM) return {};
  return take_entities(ss);
}

// "1 found", "2 found (1 duplicate), 3 total": after typed text it
// follows on the same line.
void report(std::size_t found, int duplicates, std::size_t totalBefore, std::size_t total, bool afterText) {
  std::string text = afterText ? " " : "";
  text += std::to_string(found) + " found";
  if (duplicates > 0) text += " (" + std::to_string(duplicates) + " duplicate)";
  if (found > 0 && totalBefore > 0) text += ", " + std::to_string(total) + " total";
  acutPrintf("%s", text.c_str());
}

bool is_previous_keyword(std::string_view typed) {
  constexpr std::string_view kPrevious = "PREVIOUS";
  if (typed.empty() || typed.size() > kPrevious.size()) return false;
  for (std::size_t i = 0; i < typed.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(typed[i])) != kPrevious[i]) return false;
  return true;
}

int session_short(const char* name, int fallback) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSHORT) return fallback;
  return rb.resval.rint;
}

// The pickfirst set, when the running command takes it: the set, and the
// pickfirst set cleared, as the command now works on it.
bool take_pickfirst(ads_name ss) {
  if ((running_command_flags() & ACRX_CMD_USEPICKSET) == 0 || session_short("PICKFIRST", 1) != 1) return false;
  ads_name implied;
  if (acedSSGet("_I", nullptr, nullptr, nullptr, implied) != RTNORM) return false;
  const std::vector<AcDbObjectId> entities = take_entities(implied);
  acedSSSetFirst(nullptr, nullptr);
  Selection selection;
  selection.add(entities);
  if (selection.size() == 0) return false;
  report(selection.size(), 0, 0, selection.size(), true);
  selection.release(ss);
  return true;
}

}  // namespace

int interactive_selection(ads_name ss) {
  AcDbDatabase* db = acdbCurDwg();
  if (db == nullptr || ss == nullptr) return RTERROR;
  if (take_pickfirst(ss)) return RTNORM;
  Selection selection;
  for (;;) {
    PromptInput answer = readPromptInput("Select objects: ", kPromptTakesPicks);
    std::vector<AcDbObjectId> found;
    bool typed = false;
    switch (answer.kind) {
      case PromptInputKind::kCancel:
        return RTCAN;
      case PromptInputKind::kPick: {
        AcGeMatrix3d ucsToWorld;
        if (!acdbUcsMatrix(ucsToWorld, db)) return RTERROR;
        found = pick(*db, ucsToWorld.inverse() * answer.point);
        break;
      }
      case PromptInputKind::kLine: {
        if (answer.text.empty()) {
          if (selection.size() == 0) return RTERROR;
          selection.release(ss);
          return RTNORM;
        }
        typed = true;
        AcGePoint3d ucsPoint;
        if (parsePointText(answer.text, ucsPoint)) {
          found = pick(*db, ucsPoint);
        } else if (is_previous_keyword(answer.text)) {
          found = previous_set();
        } else {
          acutPrintf("\n*Invalid selection*\nExpects a point or Previous");
          continue;
        }
        break;
      }
    }
    const std::size_t before = selection.size();
    const int duplicates = selection.add(found);
    report(found.size(), duplicates, before, selection.size(), typed);
  }
}

}  // namespace standin::internal
