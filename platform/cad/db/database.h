// AcDbDatabase: one drawing's objects, addressed by id and handle, its
// symbol tables, named-object dictionary and header variables.
//
//   AcDbDatabase db;                      // a new drawing with the host's defaults
//   AcDbObjectId id;
//   db.addAcDbObject(id, new AcDbXrecord());   // the database owns it now
//   AcDbObject* obj = nullptr;
//   acdbOpenAcDbObject(obj, id, AcDb::kForRead);
//   obj->close();
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cad/base/error_status.h"
#include "cad/db/database_reactor.h"
#include "cad/db/db_types.h"
#include "cad/db/drawing_variables.h"
#include "cad/db/object_id.h"

class AcDbObject;
class AcDbDictionary;
class AcDbSymbolTable;
class AcDbBlockTable;
class AcDbLayerTable;
class AcDbLinetypeTable;
class AcDbTextStyleTable;
class AcDbDimStyleTable;
class AcDbUCSTable;
class AcDbRegAppTable;
class AcDbViewportTable;
class AcDbViewTable;
class AcGeMatrix3d;

namespace standin::internal {
struct ObjectSlot;
class SlotStore;
}

class AcDbDatabase {
 public:
  // buildDefaultDrawing: the tables, records and dictionary of a new
  // drawing as the host makes it: layer "0" (white, Continuous, current),
  // linetypes "ByBlock", "ByLayer", "Continuous", text style "Standard"
  // (current), dimension style "Standard" (current), application "ACAD",
  // the viewport "*Active", the blocks "*Model_Space" and "*Paper_Space"
  // and the named-object dictionary with "ACAD_GROUP". Without it the
  // database is empty (the drawing reader builds what the file holds and
  // then calls standinEnsureDefaults). noDocument is accepted for the
  // host's signature and ignored.
  explicit AcDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
  // Tells the reactors goodbye (database_reactor.h) before anything goes;
  // then every id of the database names nothing.
  ~AcDbDatabase();
  AcDbDatabase(const AcDbDatabase&) = delete;
  AcDbDatabase& operator=(const AcDbDatabase&) = delete;

  // Adds a new object: the database owns it from now on and gives it the
  // next handle. The object stays open for write, as on the host, until the
  // caller closes it. Failure: eNullObjectPointer, eAlreadyInDb; id untouched.
  Acad::ErrorStatus addAcDbObject(AcDbObjectId& id, AcDbObject* object);
  // As addAcDbObject with a handle chosen by the caller (a drawing being
  // read). eHandleInUse... reported as eDuplicateKey when the handle is taken.
  Acad::ErrorStatus addAcDbObjectWithHandle(AcDbObjectId& id, AcDbObject* object,
                                            AcDbHandle handle);
  // The id of the object with that handle. Failure: eKeyNotFound.
  Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound,
                                    const AcDbHandle& handle) const;
  // True when oldId is the value of an id of this database (never for an id
  // of a database that is gone, nor for any other value).
  bool isValidOldId(std::intptr_t oldId) const;

  // The reactors told of this database's objects (database_reactor.h), not
  // owned. A reactor is attached once (adding it again does nothing) until
  // removeReactor or the database's goodbye; nullptr is ignored.
  void addReactor(AcDbDatabaseReactor* reactor);
  void removeReactor(AcDbDatabaseReactor* reactor);
  // Platform internal: the reactors in the order they were added.
  const std::vector<AcDbDatabaseReactor*>& standinReactors() const { return m_reactors; }

  // The ids of the symbol tables and the named-object dictionary (the null
  // id in an empty database).
  AcDbObjectId blockTableId() const { return m_blockTable; }
  AcDbObjectId layerTableId() const { return m_layerTable; }
  AcDbObjectId linetypeTableId() const { return m_linetypeTable; }
  AcDbObjectId textStyleTableId() const { return m_textStyleTable; }
  AcDbObjectId dimStyleTableId() const { return m_dimStyleTable; }
  AcDbObjectId UCSTableId() const { return m_ucsTable; }
  AcDbObjectId regAppTableId() const { return m_regAppTable; }
  AcDbObjectId viewportTableId() const { return m_viewportTable; }
  AcDbObjectId viewTableId() const { return m_viewTable; }
  AcDbObjectId namedObjectsDictionaryId() const { return m_namedObjects; }

  // Opens a table. Failure: as acdbOpenAcDbObject (eNullObjectId in an
  // empty database); the pointer nullptr.
  Acad::ErrorStatus getSymbolTable(AcDbBlockTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getSymbolTable(AcDbLayerTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getSymbolTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getSymbolTable(AcDbTextStyleTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getSymbolTable(AcDbDimStyleTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getSymbolTable(AcDbUCSTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getSymbolTable(AcDbRegAppTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getSymbolTable(AcDbViewportTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getSymbolTable(AcDbViewTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode) { return getSymbolTable(table, mode); }
  Acad::ErrorStatus getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode) { return getSymbolTable(table, mode); }
  Acad::ErrorStatus getNamedObjectsDictionary(AcDbDictionary*& dictionary, AcDb::OpenMode mode);

  // Current layer, linetype, text style and dimension style (CLAYER,
  // CELTYPE, TEXTSTYLE, DIMSTYLE). The setters check that the id names a
  // record of the right table of this database: eWrongObjectType otherwise,
  // nothing changed.
  AcDbObjectId clayer() const { return m_clayer; }
  Acad::ErrorStatus setClayer(AcDbObjectId layerId);
  AcDbObjectId celtype() const { return m_celtype; }
  Acad::ErrorStatus setCeltype(AcDbObjectId linetypeId);
  AcDbObjectId textstyle() const { return m_textstyle; }
  Acad::ErrorStatus setTextstyle(AcDbObjectId styleId);
  AcDbObjectId dimstyle() const { return m_dimstyle; }
  Acad::ErrorStatus setDimstyle(AcDbObjectId styleId);
  // The special linetypes and the layer "0".
  AcDbObjectId byLayerLinetype() const { return m_byLayerLinetype; }
  AcDbObjectId byBlockLinetype() const { return m_byBlockLinetype; }
  AcDbObjectId continuousLinetype() const { return m_continuousLinetype; }
  AcDbObjectId layerZero() const { return m_layerZero; }
  // "*Model_Space" and "*Paper_Space"; the current space is model space
  // unless set.
  AcDbObjectId modelSpaceId() const { return m_modelSpace; }
  AcDbObjectId paperSpaceId() const { return m_paperSpace; }
  AcDbObjectId currentSpaceId() const { return m_currentSpace.isNull() ? m_modelSpace : m_currentSpace; }
  Acad::ErrorStatus setCurrentSpaceId(AcDbObjectId blockId);

  // Platform internal: records the tables, dictionary and special records a
  // drawing reader has made, then makes whatever is missing as a new
  // drawing has it (a file without a LTYPE table still gets "Continuous").
  void standinEnsureDefaults();
  void standinSetTableIds(AcDbObjectId blocks, AcDbObjectId layers, AcDbObjectId linetypes,
                          AcDbObjectId textStyles, AcDbObjectId dimStyles, AcDbObjectId ucss,
                          AcDbObjectId regApps, AcDbObjectId viewports, AcDbObjectId views,
                          AcDbObjectId namedObjects);

  // Platform internal: room in the handle index for `count` objects in
  // all, so that a reader that knows roughly how many it will add does not
  // rebuild the index as it grows.
  void standinReserveObjects(std::size_t count);

  DrawingVariables& variables() { return m_variables; }
  const DrawingVariables& variables() const { return m_variables; }

  // The header variables the host's database exposes by name.
  Adesk::Int16 pdmode() const;
  // Failure: eOutOfRange for a mode the host does not draw, unchanged.
  Acad::ErrorStatus setPdmode(Adesk::Int16 mode);

  // Every object id in handle order (tests and the drawing reader).
  std::vector<AcDbObjectId> objectIds() const;
  std::size_t numObjects() const;

 private:
  std::uint64_t m_nextHandle = 1;
  // Every slot of the drawing and the index from handle to slot.
  std::unique_ptr<standin::internal::SlotStore> m_store;
  std::vector<AcDbDatabaseReactor*> m_reactors;
  DrawingVariables m_variables;
  AcDbObjectId m_blockTable, m_layerTable, m_linetypeTable, m_textStyleTable, m_dimStyleTable,
      m_ucsTable, m_regAppTable, m_viewportTable, m_viewTable, m_namedObjects;
  AcDbObjectId m_clayer, m_celtype, m_textstyle, m_dimstyle;
  AcDbObjectId m_byLayerLinetype, m_byBlockLinetype, m_continuousLinetype, m_layerZero;
  AcDbObjectId m_modelSpace, m_paperSpace, m_currentSpace;
};

// The current drawing: the database of the current document, nullptr when no
// drawing is open.
AcDbDatabase* acdbCurDwg();

// The current UCS of the drawing (the current one when db is nullptr) as
// the matrix from UCS to world coordinates, from UCSORG, UCSXDIR and
// UCSYDIR (Z = X x Y). Returns false, mat untouched, when there is no
// drawing.
bool acdbUcsMatrix(AcGeMatrix3d& mat, AcDbDatabase* db = nullptr);

namespace standin {
// Makes db the current drawing (the document manager does this when the
// current document changes). nullptr means no drawing.
void setCurrentDatabase(AcDbDatabase* db);
}  // namespace standin
