// The entity-list functions over the current drawing.
#include "cad/db/ent_list.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <string>

#include "cad/db/database.h"
#include "cad/db/entities/block_reference.h"
#include "cad/db/entities/entity.h"
#include "cad/db/entities/poly_face_mesh.h"
#include "cad/db/entities/polygon_mesh.h"
#include "cad/db/entities/polyline_2d.h"
#include "cad/db/entities/polyline_3d.h"
#include "cad/db/internal/chain_filer.h"
#include "cad/db/internal/slot_blocks.h"
#include "cad/db/internal/resbuf_copy.h"
#include "cad/db/dxf_class_service.h"
#include "cad/db/tables/block_table.h"
#include "cad/db/tables/regapp_table.h"
#include "cad/rx/rx_class.h"
#include "cad/rx/rx_dictionary.h"

namespace {

// The live, unerased entity an entity name names, or nullptr.
AcDbEntity* entity_of(const ads_name ent, AcDbObjectId& id) {
  // The object is reached through its slot without opening it, so callers have nothing to close.
  // The erased test is separate because an erased object can still sit in its slot.
  if (ent == nullptr || acdbGetObjectId(id, ent) != Acad::eOk) return nullptr;
  const standin::internal::ObjectSlot* slot = id.slot();
  if (slot == nullptr || slot->object == nullptr || slot->erased) return nullptr;
  return AcDbEntity::cast(slot->object.get());
}

bool wanted(const resbuf* args, const ACHAR* app) {
  for (const resbuf* rb = args; rb != nullptr; rb = rb->rbnext) {
    if (rb->restype != RTSTR || rb->resval.rstring == nullptr) continue;
    if (std::strcmp(rb->resval.rstring, "*") == 0 || strcasecmp(rb->resval.rstring, app) == 0) return true;
  }
  return false;
}

// The ids that follow one another in entNext order: main entities of the
// space with their vertices and attributes after them.
std::vector<AcDbObjectId> walk_order(AcDbDatabase* db) {
  // Erased ids are not filtered out here; acdbEntNext skips them itself, after it has used the
  // full order to find its place.
  std::vector<AcDbObjectId> order;
  const auto* space = standin::internal::peek<AcDbBlockTableRecord>(db->currentSpaceId());
  if (space == nullptr) return order;
  for (AcDbObjectId id : space->standinEntityIds()) {
    order.push_back(id);
    const AcDbObject* obj = id.slot() != nullptr ? id.slot()->object.get() : nullptr;
    // Sub-entities go in directly behind their owner: a polyline P with vertices v1 and v2,
    // followed by a line L, gives P, v1, v2, L.
    if (const auto* p2 = AcDb2dPolyline::cast(obj)) order.insert(order.end(), p2->standinVertexIds().begin(), p2->standinVertexIds().end());
    if (const auto* p3 = AcDb3dPolyline::cast(obj)) order.insert(order.end(), p3->standinVertexIds().begin(), p3->standinVertexIds().end());
    if (const auto* pm = AcDbPolygonMesh::cast(obj)) order.insert(order.end(), pm->standinVertexIds().begin(), pm->standinVertexIds().end());
    if (const auto* pf = AcDbPolyFaceMesh::cast(obj)) order.insert(order.end(), pf->standinVertexIds().begin(), pf->standinVertexIds().end());
    if (const auto* br = AcDbBlockReference::cast(obj))
      order.insert(order.end(), br->standinAttributeIds().begin(), br->standinAttributeIds().end());
  }
  return order;
}

}  // namespace

// Builds the list in one pass: name, type, the class's own groups, then the wanted extended data.
// The status of each write is ignored because the writer remembers a failure until the check at
// the end.
resbuf* acdbEntGetX(const ads_name ent, const resbuf* args) {
  AcDbObjectId id;
  AcDbEntity* entity = entity_of(ent, id);
  if (entity == nullptr) return nullptr;
  standin::internal::ChainWriter out(entity->database());
  resbuf rb{};
  rb.restype = -1;
  rb.resval.rlname[0] = ent[0];
  rb.resval.rlname[1] = ent[1];
  out.writeResBuf(rb);
  // The type must directly follow the name: acdbEntMake steps over one leading -1 group and then
  // insists on group 0.
  out.writeString(0, entity->isA()->dxfName());
  entity->dxfOutFields(&out);
  if (args != nullptr) {
    standin::UniqueResbuf xdata(entity->xData());
    bool started = false;
    bool keep = false;
    for (const resbuf* item = xdata.get(); item != nullptr; item = item->rbnext) {
      // A 1001 group opens the data of one application, so the choice made here holds until the
      // next 1001. With args naming only "B", the chain 1001 A, 1000 x, 1001 B, 1000 y yields -3,
      // 1001 B, 1000 y.
      if (item->restype == 1001) keep = wanted(args, item->resval.rstring);
      if (!keep) continue;
      // The -3 group waits for the first kept item, so a list without a match gets no empty
      // section.
      if (!started) {
        resbuf marker{};
        marker.restype = -3;
        out.writeResBuf(marker);
        started = true;
      }
      out.writeResBuf(*item);
    }
  }
  if (out.failed()) {
    // A chain that lacks a group would look complete to the caller, so it is given up whole.
    acutRelRb(out.release());
    return nullptr;
  }
  return out.release();
}

resbuf* acdbEntGet(const ads_name ent) { return acdbEntGetX(ent, nullptr); }

int acdbEntNext(const ads_name ent, ads_name result) {
  AcDbDatabase* db = acdbCurDwg();
  if (db == nullptr || result == nullptr) return RTERROR;
  // The order is rebuilt on each call, so it reflects entities added since the last one, at the
  // cost of a full pass over the space.
  const std::vector<AcDbObjectId> order = walk_order(db);
  std::size_t from = 0;
  if (ent != nullptr) {
    AcDbObjectId id;
    if (acdbGetObjectId(id, ent) != Acad::eOk) return RTERROR;
    std::size_t at = 0;
    while (at < order.size() && order[at] != id) ++at;
    // A valid id outside the current space, such as an entity of another block, is an error and
    // does not restart the walk.
    if (at == order.size()) return RTERROR;
    from = at + 1;
  }
  for (std::size_t i = from; i < order.size(); ++i) {
    if (order[i].isErased()) continue;
    return acdbGetAdsName(result, order[i]) == Acad::eOk ? RTNORM : RTERROR;
  }
  return RTERROR;
}

int acdbEntLast(ads_name result) {
  AcDbDatabase* db = acdbCurDwg();
  if (db == nullptr || result == nullptr) return RTERROR;
  const auto* space = standin::internal::peek<AcDbBlockTableRecord>(db->currentSpaceId());
  if (space == nullptr) return RTERROR;
  const auto& ids = space->standinEntityIds();
  // Only the space's own ids are searched, so a polyline at the end comes back itself and not its
  // last vertex.
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    if (it->isErased()) continue;
    return acdbGetAdsName(result, *it) == Acad::eOk ? RTNORM : RTERROR;
  }
  return RTERROR;
}

namespace {

// The class with that DXF name among the entity classes that can be made
// (several classes share INSERT and DIMENSION: the list's marker decides).
AcRxClass* class_for(const ACHAR* dxfName, const resbuf* list) {
  if (dxfName == nullptr) return nullptr;
  // The classes of the optional modules come with their module, loaded for
  // the names they provide.
  std::string upper(dxfName);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (standin::demandLoadDxfClass(upper.c_str())) {
    const char* registered = standin::dxfClassName(upper.c_str());
    if (AcRxClass* byService = registered != nullptr ? AcRxClass::cast(acrxClassDictionary->at(registered)) : nullptr)
      if (byService->isDerivedFrom(AcDbEntity::desc())) return byService;
  }
  const resbuf* lastMarker = nullptr;
  for (const resbuf* rb = list; rb != nullptr; rb = rb->rbnext)
    if (rb->restype == 100) lastMarker = rb;
  if (lastMarker != nullptr && lastMarker->resval.rstring != nullptr) {
    AcRxClass* byMarker = AcRxClass::cast(acrxClassDictionary->at(lastMarker->resval.rstring));
    if (byMarker != nullptr && strcasecmp(byMarker->dxfName(), dxfName) == 0) return byMarker;
  }
  static const struct {
    const char* dxf;
    const char* cls;
  } kDefaults[] = {{"INSERT", "AcDbBlockReference"}, {"DIMENSION", "AcDbRotatedDimension"}, {"POLYLINE", "AcDb2dPolyline"},
                   {"VERTEX", "AcDb2dVertex"}};
  // An INSERT with columns or rows (70, 71) is an array.
  if (strcasecmp(dxfName, "INSERT") == 0) {
    for (const resbuf* rb = list; rb != nullptr; rb = rb->rbnext)
      if ((rb->restype == 70 || rb->restype == 71) && rb->resval.rint > 1)
        return AcRxClass::cast(acrxClassDictionary->at("AcDbMInsertBlock"));
  }
  for (const auto& d : kDefaults)
    if (strcasecmp(d.dxf, dxfName) == 0) return AcRxClass::cast(acrxClassDictionary->at(d.cls));
  AcRxDictionaryIterator* it = acrxClassDictionary->newIterator();
  AcRxClass* found = nullptr;
  for (; !it->done() && found == nullptr; it->next()) {
    AcRxClass* c = AcRxClass::cast(it->object());
    if (c != nullptr && strcasecmp(c->dxfName(), dxfName) == 0 && c->isDerivedFrom(AcDbEntity::desc())) found = c;
  }
  delete it;
  return found;
}

}  // namespace

int acdbEntMake(const resbuf* ent) {
  AcDbDatabase* db = acdbCurDwg();
  // A list from acdbEntGet starts with the entity name; the host reads the
  // type from the second group then.
  if (ent != nullptr && ent->restype == -1) ent = ent->rbnext;
  // Group 0 comes as 0 from LISP lists and as RTDXF0 from acutBuildList.
  if (db == nullptr || ent == nullptr || (ent->restype != 0 && ent->restype != RTDXF0) ||
      ent->resval.rstring == nullptr)
    return RTERROR;
  // The data groups (the extended data after -3 apart).
  standin::internal::ChainBuilder data;
  const resbuf* xdata = nullptr;
  for (const resbuf* rb = ent->rbnext; rb != nullptr; rb = rb->rbnext) {
    // From here on the caller's own buffers are used: xdata points into the list passed in, and is
    // not copied into data.
    if (rb->restype == -3) {
      xdata = rb->rbnext;
      break;
    }
    if (rb->restype == -1 || rb->restype == 5 || rb->restype == 330) continue;
    if (!data.append(*rb)) return RTERROR;
  }
  // This chain must live as long as the reader below, which holds pointers into it.
  standin::UniqueResbuf groups(data.release());
  AcRxClass* cls = class_for(ent->resval.rstring, groups.get());
  if (cls == nullptr) return RTERROR;
  AcDbEntity* entity = AcDbEntity::cast(cls->create());
  if (entity == nullptr) return RTERROR;
  // Every early return after this line deletes the half-built entity.
  std::unique_ptr<AcDbEntity> owned(entity);
  // Defaults go in before dxfInFields so that groups present in the list overwrite them.
  entity->setDatabaseDefaults(db);
  standin::internal::ChainReader reader(groups.get(), db);
  if (entity->dxfInFields(&reader) != Acad::eOk) return RTERROR;
  if (xdata != nullptr) {
    AcDbRegAppTable* apps = nullptr;
    if (db->getSymbolTable(apps, AcDb::kForRead) != Acad::eOk) return RTERROR;
    // A flag rather than a return inside the loop, so that the table is closed before the function
    // leaves.
    bool registered = true;
    for (const resbuf* rb = xdata; rb != nullptr; rb = rb->rbnext)
      if (rb->restype == 1001 && !apps->has(rb->resval.rstring)) registered = false;
    apps->close();
    if (!registered || entity->setXData(xdata) != Acad::eOk) return RTERROR;
  }
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk) return RTERROR;
  const Acad::ErrorStatus es = space->appendAcDbEntity(entity);
  // The space is closed before the status is tested, so a failed append does not leave it open. On
  // success the database owns the entity and owned must let go of it; on failure owned still
  // deletes it.
  space->close();
  if (es != Acad::eOk) return RTERROR;
  owned.release();
  entity->close();
  return RTNORM;
}

int acdbEntDel(const ads_name ent) {
  AcDbObjectId id;
  if (ent == nullptr || acdbGetObjectId(id, ent) != Acad::eOk) return RTERROR;
  AcDbObject* obj = nullptr;
  // The state is read first to know which way to toggle, and the open below accepts erased
  // objects; without that an erased entity could not be brought back.
  const bool erased = id.isErased();
  if (acdbOpenAcDbObject(obj, id, AcDb::kForWrite, true) != Acad::eOk) return RTERROR;
  // The name may resolve to an object that is not an entity; it is open by now and has to be
  // closed before the error return.
  if (AcDbEntity::cast(obj) == nullptr) {
    obj->close();
    return RTERROR;
  }
  const Acad::ErrorStatus es = obj->erase(!erased);
  obj->close();
  return es == Acad::eOk ? RTNORM : RTERROR;
}
