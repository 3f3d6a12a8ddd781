// Binding: the tables and records the database learns, objects without
// handles, and block contents, vertices and attributes in the order of the
// file.
#include "cad/dxf/internal/drawing_reader.h"

#include "cad/db/database.h"
#include "cad/db/entities/block_reference.h"
#include "cad/db/entities/poly_face_mesh.h"
#include "cad/db/entities/polygon_mesh.h"
#include "cad/db/entities/polyline_2d.h"
#include "cad/db/entities/polyline_3d.h"
#include "cad/db/tables/block_table.h"
#include "cad/db/tables/symbol_table.h"

namespace standin::internal {

AcDbObject* DrawingReader::table_named(std::string_view tableName) const {
  auto found = m_tables.find(tableName);
  return found != m_tables.end() ? found->second : nullptr;
}

void DrawingReader::set_table_ids() {
  m_db->standinSetTableIds(id_of(table_named("BLOCK_RECORD")), id_of(table_named("LAYER")),
                           id_of(table_named("LTYPE")), id_of(table_named("STYLE")),
                           id_of(table_named("DIMSTYLE")), id_of(table_named("UCS")), id_of(table_named("APPID")),
                           id_of(table_named("VPORT")), id_of(table_named("VIEW")), id_of(m_namedObjects));
}

// Binds every table record that is not yet bound and whose table and
// record are in the database.
void DrawingReader::bind_table_records() {
  for (const auto& [record, table] : m_tableRecords) {
    if (record->objectId().isNull() || table->objectId().isNull() || !record->ownerId().isNull()) continue;
    bind_table_record(record, table);
  }
}

// Block contents, vertices and attributes, in the order of the file.
void DrawingReader::bind_structure() {
  // Runs of entities share their block: its cast is kept.
  const AcDbObject* lastOwner = nullptr;
  AcDbBlockTableRecord* lastBlock = nullptr;
  for (const Entry& entry : m_entries) {
    if (!entry.loaded) continue;
    const AcDbObjectId id = entry.object->objectId();
    if (entry.owner != nullptr && entry.object->ownerId().isNull() && !entry.owner->objectId().isNull()) {
      AcDbObject* opened = nullptr;
      if (acdbOpenAcDbObject(opened, id, AcDb::kForWrite) == Acad::eOk) {
        opened->setOwnerId(entry.owner->objectId());
        opened->close();
      }
    }
    switch (entry.kind) {
      case EntryKind::kEntity:
        if (entry.owner != lastOwner) {
          lastOwner = entry.owner;
          lastBlock = AcDbBlockTableRecord::cast(entry.owner);
        }
        if (lastBlock != nullptr) lastBlock->standinAddEntityId(id);
        break;
      case EntryKind::kVertex:
        if (auto* polyline = AcDb2dPolyline::cast(entry.owner)) {
          polyline->standinAddVertexId(id);
        } else if (auto* polyline3d = AcDb3dPolyline::cast(entry.owner)) {
          polyline3d->standinAddVertexId(id);
        } else if (auto* mesh = AcDbPolygonMesh::cast(entry.owner)) {
          mesh->standinAddVertexId(id);
        } else if (auto* faces = AcDbPolyFaceMesh::cast(entry.owner)) {
          faces->standinAddVertexId(id);
        }
        break;
      case EntryKind::kAttribute:
        if (auto* reference = AcDbBlockReference::cast(entry.owner)) reference->standinAddAttributeId(id);
        break;
      default:
        break;
    }
  }
}

// Adds an object the file did not give a handle, under the next handle
// after every handle the file has.
DxfStatus DrawingReader::add_new_object(std::unique_ptr<AcDbObject> object) {
  if (m_lastHandle == UINT64_MAX) {
    return DxfStatus::failurePlain(0, "handles below FFFFFFFFFFFFFFFF", "the last handle taken");
  }
  AcDbObjectId id;
  if (m_db->addAcDbObjectWithHandle(id, object.get(), AcDbHandle(++m_lastHandle)) != Acad::eOk) {
    return DxfStatus::failurePlain(0, "an object the database accepts", "one it refused");
  }
  object.release()->close();
  return DxfStatus::ok();
}

AcDbObjectId DrawingReader::id_of(const AcDbObject* object) {
  return object != nullptr ? object->objectId() : AcDbObjectId();
}

void DrawingReader::bind_table_record(AcDbObject* record, AcDbObject* table) {
  AcDbObject* opened = nullptr;
  if (acdbOpenAcDbObject(opened, record->objectId(), AcDb::kForWrite) == Acad::eOk) {
    opened->setOwnerId(table->objectId());
    opened->close();
  }
  if (auto* symbols = AcDbSymbolTable::cast(table)) symbols->standinAddRecordId(record->objectId());
}

}  // namespace standin::internal
