// standin::DrawingBuilder: makes a drawing for tests in a few lines: named
// layers, linetypes, text and dimension styles, blocks (plain, external
// references, overlays) and entities of every class, through the same
// calls a program would make.
//
//   standin::DrawingBuilder b;                     // a new drawing, made current
//   b.layer("Walls", 1);                           // red
//   b.with({.layer = "Walls"}).line({0, 0, 0}, {10, 10, 0});
//   AcDbObjectId door = b.block("DOOR");
//   b.in(door).circle({0, 0, 0}, 1);               // into the block
//   b.insert(door, {5, 5, 0}, {2, 2, 2}, 0.5);     // back in model space
//
// Every entity is closed when the call returns; each call returns its id
// (the null id, with a test failure message on stderr, when the host call
// failed). The builder owns its database unless one is given.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "cad/db/database.h"
#include "cad/db/db_types.h"
#include "cad/db/object_id.h"
#include "cad/ge/point2d.h"
#include "cad/ge/point3d.h"
#include "cad/ge/scale3d.h"
#include "cad/ge/vector3d.h"

class AcDbEntity;
class AcDbObject;
class AcDbSymbolTableRecord;

namespace standin {

class DrawingBuilder {
 public:
  // The common properties of the entities made next; unset fields keep the
  // drawing's defaults.
  struct Props {
    const char* layer = nullptr;
    int colorIndex = -1;   // 0..256
    int trueColor = -1;    // 0x00RRGGBB
    const char* linetype = nullptr;
    int lineWeight = -100;  // an AcDb::LineWeight value
    const char* plotStyle = nullptr;
  };
  struct Vertex {
    double x = 0.0, y = 0.0;
    double bulge = 0.0;
    double startWidth = -1.0, endWidth = -1.0;
  };

  // A new drawing with the host's defaults, made the current drawing.
  DrawingBuilder();
  // Builds into db (not owned, not made current).
  explicit DrawingBuilder(AcDbDatabase& db);
  ~DrawingBuilder();
  DrawingBuilder(const DrawingBuilder&) = delete;
  DrawingBuilder& operator=(const DrawingBuilder&) = delete;

  AcDbDatabase& db() { return *m_db; }
  DrawingBuilder& makeCurrent();

  // The properties of the entities made next.
  DrawingBuilder& with(const Props& props);
  // The block the entities made next go into (model space by default; the
  // null id goes back to it).
  DrawingBuilder& in(AcDbObjectId block);

  // Symbol-table records. A name that exists gives the existing record.
  AcDbObjectId layer(const char* name, int colorIndex = 7, const char* linetype = nullptr,
                     AcDb::LineWeight lineWeight = AcDb::kLnWtByLwDefault);
  AcDbObjectId layerTrueColor(const char* name, int red, int green, int blue);
  // Sets a layer's states.
  DrawingBuilder& layerState(const char* name, bool off, bool frozen, bool locked);
  AcDbObjectId linetype(const char* name, const char* description = "",
                        std::initializer_list<double> dashes = {});
  AcDbObjectId textStyle(const char* name, double fixedHeight = 0.0, const char* font = "txt");
  AcDbObjectId dimStyle(const char* name);
  AcDbObjectId regApp(const char* name);
  AcDbObjectId block(const char* name, const AcGePoint3d& origin = AcGePoint3d::kOrigin);
  AcDbObjectId xref(const char* name, const char* path);
  AcDbObjectId overlay(const char* name, const char* path);

  // Entities, into the current block with the current properties. add
  // takes any new entity (the drawing owns it from then on).
  AcDbObjectId add(AcDbEntity* entity);
  AcDbObjectId point(const AcGePoint3d& position);
  AcDbObjectId line(const AcGePoint3d& start, const AcGePoint3d& end);
  AcDbObjectId circle(const AcGePoint3d& center, double radius,
                      const AcGeVector3d& normal = AcGeVector3d::kZAxis);
  // Angles in radians.
  AcDbObjectId arc(const AcGePoint3d& center, double radius, double startAngle, double endAngle,
                   const AcGeVector3d& normal = AcGeVector3d::kZAxis);
  AcDbObjectId ellipse(const AcGePoint3d& center, const AcGeVector3d& majorAxis, double ratio,
                       double startParam = 0.0, double endParam = 6.28318530717958647692);
  // A cubic spline with uniform clamped knots through the control points.
  AcDbObjectId spline(const std::vector<AcGePoint3d>& controlPoints, int degree = 3);
  AcDbObjectId polyline(std::initializer_list<Vertex> vertices, bool closed = false,
                        double constantWidth = 0.0, double elevation = 0.0);
  AcDbObjectId polyline2d(std::initializer_list<Vertex> vertices, bool closed = false,
                          AcDb::Poly2dType type = AcDb::k2dSimplePoly, double elevation = 0.0);
  AcDbObjectId polyline3d(std::initializer_list<AcGePoint3d> points, bool closed = false);
  AcDbObjectId text(const AcGePoint3d& position, const char* text, double height = 0.2,
                    const char* style = nullptr, double rotation = 0.0);
  AcDbObjectId mtext(const AcGePoint3d& location, const char* contents, double height = 0.2,
                     double width = 0.0);
  AcDbObjectId attributeDefinition(const AcGePoint3d& position, const char* tag, const char* prompt,
                                   const char* defaultValue, int flags = 0);
  AcDbObjectId insert(AcDbObjectId block, const AcGePoint3d& position,
                      const AcGeScale3d& scale = AcGeScale3d(1.0), double rotation = 0.0);
  AcDbObjectId minsert(AcDbObjectId block, const AcGePoint3d& position, int columns, int rows,
                       double columnSpacing, double rowSpacing);
  // An attribute on an existing insert; flags as DXF 70 (1 invisible, 2
  // constant, 4 verify, 8 preset).
  AcDbObjectId attribute(AcDbObjectId insert, const char* tag, const char* value, int flags = 0);
  AcDbObjectId alignedDimension(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& dimLine,
                                const char* text = nullptr, const char* style = nullptr);
  AcDbObjectId rotatedDimension(double rotation, const AcGePoint3d& p1, const AcGePoint3d& p2,
                                const AcGePoint3d& dimLine, const char* text = nullptr,
                                const char* style = nullptr);
  AcDbObjectId radialDimension(const AcGePoint3d& center, const AcGePoint3d& chord);
  AcDbObjectId diametricDimension(const AcGePoint3d& chord, const AcGePoint3d& farChord);
  AcDbObjectId angularDimension2Line(const AcGePoint3d& l1s, const AcGePoint3d& l1e, const AcGePoint3d& l2s,
                                     const AcGePoint3d& l2e, const AcGePoint3d& arc);
  AcDbObjectId angularDimension3Point(const AcGePoint3d& center, const AcGePoint3d& p1,
                                      const AcGePoint3d& p2, const AcGePoint3d& arc);
  AcDbObjectId ordinateDimension(bool useXAxis, const AcGePoint3d& defining, const AcGePoint3d& leaderEnd);
  // A paper-space viewport (into paper space whatever in() says).
  AcDbObjectId viewport(const AcGePoint3d& center, double width, double height,
                        const AcGePoint2d& viewCenter, double viewHeight);
  // A hatch with one polyline loop per list (the first external).
  AcDbObjectId hatch(const char* pattern, std::initializer_list<std::initializer_list<Vertex>> loops);
  // A region from a closed polygon (bulges allowed).
  AcDbObjectId region(std::initializer_list<Vertex> outline);
  AcDbObjectId box(double x, double y, double z);
  // An image (the raster-image module is loaded for it) with its definition
  // in ACAD_IMAGE_DICT; u and v span one pixel each.
  AcDbObjectId image(const char* savedPath, const char* foundPath, const AcGePoint3d& origin,
                     const AcGeVector3d& uPixel, const AcGeVector3d& vPixel, int pixelsU, int pixelsV);
  // A table (release 16 only: the null id on a release-15 host) with a
  // table style of that name in ACAD_TABLESTYLE.
  AcDbObjectId table(const AcGePoint3d& position, int rows, int columns, const char* styleName = "Standard");

 private:
  AcDbObjectId appendEntity(AcDbEntity* entity, AcDbObjectId block);
  AcDbObjectId addRecord(AcDbObjectId table, AcDbSymbolTableRecord* record, const char* name);
  AcDbObjectId dictionaryEntry(const char* dictionary, const char* key, AcDbObject* object);
  std::unique_ptr<AcDbDatabase> m_owned;
  AcDbDatabase* m_db;
  Props m_props;
  AcDbObjectId m_block;
};

}  // namespace standin
