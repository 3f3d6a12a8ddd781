// standin::DrawingBuilder: every record and entity is made through the
// host's own calls (tables opened for write, appendAcDbEntity, setters), so
// a drawing built here is one a program could have built.
#include "cad/support/drawing_builder.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "cad/db/entities/arc.h"
#include "cad/db/entities/attribute.h"
#include "cad/db/entities/attribute_definition.h"
#include "cad/db/entities/block_reference.h"
#include "cad/db/entities/circle.h"
#include "cad/db/entities/dimension.h"
#include "cad/db/entities/ellipse.h"
#include "cad/db/entities/hatch.h"
#include "cad/db/entities/line.h"
#include "cad/db/entities/minsert_block.h"
#include "cad/db/entities/mtext.h"
#include "cad/db/entities/point.h"
#include "cad/db/entities/polyline.h"
#include "cad/db/entities/polyline_2d.h"
#include "cad/db/entities/polyline_3d.h"
#include "cad/db/entities/region.h"
#include "cad/db/entities/solid_3d.h"
#include "cad/db/entities/spline.h"
#include "cad/db/entities/text.h"
#include "cad/db/entities/viewport.h"
#include "cad/db/objects/dictionary.h"
#include "cad/support/optional_modules.h"
#include "cad/db/tables/block_table.h"
#include "cad/db/tables/dim_style_table.h"
#include "cad/db/tables/layer_table.h"
#include "cad/db/tables/linetype_table.h"
#include "cad/db/tables/regapp_table.h"
#include "cad/db/tables/text_style_table.h"
#include "cad/modules/raster_image/raster_image_scaffolding.h"
#include "cad/modules/table/table_scaffolding.h"
#include "win32/module.h"

namespace standin {

namespace {

// The builder is a test fixture: a host call that fails is the test's
// fault, said on stderr where the test's output shows it.
AcDbObjectId failed(const char* what, Acad::ErrorStatus es) {
  std::fprintf(stderr, "DrawingBuilder: %s failed (Acad::ErrorStatus %d)\n", what, static_cast<int>(es));
  return AcDbObjectId::kNull;
}

// A record of a table by name; the null id when there is none.
template <class Table>
AcDbObjectId record_id(AcDbDatabase& db, const char* name) {
  AcDbObjectId id;
  if (name == nullptr) return id;
  Table* table = nullptr;
  if (db.getSymbolTable(table, AcDb::kForRead) != Acad::eOk) return id;
  table->getAt(name, id);
  table->close();
  return id;
}

// A maker an optional module exports (its *_scaffolding.h), nullptr while
// the module is not loaded. The module makes its objects itself: the type
// information of its classes lives with their code.
template <class Fn>
Fn module_maker(const char* moduleName, const char* exportName) {
  HMODULE module = GetModuleHandleA(moduleName);
  return module != nullptr ? reinterpret_cast<Fn>(GetProcAddress(module, exportName)) : nullptr;
}

AcGePoint2dArray points_of(std::initializer_list<DrawingBuilder::Vertex> vertices, AcGeDoubleArray& bulges) {
  AcGePoint2dArray points;
  bool anyBulge = false;
  for (const DrawingBuilder::Vertex& v : vertices) {
    points.append(AcGePoint2d(v.x, v.y));
    bulges.append(v.bulge);
    anyBulge = anyBulge || v.bulge != 0.0;
  }
  if (!anyBulge) bulges.setLogicalLength(0);
  return points;
}

}  // namespace

DrawingBuilder::DrawingBuilder() : m_owned(std::make_unique<AcDbDatabase>()), m_db(m_owned.get()) {
  setCurrentDatabase(m_db);
}

DrawingBuilder::DrawingBuilder(AcDbDatabase& db) : m_db(&db) {}

DrawingBuilder::~DrawingBuilder() {
  if (m_owned != nullptr && acdbCurDwg() == m_db) setCurrentDatabase(nullptr);
}

DrawingBuilder& DrawingBuilder::makeCurrent() {
  setCurrentDatabase(m_db);
  return *this;
}

DrawingBuilder& DrawingBuilder::with(const Props& props) {
  m_props = props;
  return *this;
}

DrawingBuilder& DrawingBuilder::in(AcDbObjectId block) {
  m_block = block;
  return *this;
}

AcDbObjectId DrawingBuilder::addRecord(AcDbObjectId tableId, AcDbSymbolTableRecord* record, const char* name) {
  std::unique_ptr<AcDbSymbolTableRecord> owned(record);
  AcDbSymbolTable* table = nullptr;
  if (Acad::ErrorStatus es = acdbOpenObject(table, tableId, AcDb::kForWrite); es != Acad::eOk)
    return failed("opening a symbol table", es);
  AcDbObjectId id;
  if (table->getAt(name, id) == Acad::eOk) {
    table->close();
    return id;
  }
  Acad::ErrorStatus es = record->setName(name);
  if (es == Acad::eOk) es = table->add(id, record);
  table->close();
  if (es != Acad::eOk) return failed(name, es);
  owned.release()->close();
  return id;
}

AcDbObjectId DrawingBuilder::layer(const char* name, int colorIndex, const char* linetype,
                                   AcDb::LineWeight lineWeight) {
  // A layer's colour is a palette colour, never by layer or by block.
  if (colorIndex < 1 || colorIndex > 255) return failed("a layer colour outside 1..255", Acad::eInvalidInput);
  auto* record = new AcDbLayerTableRecord();
  AcCmColor color;
  color.setColorIndex(static_cast<Adesk::UInt16>(colorIndex));
  record->setColor(color);
  if (linetype != nullptr) {
    const AcDbObjectId linetypeId = record_id<AcDbLinetypeTable>(*m_db, linetype);
    if (linetypeId.isNull()) {
      delete record;
      return failed(linetype, Acad::eKeyNotFound);
    }
    record->setLinetypeObjectId(linetypeId);
  }
  if (Acad::ErrorStatus es = record->setLineWeight(lineWeight); es != Acad::eOk) {
    delete record;
    return failed("a layer lineweight", es);
  }
  return addRecord(m_db->layerTableId(), record, name);
}

AcDbObjectId DrawingBuilder::layerTrueColor(const char* name, int red, int green, int blue) {
  auto* record = new AcDbLayerTableRecord();
  AcCmColor color;
  color.setRGB(static_cast<Adesk::UInt8>(red), static_cast<Adesk::UInt8>(green), static_cast<Adesk::UInt8>(blue));
  record->setColor(color);
  return addRecord(m_db->layerTableId(), record, name);
}

DrawingBuilder& DrawingBuilder::layerState(const char* name, bool off, bool frozen, bool locked) {
  AcDbLayerTableRecord* record = nullptr;
  const AcDbObjectId id = record_id<AcDbLayerTable>(*m_db, name);
  if (Acad::ErrorStatus es = acdbOpenObject(record, id, AcDb::kForWrite); es != Acad::eOk) {
    failed(name, es);
    return *this;
  }
  record->setIsOff(off);
  record->setIsFrozen(frozen);
  record->setIsLocked(locked);
  record->close();
  return *this;
}

AcDbObjectId DrawingBuilder::linetype(const char* name, const char* description,
                                      std::initializer_list<double> dashes) {
  auto* record = new AcDbLinetypeTableRecord();
  record->setComments(description);
  record->setNumDashes(static_cast<int>(dashes.size()));
  int index = 0;
  for (double dash : dashes) record->setDashLengthAt(index++, dash);
  return addRecord(m_db->linetypeTableId(), record, name);
}

AcDbObjectId DrawingBuilder::textStyle(const char* name, double fixedHeight, const char* font) {
  auto* record = new AcDbTextStyleTableRecord();
  record->setTextSize(fixedHeight);
  record->setFileName(font);
  return addRecord(m_db->textStyleTableId(), record, name);
}

AcDbObjectId DrawingBuilder::dimStyle(const char* name) {
  return addRecord(m_db->dimStyleTableId(), new AcDbDimStyleTableRecord(), name);
}

AcDbObjectId DrawingBuilder::regApp(const char* name) {
  return addRecord(m_db->regAppTableId(), new AcDbRegAppTableRecord(), name);
}

AcDbObjectId DrawingBuilder::block(const char* name, const AcGePoint3d& origin) {
  auto* record = new AcDbBlockTableRecord();
  record->setOrigin(origin);
  return addRecord(m_db->blockTableId(), record, name);
}

AcDbObjectId DrawingBuilder::xref(const char* name, const char* path) {
  auto* record = new AcDbBlockTableRecord();
  record->setPathName(path);
  return addRecord(m_db->blockTableId(), record, name);
}

AcDbObjectId DrawingBuilder::overlay(const char* name, const char* path) {
  auto* record = new AcDbBlockTableRecord();
  record->setPathName(path);
  record->setIsFromOverlayReference(true);
  return addRecord(m_db->blockTableId(), record, name);
}

AcDbObjectId DrawingBuilder::appendEntity(AcDbEntity* entity, AcDbObjectId blockId) {
  if (entity == nullptr) return failed("adding a null entity", Acad::eNullEntityPointer);
  if (blockId.isNull()) blockId = m_block.isNull() ? m_db->modelSpaceId() : m_block;
  AcDbBlockTableRecord* block = nullptr;
  if (Acad::ErrorStatus es = acdbOpenObject(block, blockId, AcDb::kForWrite); es != Acad::eOk) {
    delete entity;
    return failed("opening the block for write", es);
  }
  AcDbObjectId id;
  const Acad::ErrorStatus es = block->appendAcDbEntity(id, entity);
  block->close();
  if (es != Acad::eOk) {
    delete entity;
    return failed("appendAcDbEntity", es);
  }
  // The properties need the entity in its drawing: names are looked up in
  // the entity's database, which need not be the current one.
  Acad::ErrorStatus propertyStatus = Acad::eOk;
  const char* property = nullptr;
  auto apply = [&](const char* what, Acad::ErrorStatus status) {
    if (status != Acad::eOk && propertyStatus == Acad::eOk) {
      propertyStatus = status;
      property = what;
    }
  };
  if (m_props.layer != nullptr) apply(m_props.layer, entity->setLayer(m_props.layer));
  if (m_props.colorIndex >= 0)
    apply("the colour index", entity->setColorIndex(static_cast<Adesk::UInt16>(m_props.colorIndex)));
  if (m_props.trueColor >= 0) {
    AcCmColor color;
    color.setRGB(static_cast<Adesk::UInt8>((m_props.trueColor >> 16) & 0xFF),
                 static_cast<Adesk::UInt8>((m_props.trueColor >> 8) & 0xFF),
                 static_cast<Adesk::UInt8>(m_props.trueColor & 0xFF));
    apply("the true colour", entity->setColor(color));
  }
  if (m_props.linetype != nullptr) apply(m_props.linetype, entity->setLinetype(m_props.linetype));
  if (m_props.lineWeight != -100)
    apply("the lineweight", entity->setLineWeight(static_cast<AcDb::LineWeight>(m_props.lineWeight)));
  if (m_props.plotStyle != nullptr) apply(m_props.plotStyle, entity->setPlotStyleName(m_props.plotStyle));
  if (propertyStatus != Acad::eOk) entity->erase();
  entity->close();
  if (propertyStatus != Acad::eOk) return failed(property, propertyStatus);
  return id;
}

AcDbObjectId DrawingBuilder::add(AcDbEntity* entity) { return appendEntity(entity, AcDbObjectId::kNull); }

AcDbObjectId DrawingBuilder::point(const AcGePoint3d& position) { return add(new AcDbPoint(position)); }

AcDbObjectId DrawingBuilder::line(const AcGePoint3d& start, const AcGePoint3d& end) {
  return add(new AcDbLine(start, end));
}

AcDbObjectId DrawingBuilder::circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) {
  return add(new AcDbCircle(center, normal, radius));
}

AcDbObjectId DrawingBuilder::arc(const AcGePoint3d& center, double radius, double startAngle, double endAngle,
                                 const AcGeVector3d& normal) {
  return add(new AcDbArc(center, normal, radius, startAngle, endAngle));
}

AcDbObjectId DrawingBuilder::ellipse(const AcGePoint3d& center, const AcGeVector3d& majorAxis, double ratio,
                                     double startParam, double endParam) {
  auto* entity = new AcDbEllipse();
  if (Acad::ErrorStatus es = entity->set(center, AcGeVector3d::kZAxis, majorAxis, ratio, startParam, endParam);
      es != Acad::eOk) {
    delete entity;
    return failed("AcDbEllipse::set", es);
  }
  return add(entity);
}

AcDbObjectId DrawingBuilder::spline(const std::vector<AcGePoint3d>& controlPoints, int degree) {
  AcGePoint3dArray points;
  for (const AcGePoint3d& p : controlPoints) points.append(p);
  // Clamped: degree + 1 equal knots at each end, uniform between.
  AcGeDoubleArray knots;
  const int count = static_cast<int>(controlPoints.size());
  const int spans = count - degree;
  for (int i = 0; i <= degree; ++i) knots.append(0.0);
  for (int i = 1; i < spans; ++i) knots.append(static_cast<double>(i));
  for (int i = 0; i <= degree; ++i) knots.append(static_cast<double>(spans > 0 ? spans : 0));
  auto* entity = new AcDbSpline();
  if (Acad::ErrorStatus es = entity->setNurbsData(degree, false, false, false, points, knots, AcGeDoubleArray());
      es != Acad::eOk) {
    delete entity;
    return failed("AcDbSpline::setNurbsData", es);
  }
  return add(entity);
}

AcDbObjectId DrawingBuilder::polyline(std::initializer_list<Vertex> vertices, bool closed, double constantWidth,
                                      double elevation) {
  auto* entity = new AcDbPolyline();
  entity->setConstantWidth(constantWidth);
  unsigned int index = 0;
  for (const Vertex& v : vertices)
    entity->addVertexAt(index++, AcGePoint2d(v.x, v.y), v.bulge, v.startWidth, v.endWidth);
  entity->setClosed(closed);
  entity->setElevation(elevation);
  return add(entity);
}

AcDbObjectId DrawingBuilder::polyline2d(std::initializer_list<Vertex> vertices, bool closed, AcDb::Poly2dType type,
                                        double elevation) {
  auto* entity = new AcDb2dPolyline();
  entity->setPolyType(type);
  entity->setElevation(elevation);
  if (closed) entity->makeClosed();
  for (const Vertex& v : vertices) {
    // A width left unset is the polyline's default width, 0.
    entity->appendVertex(new AcDb2dVertex(AcGePoint3d(v.x, v.y, elevation), v.bulge,
                                          v.startWidth < 0.0 ? 0.0 : v.startWidth,
                                          v.endWidth < 0.0 ? 0.0 : v.endWidth));
  }
  return add(entity);
}

AcDbObjectId DrawingBuilder::polyline3d(std::initializer_list<AcGePoint3d> points, bool closed) {
  AcGePoint3dArray array;
  for (const AcGePoint3d& p : points) array.append(p);
  return add(new AcDb3dPolyline(AcDb::k3dSimplePoly, array, closed));
}

AcDbObjectId DrawingBuilder::text(const AcGePoint3d& position, const char* text, double height, const char* style,
                                  double rotation) {
  AcDbObjectId styleId;
  if (style != nullptr) {
    styleId = record_id<AcDbTextStyleTable>(*m_db, style);
    if (styleId.isNull()) return failed(style, Acad::eKeyNotFound);
  }
  return add(new AcDbText(position, text, styleId, height, rotation));
}

AcDbObjectId DrawingBuilder::mtext(const AcGePoint3d& location, const char* contents, double height, double width) {
  auto* entity = new AcDbMText();
  entity->setLocation(location);
  entity->setContents(contents);
  entity->setTextHeight(height);
  entity->setWidth(width);
  return add(entity);
}

AcDbObjectId DrawingBuilder::attributeDefinition(const AcGePoint3d& position, const char* tag, const char* prompt,
                                                 const char* defaultValue, int flags) {
  auto* entity = new AcDbAttributeDefinition(position, defaultValue, tag, prompt);
  entity->setInvisible((flags & 1) != 0);
  entity->setConstant((flags & 2) != 0);
  entity->setVerifiable((flags & 4) != 0);
  entity->setPreset((flags & 8) != 0);
  return add(entity);
}

AcDbObjectId DrawingBuilder::insert(AcDbObjectId block, const AcGePoint3d& position, const AcGeScale3d& scale,
                                    double rotation) {
  auto* entity = new AcDbBlockReference(position, block);
  if (Acad::ErrorStatus es = entity->setScaleFactors(scale); es != Acad::eOk) {
    delete entity;
    return failed("AcDbBlockReference::setScaleFactors", es);
  }
  entity->setRotation(rotation);
  return add(entity);
}

AcDbObjectId DrawingBuilder::minsert(AcDbObjectId block, const AcGePoint3d& position, int columns, int rows,
                                     double columnSpacing, double rowSpacing) {
  if (columns < 1 || rows < 1 || columns > 0xFFFF || rows > 0xFFFF)
    return failed("an array of no cells", Acad::eInvalidInput);
  return add(new AcDbMInsertBlock(position, block, static_cast<Adesk::UInt16>(columns),
                                  static_cast<Adesk::UInt16>(rows), columnSpacing, rowSpacing));
}

AcDbObjectId DrawingBuilder::attribute(AcDbObjectId insertId, const char* tag, const char* value, int flags) {
  AcDbBlockReference* reference = nullptr;
  if (Acad::ErrorStatus es = acdbOpenObject(reference, insertId, AcDb::kForWrite); es != Acad::eOk)
    return failed("opening the block reference", es);
  auto* entity = new AcDbAttribute(reference->position(), value, tag);
  entity->setInvisible((flags & 1) != 0);
  entity->setConstant((flags & 2) != 0);
  entity->setVerifiable((flags & 4) != 0);
  entity->setPreset((flags & 8) != 0);
  AcDbObjectId id;
  const Acad::ErrorStatus es = reference->appendAttribute(id, entity);
  reference->close();
  if (es != Acad::eOk) {
    delete entity;
    return failed("appendAttribute", es);
  }
  if (m_props.layer != nullptr && entity->setLayer(m_props.layer) != Acad::eOk) {
    entity->close();
    return failed(m_props.layer, Acad::eKeyNotFound);
  }
  entity->close();
  return id;
}

namespace {
AcDbObjectId dim_style(AcDbDatabase& db, const char* style, bool& missing) {
  missing = false;
  if (style == nullptr) return AcDbObjectId::kNull;
  const AcDbObjectId id = record_id<AcDbDimStyleTable>(db, style);
  missing = id.isNull();
  return id;
}
}  // namespace

AcDbObjectId DrawingBuilder::alignedDimension(const AcGePoint3d& p1, const AcGePoint3d& p2,
                                              const AcGePoint3d& dimLine, const char* text, const char* style) {
  bool missing = false;
  const AcDbObjectId styleId = dim_style(*m_db, style, missing);
  if (missing) return failed(style, Acad::eKeyNotFound);
  return add(new AcDbAlignedDimension(p1, p2, dimLine, text, styleId));
}

AcDbObjectId DrawingBuilder::rotatedDimension(double rotation, const AcGePoint3d& p1, const AcGePoint3d& p2,
                                              const AcGePoint3d& dimLine, const char* text, const char* style) {
  bool missing = false;
  const AcDbObjectId styleId = dim_style(*m_db, style, missing);
  if (missing) return failed(style, Acad::eKeyNotFound);
  return add(new AcDbRotatedDimension(rotation, p1, p2, dimLine, text, styleId));
}

AcDbObjectId DrawingBuilder::radialDimension(const AcGePoint3d& center, const AcGePoint3d& chord) {
  return add(new AcDbRadialDimension(center, chord, 0.0));
}

AcDbObjectId DrawingBuilder::diametricDimension(const AcGePoint3d& chord, const AcGePoint3d& farChord) {
  return add(new AcDbDiametricDimension(chord, farChord, 0.0));
}

AcDbObjectId DrawingBuilder::angularDimension2Line(const AcGePoint3d& l1s, const AcGePoint3d& l1e,
                                                   const AcGePoint3d& l2s, const AcGePoint3d& l2e,
                                                   const AcGePoint3d& arc) {
  return add(new AcDb2LineAngularDimension(l1s, l1e, l2s, l2e, arc));
}

AcDbObjectId DrawingBuilder::angularDimension3Point(const AcGePoint3d& center, const AcGePoint3d& p1,
                                                    const AcGePoint3d& p2, const AcGePoint3d& arc) {
  return add(new AcDb3PointAngularDimension(center, p1, p2, arc));
}

AcDbObjectId DrawingBuilder::ordinateDimension(bool useXAxis, const AcGePoint3d& defining,
                                               const AcGePoint3d& leaderEnd) {
  return add(new AcDbOrdinateDimension(useXAxis, defining, leaderEnd));
}

AcDbObjectId DrawingBuilder::viewport(const AcGePoint3d& center, double width, double height,
                                      const AcGePoint2d& viewCenter, double viewHeight) {
  auto* entity = new AcDbViewport();
  Acad::ErrorStatus es = entity->setCenterPoint(center);
  if (es == Acad::eOk) es = entity->setWidth(width);
  if (es == Acad::eOk) es = entity->setHeight(height);
  if (es == Acad::eOk) es = entity->setViewCenter(viewCenter);
  if (es == Acad::eOk) es = entity->setViewHeight(viewHeight);
  if (es != Acad::eOk) {
    delete entity;
    return failed("a viewport's size", es);
  }
  return appendEntity(entity, m_db->paperSpaceId());
}

AcDbObjectId DrawingBuilder::hatch(const char* pattern,
                                   std::initializer_list<std::initializer_list<Vertex>> loops) {
  auto* entity = new AcDbHatch();
  Acad::ErrorStatus es = entity->setPattern(AcDbHatch::kPreDefined, pattern);
  bool first = true;
  for (std::initializer_list<Vertex> loop : loops) {
    if (es != Acad::eOk) break;
    AcGeDoubleArray bulges;
    const AcGePoint2dArray points = points_of(loop, bulges);
    es = entity->appendLoop(first ? AcDbHatch::kExternal : AcDbHatch::kDefault, points, bulges);
    first = false;
  }
  if (es != Acad::eOk) {
    delete entity;
    return failed("a hatch loop", es);
  }
  return add(entity);
}

AcDbObjectId DrawingBuilder::region(std::initializer_list<Vertex> outline) {
  AcDbPolyline profile;
  unsigned int index = 0;
  for (const Vertex& v : outline) profile.addVertexAt(index++, AcGePoint2d(v.x, v.y), v.bulge);
  profile.setClosed(true);
  AcDbVoidPtrArray curves;
  curves.append(&profile);
  AcDbVoidPtrArray regions;
  if (Acad::ErrorStatus es = AcDbRegion::createFromCurves(curves, regions); es != Acad::eOk)
    return failed("AcDbRegion::createFromCurves", es);
  for (int i = 1; i < regions.length(); ++i) delete static_cast<AcDbRegion*>(regions[i]);
  if (regions.isEmpty()) return failed("AcDbRegion::createFromCurves", Acad::eGeneralModelingFailure);
  return add(static_cast<AcDbRegion*>(regions[0]));
}

AcDbObjectId DrawingBuilder::box(double x, double y, double z) {
  auto* entity = new AcDb3dSolid();
  if (Acad::ErrorStatus es = entity->createBox(x, y, z); es != Acad::eOk) {
    delete entity;
    return failed("AcDb3dSolid::createBox", es);
  }
  return add(entity);
}

AcDbObjectId DrawingBuilder::dictionaryEntry(const char* dictionaryName, const char* key, AcDbObject* object) {
  std::unique_ptr<AcDbObject> owned(object);
  AcDbDictionary* named = nullptr;
  if (Acad::ErrorStatus es = m_db->getNamedObjectsDictionary(named, AcDb::kForWrite); es != Acad::eOk)
    return failed("opening the named-object dictionary", es);
  AcDbObjectId dictionaryId;
  if (named->getAt(dictionaryName, dictionaryId) != Acad::eOk) {
    auto* dictionary = new AcDbDictionary();
    if (Acad::ErrorStatus es = named->setAt(dictionaryName, dictionary, dictionaryId); es != Acad::eOk) {
      named->close();
      delete dictionary;
      return failed(dictionaryName, es);
    }
    dictionary->close();
  }
  named->close();
  AcDbDictionary* dictionary = nullptr;
  if (Acad::ErrorStatus es = acdbOpenObject(dictionary, dictionaryId, AcDb::kForWrite); es != Acad::eOk)
    return failed(dictionaryName, es);
  AcDbObjectId id;
  const Acad::ErrorStatus es = dictionary->setAt(key, object, id);
  dictionary->close();
  if (es != Acad::eOk) return failed(key, es);
  owned.release()->close();
  return id;
}

AcDbObjectId DrawingBuilder::image(const char* savedPath, const char* foundPath, const AcGePoint3d& origin,
                                   const AcGeVector3d& uPixel, const AcGeVector3d& vPixel, int pixelsU,
                                   int pixelsV) {
  if (!loadRasterImageModule()) return failed("loading the raster-image module", Acad::eNotApplicable);
  const auto newDefinition = module_maker<NewRasterImageDefFn>(kRasterImageModuleName, kNewRasterImageDefExport);
  const auto newImage = module_maker<NewRasterImageFn>(kRasterImageModuleName, kNewRasterImageExport);
  if (newDefinition == nullptr || newImage == nullptr)
    return failed("finding the raster-image module's makers", Acad::eNotApplicable);
  AcDbObject* definition = nullptr;
  if (Acad::ErrorStatus es = newDefinition(savedPath, foundPath, pixelsU, pixelsV, definition); es != Acad::eOk)
    return failed("making an AcDbRasterImageDef", es);
  // The definition's key: the file's base name, numbered when taken.
  std::string base = savedPath != nullptr ? savedPath : "";
  if (const std::size_t slash = base.find_last_of("\\/"); slash != std::string::npos) base.erase(0, slash + 1);
  if (const std::size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0) base.erase(dot);
  if (base.empty()) base = "image";
  std::string key = base;
  for (int n = 1;; ++n) {
    AcDbDictionary* named = nullptr;
    bool taken = false;
    if (m_db->getNamedObjectsDictionary(named, AcDb::kForRead) == Acad::eOk) {
      AcDbObjectId dictionaryId;
      AcDbDictionary* images = nullptr;
      if (named->getAt("ACAD_IMAGE_DICT", dictionaryId) == Acad::eOk &&
          acdbOpenObject(images, dictionaryId, AcDb::kForRead) == Acad::eOk) {
        taken = images->has(key.c_str());
        images->close();
      }
      named->close();
    }
    if (!taken) break;
    key = base + std::to_string(n);
  }
  const AcDbObjectId definitionId = dictionaryEntry("ACAD_IMAGE_DICT", key.c_str(), definition);
  if (definitionId.isNull()) return definitionId;

  AcDbEntity* entity = nullptr;
  if (Acad::ErrorStatus es = newImage(definitionId, origin, uPixel * pixelsU, vPixel * pixelsV, pixelsU, pixelsV, entity);
      es != Acad::eOk)
    return failed("making an AcDbRasterImage", es);
  return add(entity);
}

AcDbObjectId DrawingBuilder::table(const AcGePoint3d& position, int rows, int columns, const char* styleName) {
  if (!loadTableModule()) return AcDbObjectId::kNull;  // a release-15 host has no tables
  if (rows < 1 || columns < 1) return failed("a table of no cells", Acad::eInvalidInput);
  const auto newStyle = module_maker<NewTableStyleFn>(kTableModuleName, kNewTableStyleExport);
  const auto newTable = module_maker<NewTableFn>(kTableModuleName, kNewTableExport);
  if (newStyle == nullptr || newTable == nullptr) return failed("finding the table module's makers", Acad::eNotApplicable);
  // The style: the entry of ACAD_TABLESTYLE under its name, made when new.
  AcDbObjectId styleId;
  {
    AcDbDictionary* named = nullptr;
    if (m_db->getNamedObjectsDictionary(named, AcDb::kForRead) == Acad::eOk) {
      AcDbObjectId dictionaryId;
      AcDbDictionary* styles = nullptr;
      if (named->getAt("ACAD_TABLESTYLE", dictionaryId) == Acad::eOk &&
          acdbOpenObject(styles, dictionaryId, AcDb::kForRead) == Acad::eOk) {
        styles->getAt(styleName, styleId);
        styles->close();
      }
      named->close();
    }
  }
  if (styleId.isNull()) {
    AcDbObject* style = nullptr;
    if (Acad::ErrorStatus es = newStyle(styleName, style); es != Acad::eOk) return failed("making an AcDbTableStyle", es);
    styleId = dictionaryEntry("ACAD_TABLESTYLE", styleName, style);
    if (styleId.isNull()) return styleId;
  }
  // Its graphics live in an anonymous block, "*T" and a number.
  AcDbObjectId blockId;
  for (int n = 1; blockId.isNull(); ++n) {
    const std::string name = "*T" + std::to_string(n);
    if (!record_id<AcDbBlockTable>(*m_db, name.c_str()).isNull()) continue;
    blockId = block(name.c_str());
    if (blockId.isNull()) return blockId;
  }
  AcDbEntity* entity = nullptr;
  if (Acad::ErrorStatus es = newTable(blockId, position, styleId, static_cast<unsigned>(rows),
                                      static_cast<unsigned>(columns), entity);
      es != Acad::eOk)
    return failed("making an AcDbTable", es);
  return add(entity);
}

}  // namespace standin
