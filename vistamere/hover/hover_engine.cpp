// The hover engine: the pick under the cursor and the 'Previous' set kept
// around it.
#include "hover/hover_engine.h"

#include "core/vistamere_app.h"
#include "describe/describe_object.h"
#include "describe/scope_text.h"
#include "host/host_environment.h"
#include "host/module_strings.h"
#include "host/sysvar.h"

namespace vistamere {

namespace {

// Names of the system variables and the entity type the engine uses, from
// the string table.
constexpr UINT kNameGrips = 32;
constexpr UINT kNameHighlight = 33;
constexpr UINT kNameExtmin = 35;
constexpr UINT kNamePickstyle = 40;
constexpr UINT kNamePickfirst = 41;
constexpr UINT kNamePoint = 44;

// Loaded once, on first use, with the module's resources made current.
const char* Name(UINT id) { return LoadModuleString(id); }

// Coordinate systems of acedTrans.
constexpr short kWorld = 0;
constexpr short kCurrentUcs = 1;

// Positions in the chain acedSSNameX gives for a pick: the top-level entity,
// and the innermost entity of a pick inside block references.
constexpr int kPickedEntityPosition = 2;
constexpr int kNestedEntityPosition = 11;

// A system variable set for a while and put back only if it was changed.
struct ChangedSysvar {
  const char* name;
  int saved;
  bool changed;
};

ChangedSysvar SetIfNot(const char* name, int value, int current) {
  ChangedSysvar variable{name, current, false};
  if (current != value) variable.changed = SetIntSysvar(name, value);
  return variable;
}

void PutBack(const ChangedSysvar& variable) {
  if (variable.changed) SetIntSysvar(variable.name, variable.saved);
}

// Every selection set an acedSSGetFirst chain holds.
void FreeHeldSets(const resbuf* chain) {
  for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) {
    if (rb->restype == RTPICKS) acedSSFree(rb->resval.rlname);
  }
}

// The selection set the first element of a chain holds, or null.
const std::intptr_t* FirstHeldSet(const ResbufChain& chain) {
  if (chain == nullptr || chain->restype != RTPICKS) return nullptr;
  return chain->resval.rlname;
}

// The point in the current UCS under a pixel of the view, false when the
// host cannot say.
bool PointUnderPixel(HWND view, POINT cursor, ads_point ucsPoint) {
  POINT client = cursor;
  if (!ScreenToClient(view, &client)) return false;
  const int viewport = acedGetWinNum(client.x, client.y);
  ads_point world = {0.0, 0.0, 0.0};
  if (!acedCoordFromPixelToWorld(viewport, CPoint(client.x, client.y), world)) return false;
  resbuf from{};
  from.restype = RTSHORT;
  from.resval.rint = kWorld;
  resbuf to{};
  to.restype = RTSHORT;
  to.resval.rint = kCurrentUcs;
  return acedTrans(world, &from, &to, 0, ucsPoint) == RTNORM;
}

// The entity the pick chose and whether it lies inside block references.
struct PickedEntity {
  AcDbObjectId id;
  bool nested = false;
};

// Reads the entity out of the picked set, which is freed here.
bool ReadPickedEntity(SelectionSet& picked, bool nestedMode, PickedEntity& result) {
  ads_name entity = {0, 0};
  bool found = false;
  if (nestedMode) {
    resbuf* chain = nullptr;
    const int status = acedSSNameX(&chain, picked.Name(), 0);
    picked.Free();
    ResbufChain owned(chain);
    if (status != RTNORM) return false;
    const resbuf* atPicked = nullptr;
    const resbuf* atNested = nullptr;
    int position = 0;
    for (const resbuf* rb = owned.get(); rb != nullptr; rb = rb->rbnext, ++position) {
      if (position == kPickedEntityPosition) atPicked = rb;
      if (position == kNestedEntityPosition) {
        atNested = rb;
        break;
      }
    }
    const resbuf* source = atNested != nullptr ? atNested : atPicked;
    result.nested = atNested != nullptr;
    if (source != nullptr && source->restype == RTENAME) {
      entity[0] = source->resval.rlname[0];
      entity[1] = source->resval.rlname[1];
      found = true;
    }
  } else {
    const int status = acedSSName(picked.Name(), 0, entity);
    picked.Free();
    if (status != RTNORM) return false;
    found = true;
  }
  if (found) {
    AcDbObjectId id;
    if (acdbGetObjectId(id, entity) == Acad::eOk) result.id = id;
  }
  return true;
}

}  // namespace

bool DescribeObjectAtCursor(std::string& text) {
  VistamereApp& app = App();
  if (!app.IsForced() && !acedAcadInQuiescentState()) return false;

  POINT cursor{};
  if (!GetCursorPos(&cursor)) return false;
  // Over another document, a palette, the command line or the popup itself
  // nothing is picked.
  HWND view = adsw_acadDocWnd();
  if (view == nullptr || WindowFromPoint(cursor) != view) return false;
  ads_point point = {0.0, 0.0, 0.0};
  if (!PointUnderPixel(view, cursor, point)) return false;

  const bool ctrlDown = (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool nestedMode = ctrlDown != app.DefaultShowNested();

  AcDbHostApplicationServices* services = acdbHostApplicationServices();
  if (services == nullptr || services->workingDatabase() == nullptr) return false;

  SelectionSet picked;
  {
    PreviousSetKeeper keeper(false);
    if (!app.Invasive()) keeper.Capture();
    // No group and no associative hatch comes along with the pick.
    const ChangedSysvar pickstyle = SetIfNot(Name(kNamePickstyle), 0, GetIntSysvar(Name(kNamePickstyle)));
    const int status = acedSSGet(nestedMode ? "_:N" : nullptr, point, nullptr, nullptr, picked.Receive());
    PutBack(pickstyle);
    if (status != RTNORM) {
      // A failed pick has not touched the 'Previous' set.
      keeper.Release();
      return false;
    }
    picked.Keep();
    // The keeper puts the host's sets back here, before the picked set is
    // read.
  }

  PickedEntity entity;
  if (!ReadPickedEntity(picked, nestedMode, entity)) return false;
  if (entity.id.isNull()) return false;

  OpenedObject<AcDbEntity> opened;
  if (acdbOpenAcDbEntity(opened.Receive(), entity.id, AcDb::kForRead, false) != Acad::eOk) return false;
  ScopeText description;
  DescribeObject(description, opened->isA(), opened.get());
  opened.Reset();

  if (entity.nested) text += '*';
  text += description.Compose();
  return !text.empty();
}

PreviousSetKeeper::PreviousSetKeeper(bool captureNow) {
  if (captureNow) Capture();
}

PreviousSetKeeper::~PreviousSetKeeper() {
  try {
    Restore();
  } catch (...) {
    Release();
  }
}

void PreviousSetKeeper::Capture() {
  if (m_captured) Release();
  resbuf* grips = nullptr;
  resbuf* pickfirst = nullptr;
  acedSSGetFirst(&grips, &pickfirst);
  m_gripSet.reset(grips);
  m_pickfirstSet.reset(pickfirst);
  // An empty set comes back as a single RTNONE.
  if (m_gripSet != nullptr && m_gripSet->restype == RTNONE) m_gripSet.reset();
  if (m_pickfirstSet != nullptr && m_pickfirstSet->restype == RTNONE) m_pickfirstSet.reset();
  m_hasPrevious = acedSSGet("_P", nullptr, nullptr, nullptr, m_previous) == RTNORM;
  m_captured = TRUE;
}

void PreviousSetKeeper::Release() {
  if (!m_captured) return;
  FreeHeldSets(m_gripSet.get());
  FreeHeldSets(m_pickfirstSet.get());
  m_gripSet.reset();
  m_pickfirstSet.reset();
  if (m_hasPrevious) acedSSFree(m_previous);
  m_previous[0] = m_previous[1] = 0;
  m_hasPrevious = FALSE;
  m_captured = FALSE;
}

void PreviousSetKeeper::Restore() {
  if (!m_captured) return;
  // A forced show keeps the picked object as 'Previous'.
  if (m_hasPrevious && !App().IsForced()) {
    ModuleResourceScope resources;
    PutBackPrevious();
    acedSSSetFirst(FirstHeldSet(m_pickfirstSet), FirstHeldSet(m_gripSet));
    if (m_pickfirstSet != nullptr || m_gripSet != nullptr) NotifyPickfirstChange();
  }
  Release();
}

void PreviousSetKeeper::PutBackPrevious() {
  const int highlight = GetIntSysvar(Name(kNameHighlight));
  const int grips = GetIntSysvar(Name(kNameGrips));
  const int pickstyle = GetIntSysvar(Name(kNamePickstyle));
  const int pickfirst = GetIntSysvar(Name(kNamePickfirst));
  // Selecting the implied set makes it 'Previous'; with highlighting and
  // grips off the user sees nothing of it.
  const ChangedSysvar highlightOff = SetIfNot(Name(kNameHighlight), 0, highlight);
  const ChangedSysvar gripsOff = SetIfNot(Name(kNameGrips), 0, grips);
  const ChangedSysvar pickstyleOff = SetIfNot(Name(kNamePickstyle), 0, pickstyle);
  const ChangedSysvar pickfirstOn = SetIfNot(Name(kNamePickfirst), 1, pickfirst);

  acedSSSetFirst(m_previous, nullptr);
  // The implied set comes back as a new set: the copy it replaces is freed,
  // or every preserving pick would leave one selection set open.
  ads_name implied = {0, 0};
  if (acedSSGet("_I", nullptr, nullptr, nullptr, implied) == RTNORM) {
    acedSSFree(m_previous);
    m_previous[0] = implied[0];
    m_previous[1] = implied[1];
  }

  PutBack(pickfirstOn);
  PutBack(pickstyleOff);
  PutBack(gripsOff);
  PutBack(highlightOff);
}

void PreviousSetKeeper::NotifyPickfirstChange() {
  // The host redraws grips and highlighting of a pickfirst set it was given
  // only after it has processed a change of the drawing: one invisible point
  // at the lower extents corner, made and deleted at once.
  AcApDocManager* manager = acDocManagerPtr();
  AcApDocument* document = manager != nullptr ? manager->curDocument() : nullptr;
  if (document == nullptr) return;
  if (manager->lockDocument(document, AcAp::kWrite, nullptr, nullptr, false) != Acad::eOk) return;
  resbuf extmin{};
  AcDbHostApplicationServices* services = acdbHostApplicationServices();
  AcDbDatabase* db = services != nullptr ? services->workingDatabase() : nullptr;
  if (db != nullptr && acedGetVar(Name(kNameExtmin), &extmin) == RTNORM && extmin.restype == RT3DPOINT) {
    ResbufChain point(acutBuildList(RTDXF0, Name(kNamePoint), 60, 1, 10, extmin.resval.rpoint, 0));
    const int pdmode = db->pdmode();
    const bool pdmodeChanged = pdmode != 0 && db->setPdmode(0) == Acad::eOk;
    ads_name last = {0, 0};
    if (point != nullptr && acdbEntMake(point.get()) == RTNORM && acdbEntLast(last) == RTNORM) acdbEntDel(last);
    if (pdmodeChanged) (void)db->setPdmode(static_cast<Adesk::Int16>(pdmode));
  }
  manager->unlockDocument(document);
}

}  // namespace vistamere
