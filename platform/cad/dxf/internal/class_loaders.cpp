// The reader's table of record types: role and class of each, checked at
// compile time so that a type registers once.
#include "cad/dxf/internal/class_loaders.h"

#include <algorithm>
#include <array>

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
#include "cad/db/entities/vertex.h"
#include "cad/db/entities/viewport.h"
#include "cad/db/objects/dictionary.h"
#include "cad/db/objects/xrecord.h"
#include "cad/db/optional_modules.h"
#include "cad/db/tables/block_table.h"
#include "cad/db/tables/dim_style_table.h"
#include "cad/db/tables/layer_table.h"
#include "cad/db/tables/linetype_table.h"
#include "cad/db/tables/regapp_table.h"
#include "cad/db/tables/text_style_table.h"
#include "cad/db/tables/ucs_table.h"
#include "cad/db/tables/viewport_table.h"
#include "cad/dxf/internal/group_value.h"
#include "cad/rx/rx_class.h"
#include "cad/rx/rx_dictionary.h"

namespace standin::internal {

namespace {

template <class T>
AcDbObject* make(const DxfRecord&, const DxfLoadContext&) {
  return new T();
}

template <class T>
AcDbObject* make_plain() {
  return new T();
}

AcDbObject* make_none(const DxfRecord&, const DxfLoadContext&) { return nullptr; }

AcDbObject* make_polyline(const DxfRecord& record, const DxfLoadContext&) {
  switch (polyline_kind(record)) {
    case PolylineKind::k2d: return new AcDb2dPolyline();
    case PolylineKind::k3d: return new AcDb3dPolyline();
    default: return nullptr;  // Meshes: the stand-in has no mesh classes.
  }
}

AcDbObject* make_vertex(const DxfRecord&, const DxfLoadContext& context) {
  switch (context.polyline) {
    case PolylineKind::k2d: return new AcDb2dVertex();
    case PolylineKind::k3d: return new AcDb3dPolylineVertex();
    default: return nullptr;
  }
}

AcDbObject* make_insert(const DxfRecord& record, const DxfLoadContext&) {
  // A block reference with more than one column or row is an array.
  if (record_int16(record, 70, 1) > 1 || record_int16(record, 71, 1) > 1) return new AcDbMInsertBlock();
  return new AcDbBlockReference();
}

AcDbObject* make_dimension(const DxfRecord& record, const DxfLoadContext&) {
  switch (record_int16(record, 70, 0) & 0x0F) {
    case 0: return new AcDbRotatedDimension();
    case 1: return new AcDbAlignedDimension();
    case 2: return new AcDb2LineAngularDimension();
    case 3: return new AcDbDiametricDimension();
    case 4: return new AcDbRadialDimension();
    case 5: return new AcDb3PointAngularDimension();
    case 6: return new AcDbOrdinateDimension();
    default: return nullptr;
  }
}

AcDbObject* make_raster_image(const DxfRecord&, const DxfLoadContext&) {
  return loadRasterImageModule() ? create_object_of_class("AcDbRasterImage") : nullptr;
}
AcDbObject* make_wipeout(const DxfRecord&, const DxfLoadContext&) {
  return loadRasterImageModule() ? create_object_of_class("AcDbWipeout") : nullptr;
}
AcDbObject* make_raster_image_def(const DxfRecord&, const DxfLoadContext&) {
  return loadRasterImageModule() ? create_object_of_class("AcDbRasterImageDef") : nullptr;
}
// Tables exist from release 16 on; a release-15 host keeps them out as
// proxy data.
AcDbObject* make_table(const DxfRecord&, const DxfLoadContext&) {
  return loadTableModule() ? create_object_of_class("AcDbTable") : nullptr;
}
AcDbObject* make_table_style(const DxfRecord&, const DxfLoadContext&) {
  return loadTableModule() ? create_object_of_class("AcDbTableStyle") : nullptr;
}

using R = DxfRecordRole;
constexpr DxfClassLoader kClassLoaders[] = {
    {"POINT", R::kEntity, make<AcDbPoint>},
    {"LINE", R::kEntity, make<AcDbLine>},
    {"CIRCLE", R::kEntity, make<AcDbCircle>},
    {"ARC", R::kEntity, make<AcDbArc>},
    {"ELLIPSE", R::kEntity, make<AcDbEllipse>},
    {"SPLINE", R::kEntity, make<AcDbSpline>},
    {"LWPOLYLINE", R::kEntity, make<AcDbPolyline>},
    {"POLYLINE", R::kPolyline, make_polyline},
    {"VERTEX", R::kVertex, make_vertex},
    {"SEQEND", R::kSequenceEnd, make_none},
    {"TEXT", R::kEntity, make<AcDbText>},
    {"MTEXT", R::kEntity, make<AcDbMText>},
    {"ATTDEF", R::kEntity, make<AcDbAttributeDefinition>},
    {"INSERT", R::kInsert, make_insert},
    {"ATTRIB", R::kAttribute, make<AcDbAttribute>},
    {"DIMENSION", R::kEntity, make_dimension},
    {"VIEWPORT", R::kEntity, make<AcDbViewport>},
    {"HATCH", R::kEntity, make<AcDbHatch>},
    {"REGION", R::kEntity, make<AcDbRegion>},
    {"3DSOLID", R::kEntity, make<AcDb3dSolid>},
    {"IMAGE", R::kEntity, make_raster_image},
    {"WIPEOUT", R::kEntity, make_wipeout},
    {"ACAD_TABLE", R::kEntity, make_table},
    {"DICTIONARY", R::kObject, make<AcDbDictionary>},
    {"XRECORD", R::kObject, make<AcDbXrecord>},
    {"IMAGEDEF", R::kObject, make_raster_image_def},
    {"TABLESTYLE", R::kObject, make_table_style},
};

constexpr DxfTableLoader kTableLoaders[] = {
    {"BLOCK_RECORD", "BLOCK_RECORD", make_plain<AcDbBlockTable>, make_plain<AcDbBlockTableRecord>},
    {"LAYER", "LAYER", make_plain<AcDbLayerTable>, make_plain<AcDbLayerTableRecord>},
    {"LTYPE", "LTYPE", make_plain<AcDbLinetypeTable>, make_plain<AcDbLinetypeTableRecord>},
    {"STYLE", "STYLE", make_plain<AcDbTextStyleTable>, make_plain<AcDbTextStyleTableRecord>},
    {"DIMSTYLE", "DIMSTYLE", make_plain<AcDbDimStyleTable>, make_plain<AcDbDimStyleTableRecord>},
    {"UCS", "UCS", make_plain<AcDbUCSTable>, make_plain<AcDbUCSTableRecord>},
    {"VPORT", "VPORT", make_plain<AcDbViewportTable>, make_plain<AcDbViewportTableRecord>},
    {"VIEW", "VIEW", make_plain<AcDbViewTable>, make_plain<AcDbViewTableRecord>},
    {"APPID", "APPID", make_plain<AcDbRegAppTable>, make_plain<AcDbRegAppTableRecord>},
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
