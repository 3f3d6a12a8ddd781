// The reader's table of record types: role and class of each, checked at
// compile time so that a type registers once.
#include "cad/dxf/internal/class_loaders.h"

#include <algorithm>
#include <array>

#include "cad/db/objects/object.h"
#include "cad/db/optional_modules.h"
#include "cad/dxf/internal/group_value.h"
#include "cad/rx/rx_class.h"
#include "cad/rx/rx_dictionary.h"

namespace standin::internal {

namespace {

// Objects are made through the class dictionary, so that a class comes and
// goes with the module that registers it (the optional modules, add-ons),
// and a class without a constructor is simply not loadable.
AcDbObject* create(const DxfLoadContext& context, const char* className) {
  return context.classes != nullptr ? context.classes->create(className) : create_object_of_class(className);
}

template <const char* kClassName>
AcDbObject* make(const DxfRecord&, const DxfLoadContext& context) {
  return create(context, kClassName);
}

AcDbObject* make_none(const DxfRecord&, const DxfLoadContext&) { return nullptr; }

AcDbObject* make_polyline(const DxfRecord& record, const DxfLoadContext& context) {
  switch (polyline_kind(record)) {
    case PolylineKind::k2d: return create(context, "AcDb2dPolyline");
    case PolylineKind::k3d: return create(context, "AcDb3dPolyline");
    case PolylineKind::kPolygonMesh: return create(context, "AcDbPolygonMesh");
    case PolylineKind::kPolyFaceMesh: return create(context, "AcDbPolyFaceMesh");
    default: return nullptr;
  }
}

AcDbObject* make_vertex(const DxfRecord& record, const DxfLoadContext& context) {
  switch (context.polyline) {
    case PolylineKind::k2d: return create(context, "AcDb2dVertex");
    case PolylineKind::k3d: return create(context, "AcDb3dPolylineVertex");
    case PolylineKind::kPolygonMesh: return create(context, "AcDbPolygonMeshVertex");
    case PolylineKind::kPolyFaceMesh: {
      // A face names positions (128 without 64); the rest are positions
      // (128 and 64).
      const std::int16_t flags = record_int16(record, 70, 0);
      const bool face = (flags & 128) != 0 && (flags & 64) == 0;
      return create(context, face ? "AcDbFaceRecord" : "AcDbPolyFaceMeshVertex");
    }
    default: return nullptr;
  }
}

AcDbObject* make_insert(const DxfRecord& record, const DxfLoadContext& context) {
  // A block reference with more than one column or row is an array.
  if (record_int16(record, 70, 1) > 1 || record_int16(record, 71, 1) > 1) {
    return create(context, "AcDbMInsertBlock");
  }
  return create(context, "AcDbBlockReference");
}

AcDbObject* make_dimension(const DxfRecord& record, const DxfLoadContext& context) {
  static constexpr const char* kByType[] = {
      "AcDbRotatedDimension",   "AcDbAlignedDimension", "AcDb2LineAngularDimension",
      "AcDbDiametricDimension", "AcDbRadialDimension",  "AcDb3PointAngularDimension",
      "AcDbOrdinateDimension"};
  const int type = record_int16(record, 70, 0) & 0x0F;
  return type < 7 ? create(context, kByType[type]) : nullptr;
}

// Images live in the raster-image module, loaded when a drawing needs it.
template <const char* kClassName>
AcDbObject* make_raster(const DxfRecord&, const DxfLoadContext& context) {
  return loadRasterImageModule() ? create(context, kClassName) : nullptr;
}
// Tables exist from release 16 on; a release-15 host keeps them out as
// proxy data.
template <const char* kClassName>
AcDbObject* make_table(const DxfRecord&, const DxfLoadContext& context) {
  return loadTableModule() ? create(context, kClassName) : nullptr;
}

constexpr char kPoint[] = "AcDbPoint";
constexpr char kLine[] = "AcDbLine";
constexpr char kCircle[] = "AcDbCircle";
constexpr char kArc[] = "AcDbArc";
constexpr char kEllipse[] = "AcDbEllipse";
constexpr char kFace[] = "AcDbFace";
constexpr char kSolid[] = "AcDbSolid";
constexpr char kTrace[] = "AcDbTrace";
constexpr char kXline[] = "AcDbXline";
constexpr char kRay[] = "AcDbRay";
constexpr char kSpline[] = "AcDbSpline";
constexpr char kPolyline[] = "AcDbPolyline";
constexpr char kText[] = "AcDbText";
constexpr char kMText[] = "AcDbMText";
constexpr char kAttributeDefinition[] = "AcDbAttributeDefinition";
constexpr char kAttribute[] = "AcDbAttribute";
constexpr char kViewport[] = "AcDbViewport";
constexpr char kHatch[] = "AcDbHatch";
constexpr char kRegion[] = "AcDbRegion";
constexpr char k3dSolid[] = "AcDb3dSolid";
constexpr char kRasterImage[] = "AcDbRasterImage";
constexpr char kWipeout[] = "AcDbWipeout";
constexpr char kRasterImageDef[] = "AcDbRasterImageDef";
constexpr char kTable[] = "AcDbTable";
constexpr char kTableStyle[] = "AcDbTableStyle";
constexpr char kDictionary[] = "AcDbDictionary";
constexpr char kXrecord[] = "AcDbXrecord";
constexpr char kLayout[] = "AcDbLayout";
constexpr char kPlotSettings[] = "AcDbPlotSettings";
constexpr char kBlockTable[] = "AcDbBlockTable";
constexpr char kBlockTableRecord[] = "AcDbBlockTableRecord";
constexpr char kLayerTable[] = "AcDbLayerTable";
constexpr char kLayerTableRecord[] = "AcDbLayerTableRecord";
constexpr char kLinetypeTable[] = "AcDbLinetypeTable";
constexpr char kLinetypeTableRecord[] = "AcDbLinetypeTableRecord";
constexpr char kTextStyleTable[] = "AcDbTextStyleTable";
constexpr char kTextStyleTableRecord[] = "AcDbTextStyleTableRecord";
constexpr char kDimStyleTable[] = "AcDbDimStyleTable";
constexpr char kDimStyleTableRecord[] = "AcDbDimStyleTableRecord";
constexpr char kUcsTable[] = "AcDbUCSTable";
constexpr char kUcsTableRecord[] = "AcDbUCSTableRecord";
constexpr char kViewportTable[] = "AcDbViewportTable";
constexpr char kViewportTableRecord[] = "AcDbViewportTableRecord";
constexpr char kViewTable[] = "AcDbViewTable";
constexpr char kViewTableRecord[] = "AcDbViewTableRecord";
constexpr char kRegAppTable[] = "AcDbRegAppTable";
constexpr char kRegAppTableRecord[] = "AcDbRegAppTableRecord";

using R = DxfRecordRole;
using S = DxfStyleGroup;
constexpr DxfClassLoader kClassLoaders[] = {
    {"POINT", R::kEntity, make<kPoint>},
    {"LINE", R::kEntity, make<kLine>},
    {"CIRCLE", R::kEntity, make<kCircle>},
    {"ARC", R::kEntity, make<kArc>},
    {"ELLIPSE", R::kEntity, make<kEllipse>},
    {"SPLINE", R::kEntity, make<kSpline>},
    {"LWPOLYLINE", R::kEntity, make<kPolyline>},
    {"POLYLINE", R::kPolyline, make_polyline},
    {"VERTEX", R::kVertex, make_vertex},
    {"SEQEND", R::kSequenceEnd, make_none},
    {"TEXT", R::kEntity, make<kText>, S::kTextStyle},
    {"MTEXT", R::kEntity, make<kMText>, S::kTextStyle},
    {"ATTDEF", R::kEntity, make<kAttributeDefinition>, S::kTextStyle},
    {"INSERT", R::kInsert, make_insert},
    {"ATTRIB", R::kAttribute, make<kAttribute>, S::kTextStyle},
    {"DIMENSION", R::kEntity, make_dimension, S::kDimensionStyle},
    {"VIEWPORT", R::kEntity, make<kViewport>},
    {"HATCH", R::kEntity, make<kHatch>},
    {"REGION", R::kEntity, make<kRegion>},
    {"3DSOLID", R::kEntity, make<k3dSolid>},
    {"3DFACE", R::kEntity, make<kFace>},
    {"SOLID", R::kEntity, make<kSolid>},
    {"TRACE", R::kEntity, make<kTrace>},
    {"XLINE", R::kEntity, make<kXline>},
    {"RAY", R::kEntity, make<kRay>},
    {"IMAGE", R::kEntity, make_raster<kRasterImage>},
    {"WIPEOUT", R::kEntity, make_raster<kWipeout>},
    {"ACAD_TABLE", R::kEntity, make_table<kTable>},
    {"DICTIONARY", R::kObject, make<kDictionary>},
    {"XRECORD", R::kObject, make<kXrecord>},
    {"LAYOUT", R::kObject, make<kLayout>},
    {"PLOTSETTINGS", R::kObject, make<kPlotSettings>},
    {"IMAGEDEF", R::kObject, make_raster<kRasterImageDef>},
    {"TABLESTYLE", R::kObject, make_table<kTableStyle>},
};

constexpr DxfTableLoader kTableLoaders[] = {
    {"BLOCK_RECORD", "BLOCK_RECORD", kBlockTable, kBlockTableRecord},
    {"LAYER", "LAYER", kLayerTable, kLayerTableRecord},
    {"LTYPE", "LTYPE", kLinetypeTable, kLinetypeTableRecord},
    {"STYLE", "STYLE", kTextStyleTable, kTextStyleTableRecord},
    {"DIMSTYLE", "DIMSTYLE", kDimStyleTable, kDimStyleTableRecord},
    {"UCS", "UCS", kUcsTable, kUcsTableRecord},
    {"VPORT", "VPORT", kViewportTable, kViewportTableRecord},
    {"VIEW", "VIEW", kViewTable, kViewTableRecord},
    {"APPID", "APPID", kRegAppTable, kRegAppTableRecord},
};

// Each record type and table registers once.
template <class Table, std::size_t N>
constexpr bool names_are_unique(const Table (&table)[N], std::string_view Table::*name) {
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t j = i + 1; j < N; ++j) {
      if (table[i].*name == table[j].*name) return false;
    }
  }
  return true;
}
static_assert(names_are_unique(kClassLoaders, &DxfClassLoader::dxfName),
              "a DXF record type has two loaders");
static_assert(names_are_unique(kTableLoaders, &DxfTableLoader::tableName), "a table has two loaders");

}  // namespace

const DxfClassLoader* find_class_loader(std::string_view dxfName) {
  for (const DxfClassLoader& loader : kClassLoaders) {
    if (loader.dxfName == dxfName) return &loader;
  }
  return nullptr;
}

const DxfTableLoader* find_table_loader(std::string_view tableName) {
  for (const DxfTableLoader& loader : kTableLoaders) {
    if (loader.tableName == tableName) return &loader;
  }
  return nullptr;
}

std::int16_t record_int16(const DxfRecord& record, int code, std::int16_t fallback) {
  for (const DxfGroup& group : record.groups) {
    if (group.code != code) continue;
    std::optional<std::int64_t> value = parse_integer(group.value, INT16_MIN, INT16_MAX);
    return value ? static_cast<std::int16_t>(*value) : fallback;
  }
  return fallback;
}

std::string_view record_string(const DxfRecord& record, int code) {
  for (const DxfGroup& group : record.groups) {
    if (group.code == code) return group.value;
  }
  return {};
}

PolylineKind polyline_kind(const DxfRecord& record) {
  const std::int16_t flags = record_int16(record, 70, 0);
  if ((flags & 64) != 0) return PolylineKind::kPolyFaceMesh;
  if ((flags & 16) != 0) return PolylineKind::kPolygonMesh;
  if ((flags & 8) != 0) return PolylineKind::k3d;
  return PolylineKind::k2d;
}

AcDbObject* DxfClassCache::create(const char* className) {
  Recent& recent = m_recent[(reinterpret_cast<std::uintptr_t>(className) >> 3) % kRecentSize];
  if (recent.name != className) {
    auto found = m_classes.find(className);
    if (found == m_classes.end()) {
      AcRxDictionary* classes = acrxClassDictionary;
      AcRxClass* rxClass = classes != nullptr ? AcRxClass::cast(classes->at(className)) : nullptr;
      if (rxClass != nullptr && !rxClass->isDerivedFrom(AcDbObject::desc())) rxClass = nullptr;
      found = m_classes.emplace(className, rxClass).first;
    }
    recent = Recent{className, found->second};
  }
  AcRxClass* rxClass = recent.rxClass;
  if (rxClass == nullptr) return nullptr;
  AcRxObject* created = rxClass->create();
  // An object of the very class is a database object (checked above);
  // anything else a constructor gives is checked in full.
  AcDbObject* object = created != nullptr && created->isA() == rxClass ? static_cast<AcDbObject*>(created)
                                                                       : AcDbObject::cast(created);
  if (object == nullptr) delete created;
  return object;
}

AcDbObject* create_object_of_class(const char* className) {
  AcRxDictionary* classes = acrxClassDictionary;
  if (classes == nullptr) return nullptr;
  AcRxClass* rxClass = AcRxClass::cast(classes->at(className));
  if (rxClass == nullptr || !rxClass->isDerivedFrom(AcDbObject::desc())) return nullptr;
  AcRxObject* created = rxClass->create();
  AcDbObject* object = AcDbObject::cast(created);
  if (object == nullptr) delete created;
  return object;
}

}  // namespace standin::internal
