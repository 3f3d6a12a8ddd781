// Registers the host's database classes with their parents, DXF names and
// pseudo-constructors when the database library is loaded, as the host has
// them before any module or drawing. Classes of the host's optional modules (raster images,
// tables) are registered by those modules.
#include "cad/rx/rx_class.h"

#include "cad/db/entities/arc.h"
#include "cad/db/entities/attribute.h"
#include "cad/db/entities/attribute_definition.h"
#include "cad/db/entities/block_reference.h"
#include "cad/db/entities/circle.h"
#include "cad/db/entities/dimension.h"
#include "cad/db/entities/ellipse.h"
#include "cad/db/entities/face.h"
#include "cad/db/entities/fcf.h"
#include "cad/db/entities/hatch.h"
#include "cad/db/entities/leader.h"
#include "cad/db/entities/line.h"
#include "cad/db/entities/mesh_vertex.h"
#include "cad/db/entities/minsert_block.h"
#include "cad/db/entities/mline.h"
#include "cad/db/entities/mtext.h"
#include "cad/db/entities/point.h"
#include "cad/db/entities/poly_face_mesh.h"
#include "cad/db/entities/polygon_mesh.h"
#include "cad/db/entities/polyline.h"
#include "cad/db/entities/polyline_2d.h"
#include "cad/db/entities/polyline_3d.h"
#include "cad/db/entities/proxy_entity.h"
#include "cad/db/entities/ray.h"
#include "cad/db/entities/region.h"
#include "cad/db/entities/shape.h"
#include "cad/db/entities/solid.h"
#include "cad/db/entities/solid_3d.h"
#include "cad/db/entities/spline.h"
#include "cad/db/entities/text.h"
#include "cad/db/entities/trace.h"
#include "cad/db/entities/vertex.h"
#include "cad/db/entities/viewport.h"
#include "cad/db/entities/xline.h"
#include "cad/db/objects/dictionary.h"
#include "cad/db/objects/layout.h"
#include "cad/db/objects/mline_style.h"
#include "cad/db/objects/plot_settings.h"
#include "cad/db/objects/xrecord.h"
#include "cad/db/tables/block_table.h"
#include "cad/db/tables/dim_style_table.h"
#include "cad/db/tables/layer_table.h"
#include "cad/db/tables/linetype_table.h"
#include "cad/db/tables/regapp_table.h"
#include "cad/db/tables/text_style_table.h"
#include "cad/db/tables/ucs_table.h"
#include "cad/db/tables/viewport_table.h"

namespace {

// Describes each class as one constant row and, while static initialization runs, passes the rows
// one after another to standin::internal::registerClass. The row type, the factory template and
// the table exist only to feed that single loop, so adding a class means adding a row and, if it
// can be created by name, its header. A row moves from the table through the loop into the class
// registry, and no other state is kept here. Order matters: a row may name as parent only a class
// that is already registered, so a derived class sits below its base.
struct ClassEntry {
  // The class name is also the key by which later rows refer to this one as their parent, so the
  // spelling must match exactly in both places. Like the other strings in the table it is a
  // literal, so the pointer stays good for the whole run.
  const char* name;
  // Must name an earlier row, except in the first row, whose parent AcRxObject has no row here and
  // has to be known to the registry already.
  const char* parent;
  // Null for the classes that serve purely as bases, such as AcDbCurve or AcDbSymbolTable. The
  // name does not identify a class by itself: POLYLINE stands in four rows (2d and 3d polylines,
  // polyface and polygon meshes) and TABLE in nine, so a lookup from DXF name to class needs more
  // than this field.
  const char* dxfName;
  // Rows that stop after the DXF name get null here, which means the class is known but has no
  // factory. That holds for the pure bases and also for classes with a DXF name, such as
  // AcDbLeader, AcDbDimension and AcDbGroup. Code that creates objects through the registry has to
  // allow for the null.
  AcRxPseudoConstructor constructor = nullptr;
};

// Each use in the table instantiates a separate plain function for one class, whose address fits
// AcRxPseudoConstructor and is a constant expression, as the constexpr table requires. T needs a
// default constructor and an accessible, unambiguous AcRxObject base, otherwise its row does not
// compile.
template <class T>
AcRxObject* make() {
  // The object comes from plain new and belongs to whoever called the factory; nothing here keeps
  // a pointer to it.
  return new T();
}

// Parents before children.
constexpr ClassEntry kHostClasses[] = {
    {"AcGiDrawable", "AcRxObject", nullptr},
    {"AcDbObject", "AcGiDrawable", nullptr},
    {"AcDbEntity", "AcDbObject", nullptr},
    {"AcDbCurve", "AcDbEntity", nullptr},
    {"AcDbLine", "AcDbCurve", "LINE", make<AcDbLine>},
    {"AcDbCircle", "AcDbCurve", "CIRCLE", make<AcDbCircle>},
    {"AcDbArc", "AcDbCurve", "ARC", make<AcDbArc>},
    {"AcDbEllipse", "AcDbCurve", "ELLIPSE", make<AcDbEllipse>},
    {"AcDbSpline", "AcDbCurve", "SPLINE", make<AcDbSpline>},
    {"AcDbPolyline", "AcDbCurve", "LWPOLYLINE", make<AcDbPolyline>},
    {"AcDb2dPolyline", "AcDbCurve", "POLYLINE", make<AcDb2dPolyline>},
    {"AcDb3dPolyline", "AcDbCurve", "POLYLINE", make<AcDb3dPolyline>},
    {"AcDbLeader", "AcDbCurve", "LEADER", make<AcDbLeader>},
    {"AcDbRay", "AcDbCurve", "RAY", make<AcDbRay>},
    {"AcDbXline", "AcDbCurve", "XLINE", make<AcDbXline>},
    {"AcDbPoint", "AcDbEntity", "POINT", make<AcDbPoint>},
    {"AcDbText", "AcDbEntity", "TEXT", make<AcDbText>},
    {"AcDbAttributeDefinition", "AcDbText", "ATTDEF", make<AcDbAttributeDefinition>},
    {"AcDbAttribute", "AcDbText", "ATTRIB", make<AcDbAttribute>},
    {"AcDbMText", "AcDbEntity", "MTEXT", make<AcDbMText>},
    {"AcDbBlockReference", "AcDbEntity", "INSERT", make<AcDbBlockReference>},
    {"AcDbMInsertBlock", "AcDbBlockReference", "INSERT", make<AcDbMInsertBlock>},
    {"AcDbDimension", "AcDbEntity", "DIMENSION"},
    {"AcDbAlignedDimension", "AcDbDimension", "DIMENSION", make<AcDbAlignedDimension>},
    {"AcDbRotatedDimension", "AcDbDimension", "DIMENSION", make<AcDbRotatedDimension>},
    {"AcDbRadialDimension", "AcDbDimension", "DIMENSION", make<AcDbRadialDimension>},
    {"AcDbDiametricDimension", "AcDbDimension", "DIMENSION", make<AcDbDiametricDimension>},
    {"AcDb2LineAngularDimension", "AcDbDimension", "DIMENSION", make<AcDb2LineAngularDimension>},
    {"AcDb3PointAngularDimension", "AcDbDimension", "DIMENSION", make<AcDb3PointAngularDimension>},
    {"AcDbOrdinateDimension", "AcDbDimension", "DIMENSION", make<AcDbOrdinateDimension>},
    {"AcDbArcDimension", "AcDbDimension", "ARC_DIMENSION", make<AcDbArcDimension>},
    {"AcDbRadialDimensionLarge", "AcDbDimension", "LARGE_RADIAL_DIMENSION", make<AcDbRadialDimensionLarge>},
    {"AcDbHatch", "AcDbEntity", "HATCH", make<AcDbHatch>},
    {"AcDbRegion", "AcDbEntity", "REGION", make<AcDbRegion>},
    {"AcDb3dSolid", "AcDbEntity", "3DSOLID", make<AcDb3dSolid>},
    {"AcDbBody", "AcDbEntity", "BODY"},
    {"AcDbViewport", "AcDbEntity", "VIEWPORT", make<AcDbViewport>},
    {"AcDbPolyFaceMesh", "AcDbEntity", "POLYLINE", make<AcDbPolyFaceMesh>},
    {"AcDbPolygonMesh", "AcDbEntity", "POLYLINE", make<AcDbPolygonMesh>},
    {"AcDbFace", "AcDbEntity", "3DFACE", make<AcDbFace>},
    {"AcDbSolid", "AcDbEntity", "SOLID", make<AcDbSolid>},
    {"AcDbTrace", "AcDbEntity", "TRACE", make<AcDbTrace>},
    {"AcDbShape", "AcDbEntity", "SHAPE", make<AcDbShape>},
    {"AcDbMline", "AcDbEntity", "MLINE", make<AcDbMline>},
    {"AcDbFcf", "AcDbEntity", "TOLERANCE", make<AcDbFcf>},
    {"AcDbProxyEntity", "AcDbEntity", "ACAD_PROXY_ENTITY", make<AcDbProxyEntity>},
    {"AcDbVertex", "AcDbEntity", nullptr},
    {"AcDb2dVertex", "AcDbVertex", "VERTEX", make<AcDb2dVertex>},
    {"AcDb3dPolylineVertex", "AcDbVertex", "VERTEX", make<AcDb3dPolylineVertex>},
    {"AcDbPolygonMeshVertex", "AcDbVertex", "VERTEX", make<AcDbPolygonMeshVertex>},
    {"AcDbPolyFaceMeshVertex", "AcDbVertex", "VERTEX", make<AcDbPolyFaceMeshVertex>},
    {"AcDbFaceRecord", "AcDbVertex", "VERTEX", make<AcDbFaceRecord>},
    {"AcDbSequenceEnd", "AcDbEntity", "SEQEND"},
    {"AcDbBlockBegin", "AcDbEntity", "BLOCK"},
    {"AcDbBlockEnd", "AcDbEntity", "ENDBLK"},
    {"AcDbDictionary", "AcDbObject", "DICTIONARY", make<AcDbDictionary>},
    {"AcDbXrecord", "AcDbObject", "XRECORD", make<AcDbXrecord>},
    {"AcDbGroup", "AcDbObject", "GROUP"},
    {"AcDbPlotSettings", "AcDbObject", "PLOTSETTINGS", make<AcDbPlotSettings>},
    {"AcDbLayout", "AcDbPlotSettings", "LAYOUT", make<AcDbLayout>},
    {"AcDbMlineStyle", "AcDbObject", "MLINESTYLE", make<AcDbMlineStyle>},
    {"AcDbSymbolTable", "AcDbObject", nullptr},
    {"AcDbBlockTable", "AcDbSymbolTable", "TABLE", make<AcDbBlockTable>},
    {"AcDbLayerTable", "AcDbSymbolTable", "TABLE", make<AcDbLayerTable>},
    {"AcDbLinetypeTable", "AcDbSymbolTable", "TABLE", make<AcDbLinetypeTable>},
    {"AcDbTextStyleTable", "AcDbSymbolTable", "TABLE", make<AcDbTextStyleTable>},
    {"AcDbDimStyleTable", "AcDbSymbolTable", "TABLE", make<AcDbDimStyleTable>},
    {"AcDbUCSTable", "AcDbSymbolTable", "TABLE", make<AcDbUCSTable>},
    {"AcDbViewTable", "AcDbSymbolTable", "TABLE", make<AcDbViewTable>},
    {"AcDbViewportTable", "AcDbSymbolTable", "TABLE", make<AcDbViewportTable>},
    {"AcDbRegAppTable", "AcDbSymbolTable", "TABLE", make<AcDbRegAppTable>},
    {"AcDbSymbolTableRecord", "AcDbObject", nullptr},
    {"AcDbBlockTableRecord", "AcDbSymbolTableRecord", "BLOCK_RECORD", make<AcDbBlockTableRecord>},
    {"AcDbLayerTableRecord", "AcDbSymbolTableRecord", "LAYER", make<AcDbLayerTableRecord>},
    {"AcDbLinetypeTableRecord", "AcDbSymbolTableRecord", "LTYPE", make<AcDbLinetypeTableRecord>},
    {"AcDbTextStyleTableRecord", "AcDbSymbolTableRecord", "STYLE", make<AcDbTextStyleTableRecord>},
    {"AcDbDimStyleTableRecord", "AcDbSymbolTableRecord", "DIMSTYLE", make<AcDbDimStyleTableRecord>},
    {"AcDbUCSTableRecord", "AcDbSymbolTableRecord", "UCS", make<AcDbUCSTableRecord>},
    {"AcDbAbstractViewTableRecord", "AcDbSymbolTableRecord", nullptr},
    {"AcDbViewTableRecord", "AcDbAbstractViewTableRecord", "VIEW", make<AcDbViewTableRecord>},
    {"AcDbViewportTableRecord", "AcDbAbstractViewTableRecord", "VPORT", make<AcDbViewportTableRecord>},
    {"AcDbRegAppTableRecord", "AcDbSymbolTableRecord", "APPID", make<AcDbRegAppTableRecord>},
    {"AcDbDatabaseReactor", "AcRxObject", nullptr},
    {"AcDbObjectReactor", "AcRxObject", nullptr},
};

// The lambda is called on the spot, so the registration is a side effect of initializing this
// constant. The table above is constant-initialized and therefore ready beforehand. Between source
// files the order of such initializers is not fixed, so a static object elsewhere must not count
// on these classes being registered. The attribute silences the warning about a variable that is
// not read.
[[maybe_unused]] const bool s_registered = [] {
  // Array order is registration order. For AcDbMInsertBlock the chain AcGiDrawable, AcDbObject,
  // AcDbEntity, AcDbBlockReference has gone in by the time its own row comes up. The call takes
  // the constructor ahead of the DXF name, the reverse of the field order in a row.
  for (const ClassEntry& entry : kHostClasses)
    standin::internal::registerClass(entry.name, entry.parent, entry.constructor, entry.dxfName, "");
  // The value carries no information; the constant needs some initializer for the loop to run.
  return true;
}();

}  // namespace
