// Registers the host's database classes with their parents and DXF names
// when the database library is loaded, as the host has them before any
// module or drawing. Classes of the host's optional modules (raster images,
// tables) are registered by those modules.
#include "cad/rx/rx_class.h"

namespace {

struct ClassEntry {
  const char* name;
  const char* parent;
  const char* dxfName;
};

// Parents before children.
constexpr ClassEntry kHostClasses[] = {
    {"AcGiDrawable", "AcRxObject", nullptr},
    {"AcDbObject", "AcGiDrawable", nullptr},
    {"AcDbEntity", "AcDbObject", nullptr},
    {"AcDbCurve", "AcDbEntity", nullptr},
    {"AcDbLine", "AcDbCurve", "LINE"},
    {"AcDbCircle", "AcDbCurve", "CIRCLE"},
    {"AcDbArc", "AcDbCurve", "ARC"},
    {"AcDbEllipse", "AcDbCurve", "ELLIPSE"},
    {"AcDbSpline", "AcDbCurve", "SPLINE"},
    {"AcDbPolyline", "AcDbCurve", "LWPOLYLINE"},
    {"AcDb2dPolyline", "AcDbCurve", "POLYLINE"},
    {"AcDb3dPolyline", "AcDbCurve", "POLYLINE"},
    {"AcDbLeader", "AcDbCurve", "LEADER"},
    {"AcDbRay", "AcDbCurve", "RAY"},
    {"AcDbXline", "AcDbCurve", "XLINE"},
    {"AcDbPoint", "AcDbEntity", "POINT"},
    {"AcDbText", "AcDbEntity", "TEXT"},
    {"AcDbAttributeDefinition", "AcDbText", "ATTDEF"},
    {"AcDbAttribute", "AcDbText", "ATTRIB"},
    {"AcDbMText", "AcDbEntity", "MTEXT"},
    {"AcDbBlockReference", "AcDbEntity", "INSERT"},
    {"AcDbMInsertBlock", "AcDbBlockReference", "INSERT"},
    {"AcDbDimension", "AcDbEntity", "DIMENSION"},
    {"AcDbAlignedDimension", "AcDbDimension", "DIMENSION"},
    {"AcDbRotatedDimension", "AcDbDimension", "DIMENSION"},
    {"AcDbRadialDimension", "AcDbDimension", "DIMENSION"},
    {"AcDbDiametricDimension", "AcDbDimension", "DIMENSION"},
    {"AcDb2LineAngularDimension", "AcDbDimension", "DIMENSION"},
    {"AcDb3PointAngularDimension", "AcDbDimension", "DIMENSION"},
    {"AcDbOrdinateDimension", "AcDbDimension", "DIMENSION"},
    {"AcDbHatch", "AcDbEntity", "HATCH"},
    {"AcDbRegion", "AcDbEntity", "REGION"},
    {"AcDb3dSolid", "AcDbEntity", "3DSOLID"},
    {"AcDbBody", "AcDbEntity", "BODY"},
    {"AcDbViewport", "AcDbEntity", "VIEWPORT"},
    {"AcDbPolyFaceMesh", "AcDbEntity", "POLYLINE"},
    {"AcDbPolygonMesh", "AcDbEntity", "POLYLINE"},
    {"AcDbFace", "AcDbEntity", "3DFACE"},
    {"AcDbSolid", "AcDbEntity", "SOLID"},
    {"AcDbTrace", "AcDbEntity", "TRACE"},
    {"AcDbShape", "AcDbEntity", "SHAPE"},
    {"AcDbMline", "AcDbEntity", "MLINE"},
    {"AcDbVertex", "AcDbEntity", nullptr},
    {"AcDb2dVertex", "AcDbVertex", "VERTEX"},
    {"AcDb3dPolylineVertex", "AcDbVertex", "VERTEX"},
    {"AcDbPolygonMeshVertex", "AcDbVertex", "VERTEX"},
    {"AcDbPolyFaceMeshVertex", "AcDbVertex", "VERTEX"},
    {"AcDbFaceRecord", "AcDbVertex", "VERTEX"},
    {"AcDbSequenceEnd", "AcDbEntity", "SEQEND"},
    {"AcDbBlockBegin", "AcDbEntity", "BLOCK"},
    {"AcDbBlockEnd", "AcDbEntity", "ENDBLK"},
    {"AcDbDictionary", "AcDbObject", "DICTIONARY"},
    {"AcDbXrecord", "AcDbObject", "XRECORD"},
    {"AcDbGroup", "AcDbObject", "GROUP"},
    {"AcDbPlotSettings", "AcDbObject", "PLOTSETTINGS"},
    {"AcDbLayout", "AcDbPlotSettings", "LAYOUT"},
    {"AcDbMlineStyle", "AcDbObject", "MLINESTYLE"},
    {"AcDbSymbolTable", "AcDbObject", nullptr},
    {"AcDbBlockTable", "AcDbSymbolTable", "TABLE"},
    {"AcDbLayerTable", "AcDbSymbolTable", "TABLE"},
    {"AcDbLinetypeTable", "AcDbSymbolTable", "TABLE"},
    {"AcDbTextStyleTable", "AcDbSymbolTable", "TABLE"},
    {"AcDbDimStyleTable", "AcDbSymbolTable", "TABLE"},
    {"AcDbUCSTable", "AcDbSymbolTable", "TABLE"},
    {"AcDbViewTable", "AcDbSymbolTable", "TABLE"},
    {"AcDbViewportTable", "AcDbSymbolTable", "TABLE"},
    {"AcDbRegAppTable", "AcDbSymbolTable", "TABLE"},
    {"AcDbSymbolTableRecord", "AcDbObject", nullptr},
    {"AcDbBlockTableRecord", "AcDbSymbolTableRecord", "BLOCK_RECORD"},
    {"AcDbLayerTableRecord", "AcDbSymbolTableRecord", "LAYER"},
    {"AcDbLinetypeTableRecord", "AcDbSymbolTableRecord", "LTYPE"},
    {"AcDbTextStyleTableRecord", "AcDbSymbolTableRecord", "STYLE"},
    {"AcDbDimStyleTableRecord", "AcDbSymbolTableRecord", "DIMSTYLE"},
    {"AcDbUCSTableRecord", "AcDbSymbolTableRecord", "UCS"},
    {"AcDbAbstractViewTableRecord", "AcDbSymbolTableRecord", nullptr},
    {"AcDbViewTableRecord", "AcDbAbstractViewTableRecord", "VIEW"},
    {"AcDbViewportTableRecord", "AcDbAbstractViewTableRecord", "VPORT"},
    {"AcDbRegAppTableRecord", "AcDbSymbolTableRecord", "APPID"},
};

[[maybe_unused]] const bool s_registered = [] {
  for (const ClassEntry& entry : kHostClasses)
    standin::internal::registerClass(entry.name, entry.parent, nullptr, entry.dxfName, "");
  return true;
}();

}  // namespace
