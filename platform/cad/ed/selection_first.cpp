// The pickfirst set and the grips: acedSSGetFirst and acedSSSetFirst.
//
// The stand-in draws nothing, so it records what the host would show:
// which entities are highlighted and which carry grips. PICKFIRST decides
// whether a selection made outside a command is there for the next one,
// HIGHLIGHT and GRIPS how it shows; the three are independent.
//
// FIXME: the host refuses acedSSSetFirst while a command runs that was not
// registered to use the pickfirst set; the stand-in does not check.
#include "cad/ed/selection.h"

#include "cad/ed/internal/selection_set.h"
#include "cad/ed/internal/selection_set_history.h"
#include "cad/ed/system_variables.h"

#include "cad/db/database.h"

namespace {

using standin::internal::SelectionSet;

bool session_flag(const char* name) {
  resbuf rb{};
  return acedGetVar(name, &rb) == RTNORM && rb.restype == RTSHORT && rb.resval.rint != 0;
}

std::vector<AcDbObjectId> live_only(const std::vector<AcDbObjectId>& ids) {
  std::vector<AcDbObjectId> live;
  for (AcDbObjectId id : ids)
    if (standin::internal::is_live_entity(id)) live.push_back(id);
  return live;
}

}  // namespace

int acedSSGetFirst(resbuf** gset, resbuf** pset) {
  try {
    if (gset == nullptr || pset == nullptr) return RTERROR;
    standin::UniqueResbuf grips(acutNewRb(RTNONE));
    if (grips == nullptr) return RTERROR;
    SelectionSet* pickfirst = nullptr;
    if (AcDbDatabase* db = acdbCurDwg()) {
      if (standin::internal::SelectionHistory* history = standin::internal::find_selection_history(db)) {
        history->pickfirst.keepLive();
        if (history->pickfirst.size() != 0) pickfirst = &history->pickfirst;
      }
    }
    standin::UniqueResbuf picks(acutNewRb(pickfirst != nullptr ? RTPICKS : RTNONE));
    if (picks == nullptr) return RTERROR;
    if (pickfirst != nullptr) {
      ads_name name;
      SelectionSet* copy = standin::internal::new_selection_set(name);
      if (copy == nullptr) return RTERROR;
      for (AcDbObjectId id : pickfirst->ids()) copy->add(id);
      picks->resval.rlname[0] = name[0];
      picks->resval.rlname[1] = name[1];
    }
    *gset = grips.release();
    *pset = picks.release();
    return RTNORM;
  } catch (...) {
    return RTERROR;
  }
}

int acedSSSetFirst(const ads_name pset, const ads_name) {
  try {
    AcDbDatabase* db = acdbCurDwg();
    if (db == nullptr) return RTERROR;
    const SelectionSet* set = nullptr;
    if (pset != nullptr) {
      set = standin::internal::find_selection_set(pset);
      if (set == nullptr) return RTERROR;
    }
    standin::internal::SelectionHistory& history = standin::internal::selection_history(*db);
    // The set names entities; only those of this drawing that are live can
    // be selected in it.
    std::vector<AcDbObjectId> chosen;
    if (set != nullptr)
      for (AcDbObjectId id : live_only(set->ids()))
        if (id.database() == db) chosen.push_back(id);
    SelectionSet pickfirst;
    if (session_flag("PICKFIRST"))
      for (AcDbObjectId id : chosen) pickfirst.add(id);
    history.pickfirst = std::move(pickfirst);
    history.highlighted = session_flag("HIGHLIGHT") ? chosen : std::vector<AcDbObjectId>();
    history.gripped = session_flag("GRIPS") ? chosen : std::vector<AcDbObjectId>();
    return RTNORM;
  } catch (...) {
    return RTERROR;
  }
}

namespace standin {

std::vector<AcDbObjectId> highlightedEntities(AcDbDatabase* db) {
  if (db == nullptr) db = acdbCurDwg();
  const internal::SelectionHistory* history = internal::find_selection_history(db);
  return history != nullptr ? live_only(history->highlighted) : std::vector<AcDbObjectId>();
}

std::vector<AcDbObjectId> grippedEntities(AcDbDatabase* db) {
  if (db == nullptr) db = acdbCurDwg();
  const internal::SelectionHistory* history = internal::find_selection_history(db);
  return history != nullptr ? live_only(history->gripped) : std::vector<AcDbObjectId>();
}

}  // namespace standin
