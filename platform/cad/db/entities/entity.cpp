// AcDbEntity: the common properties, their DXF groups and the defaults of
// the geometry protocol.
#include "cad/db/entities/entity.h"

#include <strings.h>

#include <string>
#include <unordered_map>

#include "cad/db/database.h"
#include "cad/db/dxf_filer.h"
#include "cad/rx/rx_class.h"
#include "cad/db/internal/object_slot.h"
#include "cad/db/tables/layer_table.h"
#include "cad/db/tables/linetype_table.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbEntity, AcDbObject)

AcDbEntity::~AcDbEntity() = default;

namespace {

// The record's name as a heap copy, or nullptr when it cannot be read. The
// record may be open for write elsewhere: names are read through the slot.
ACHAR* record_name(AcDbObjectId id) {
  if (id.isNull() || !id.isValid()) return nullptr;
  auto* record = AcDbSymbolTableRecord::cast(id.slot()->object.get());
  if (record == nullptr) return nullptr;
  ACHAR* name = nullptr;
  return record->getName(name) == Acad::eOk ? name : nullptr;
}

// A record of the table by name, in the database.
template <class Table>
Acad::ErrorStatus record_by_name(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& id) {
  if (db == nullptr) return Acad::eNoDatabase;
  if (name == nullptr) return Acad::eKeyNotFound;
  Table* table = nullptr;
  if (Acad::ErrorStatus es = db->getSymbolTable(table, AcDb::kForRead); es != Acad::eOk) return es;
  const Acad::ErrorStatus es = table->getAt(name, id);
  table->close();
  return es;
}

bool is_valid_lineweight(int value) {
  static const int kValues[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,  53,
                                60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211, -1, -2, -3};
  for (int v : kValues)
    if (v == value) return true;
  return false;
}

}  // namespace

void AcDbEntity::setLinetypeIdField(AcDbObjectId id) {
  if (rare() == nullptr && id.isNull()) return;
  rareForWrite().linetypeId = id;
}

void AcDbEntity::setLinetypeScaleField(double scale) {
  if (rare() == nullptr && scale == 1.0) return;
  rareForWrite().linetypeScale = scale;
}

AcDbDatabase* AcDbEntity::databaseOrCurrent() const { return database() != nullptr ? database() : acdbCurDwg(); }

ACHAR* AcDbEntity::layer() const { return record_name(m_layerId); }

Acad::ErrorStatus AcDbEntity::setLayer(const ACHAR* newVal, bool) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  AcDbObjectId id;
  if (Acad::ErrorStatus es = record_by_name<AcDbLayerTable>(databaseOrCurrent(), newVal, id); es != Acad::eOk)
    return es;
  m_layerId = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId newVal, bool) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (newVal.isNull()) return Acad::eNullObjectId;
  AcRxClass* c = newVal.objectClass();
  if (c == nullptr || !c->isDerivedFrom(AcDbLayerTableRecord::desc())) return Acad::eWrongObjectType;
  m_layerId = newVal;
  return Acad::eOk;
}

ACHAR* AcDbEntity::linetype() const {
  const AcDbObjectId linetypeId = linetypeIdField();
  if (linetypeId.isNull()) return acutNewString("ByLayer");
  ACHAR* name = record_name(linetypeId);
  return name != nullptr ? name : acutNewString("ByLayer");
}

AcDbObjectId AcDbEntity::linetypeId() const {
  if (const AcDbObjectId id = linetypeIdField(); !id.isNull()) return id;
  AcDbDatabase* db = database();
  return db != nullptr ? db->byLayerLinetype() : AcDbObjectId();
}

Acad::ErrorStatus AcDbEntity::setLinetype(const ACHAR* newVal, bool) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  AcDbObjectId id;
  if (Acad::ErrorStatus es = record_by_name<AcDbLinetypeTable>(databaseOrCurrent(), newVal, id); es != Acad::eOk)
    return es;
  setLinetypeIdField(id);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLinetype(AcDbObjectId newVal, bool) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (newVal.isNull()) return Acad::eNullObjectId;
  AcRxClass* c = newVal.objectClass();
  if (c == nullptr || !c->isDerivedFrom(AcDbLinetypeTableRecord::desc())) return Acad::eWrongObjectType;
  setLinetypeIdField(newVal);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLinetypeScale(double newVal, bool) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!(newVal > 0.0)) return Acad::eInvalidInput;
  setLinetypeScaleField(newVal);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& color, bool) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_color = color;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 color, bool) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (color > 256) return Acad::eInvalidInput;
  return m_color.setColorIndex(color);
}

Acad::ErrorStatus AcDbEntity::setLineWeight(AcDb::LineWeight newVal, bool) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!is_valid_lineweight(newVal)) return Acad::eInvalidInput;
  m_lineWeight = static_cast<std::int16_t>(newVal);
  return Acad::eOk;
}

ACHAR* AcDbEntity::plotStyleName() const {
  AcDbDatabase* db = databaseOrCurrent();
  const bool colorDependent = db == nullptr || db->variables().pstylemode() == 1;
  if (colorDependent) return acutNewString("ByColor");
  const bool byLayer = rare() == nullptr || rare()->plotStyleName.empty();
  return acutNewString(byLayer ? "ByLayer" : rare()->plotStyleName.c_str());
}

void AcDbEntity::standinSetPlotStyleName(const ACHAR* name) {
  const bool byLayer = name == nullptr || *name == '\0';
  if (byLayer && rare() == nullptr) return;
  rareForWrite().plotStyleName = byLayer ? "" : name;
}

Acad::ErrorStatus AcDbEntity::setPlotStyleName(const ACHAR* newName, bool) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (newName == nullptr || *newName == '\0') return Acad::eInvalidInput;
  AcDbDatabase* db = databaseOrCurrent();
  if (db == nullptr || db->variables().pstylemode() == 1) return Acad::eInvalidPlotStyle;
  rareForWrite().plotStyleName = newName;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility newVal, bool) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_visibility = static_cast<std::uint8_t>(newVal);
  return Acad::eOk;
}

void AcDbEntity::setDatabaseDefaults(AcDbDatabase* db) {
  if (db == nullptr) db = databaseOrCurrent();
  if (db == nullptr) return;
  m_layerId = db->clayer();
  setLinetypeIdField(db->celtype() == db->byLayerLinetype() ? AcDbObjectId() : db->celtype());
  m_color = AcCmColor();
  m_lineWeight = AcDb::kLnWtByLayer;
  setLinetypeScaleField(1.0);
}

Acad::ErrorStatus AcDbEntity::getPlane(AcGePlane&, AcDb::Planarity&) const { return Acad::eNotApplicable; }

bool AcDbEntity::isPlanar() const {
  AcGePlane plane;
  AcDb::Planarity planarity = AcDb::kNonPlanar;
  return getPlane(plane, planarity) == Acad::eOk && planarity != AcDb::kNonPlanar;
}

Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents& extents) const {
  standin::EntityOutline outline;
  standinOutline(outline);
  AcDbExtents box;
  for (const auto& path : outline.paths)
    if (path.isBounded())
      for (const AcGePoint3d& p : path.points) box.addPoint(p);
  if (box.isEmpty()) return Acad::eInvalidExtents;
  extents = box;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d&) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  return Acad::eNotImplementedYet;
}

void AcDbEntity::standinOutline(standin::EntityOutline&) const {}

Acad::ErrorStatus AcDbEntity::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbObject::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbEntity");
  // Paper space: the entity's block is a paper-space layout.
  AcDbDatabase* db = database();
  if (db != nullptr && !ownerId().isNull() && ownerId() == db->paperSpaceId()) filer->writeInt16(67, 1);
  if (ACHAR* name = layer()) {
    filer->writeString(8, name);
    acutDelString(name);
  }
  if (!linetypeIdField().isNull()) {
    ACHAR* name = linetype();
    filer->writeString(6, name);
    acutDelString(name);
  }
  if (!m_color.isByLayer()) filer->writeInt16(62, static_cast<Adesk::Int16>(m_color.colorIndex()));
  if (m_color.isByColor()) filer->writeInt32(420, static_cast<Adesk::Int32>(m_color.rgb()));
  if (const std::string names = m_color.standinDxfNames(); !names.empty()) filer->writeString(430, names);
  if (m_lineWeight != AcDb::kLnWtByLayer) filer->writeInt16(370, m_lineWeight);
  if (linetypeScale() != 1.0) filer->writeDouble(48, linetypeScale());
  if (m_visibility == AcDb::kInvisible) filer->writeInt16(60, 1);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::dxfInFields(AcDbDxfFiler* filer) {
  AcDbObject::dxfInFields(filer);
  // Groups before the marker (a list built by a program) and after it both
  // belong here.
  for (int pass = 0; pass < 2; ++pass) {
    if (!filer->atSubclassData("AcDbEntity")) {
      if (pass == 0) return Acad::eBadDxfSequence;
      break;
    }
    resbuf rb;
    while (filer->readResBuf(&rb) == Acad::eOk) {
      switch (rb.restype) {
        case 8: {
          AcDbObjectId id;
          AcDbDatabase* db = filer->database();
          if (record_by_name<AcDbLayerTable>(db, rb.resval.rstring, id) != Acad::eOk) {
            // A new layer, as the host makes one for an unknown name.
            AcDbLayerTable* table = nullptr;
            if (db == nullptr || db->getSymbolTable(table, AcDb::kForWrite) != Acad::eOk) return Acad::eNoDatabase;
            auto* record = new AcDbLayerTableRecord();
            Acad::ErrorStatus es = record->setName(rb.resval.rstring);
            if (es == Acad::eOk) es = table->add(id, record);
            if (es == Acad::eOk)
              record->close();
            else
              delete record;
            table->close();
            if (es != Acad::eOk) return Acad::eInvalidInput;
          }
          m_layerId = id;
          break;
        }
        case 6: {
          AcDbObjectId id;
          if (record_by_name<AcDbLinetypeTable>(filer->database(), rb.resval.rstring, id) != Acad::eOk)
            return Acad::eInvalidInput;
          AcDbDatabase* db = filer->database();
          setLinetypeIdField((db != nullptr && id == db->byLayerLinetype()) ? AcDbObjectId() : id);
          break;
        }
        case 62:
          if (rb.resval.rint < 0 || rb.resval.rint > 256) return Acad::eInvalidInput;
          if (!m_color.isByColor()) m_color.setColorIndex(static_cast<Adesk::UInt16>(rb.resval.rint));
          break;
        case 420:
          m_color.setRGB(static_cast<Adesk::UInt8>(rb.resval.rlong >> 16), static_cast<Adesk::UInt8>(rb.resval.rlong >> 8),
                         static_cast<Adesk::UInt8>(rb.resval.rlong));
          break;
        case 430:
          m_color.standinSetDxfNames(rb.resval.rstring);
          break;
        case 370:
          if (!is_valid_lineweight(rb.resval.rint)) return Acad::eInvalidInput;
          m_lineWeight = static_cast<std::int16_t>(rb.resval.rint);
          break;
        case 48:
          if (!(rb.resval.rreal > 0.0)) return Acad::eInvalidInput;
          setLinetypeScaleField(rb.resval.rreal);
          break;
        case 60:
          m_visibility = rb.resval.rint != 0 ? AcDb::kInvisible : AcDb::kVisible;
          break;
        default:
          break;
      }
    }
  }
  return Acad::eOk;
}

namespace {

// Redraw requests by object id: nothing is kept per entity.
std::unordered_map<std::intptr_t, int>& RedrawRequestsById() {
  static std::unordered_map<std::intptr_t, int> requests;
  return requests;
}

}  // namespace

Acad::ErrorStatus AcDbEntity::draw() {
  if (!isReadEnabled()) return Acad::eNotOpenForRead;
  ++RedrawRequestsById()[objectId().asOldId()];
  return Acad::eOk;
}

int standin::RedrawRequests(AcDbObjectId id) {
  const auto& requests = RedrawRequestsById();
  const auto found = requests.find(id.asOldId());
  return found != requests.end() ? found->second : 0;
}

Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& ent, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  ent = nullptr;
  AcDbObject* obj = nullptr;
  Acad::ErrorStatus es = acdbOpenAcDbObject(obj, id, mode, openErased);
  if (es != Acad::eOk) return es;
  ent = AcDbEntity::cast(obj);
  if (ent == nullptr) {
    obj->close();
    return Acad::eNotAnEntity;
  }
  return Acad::eOk;
}
