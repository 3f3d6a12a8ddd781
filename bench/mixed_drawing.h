// The mixed drawing the benchmarks measure on: lines, circles, arcs,
// polylines with an arc, texts, points and references to a small block,
// spread evenly over a square, built through the database's own calls.
#pragma once

#include <random>

#include "cad/db/database.h"
#include "cad/db/entities/arc.h"
#include "cad/db/entities/block_reference.h"
#include "cad/db/entities/circle.h"
#include "cad/db/entities/line.h"
#include "cad/db/entities/point.h"
#include "cad/db/entities/polyline.h"
#include "cad/db/entities/text.h"
#include "cad/db/tables/block_table.h"

namespace bench {

struct MixedDrawing {
  double side = 100.0;                      // of the square the entities spread over
  double minSize = 0.2, maxSize = 2.0;      // an entity's size s is drawn between these
  double circleRadius = 0.5;                // times s
  double textHeight = 0.25;                 // times s
};

inline bool append(AcDbBlockTableRecord& block, AcDbEntity* entity) {
  AcDbObjectId id;
  if (block.appendAcDbEntity(id, entity) != Acad::eOk) {
    delete entity;
    return false;
  }
  entity->close();
  return true;
}

// Adds count entities to the model space of db, the kinds in turn; placed(i,
// p, s) is told where entity i starts and its size. False when the database
// refuses.
template <class Placed>
bool add_mixed_entities(AcDbDatabase& db, int count, const MixedDrawing& shape, std::mt19937& random,
                        Placed&& placed) {
  std::uniform_real_distribution<double> where(0.0, shape.side), size(shape.minSize, shape.maxSize),
      angle(0.0, 6.283);
  AcDbBlockTable* table = nullptr;
  if (db.getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return false;
  auto* part = new AcDbBlockTableRecord();
  part->setName("PART");
  AcDbObjectId partId;
  if (table->add(partId, part) != Acad::eOk) return false;
  append(*part, new AcDbCircle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 1.0));
  append(*part, new AcDbLine({-1, 0, 0}, {1, 0, 0}));
  append(*part, new AcDbLine({0, -1, 0}, {0, 1, 0}));
  part->close();
  table->close();
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return false;
  for (int i = 0; i < count; ++i) {
    const AcGePoint3d p(where(random), where(random), 0.0);
    const double s = size(random);
    AcDbEntity* entity = nullptr;
    switch (i % 7) {
      case 0: entity = new AcDbLine(p, p + AcGeVector3d(s, s / 2, 0)); break;
      case 1: entity = new AcDbCircle(p, AcGeVector3d::kZAxis, s * shape.circleRadius); break;
      case 2: entity = new AcDbArc(p, s, angle(random), angle(random)); break;
      case 3: {
        auto* pline = new AcDbPolyline();
        pline->addVertexAt(0, AcGePoint2d(p.x, p.y));
        pline->addVertexAt(1, AcGePoint2d(p.x + s, p.y));
        pline->addVertexAt(2, AcGePoint2d(p.x + s, p.y + s), 0.5);
        entity = pline;
        break;
      }
      case 4: entity = new AcDbText(p, "LABEL", AcDbObjectId::kNull, s * shape.textHeight); break;
      case 5: entity = new AcDbPoint(p); break;
      case 6: {
        auto* ref = new AcDbBlockReference(p, partId);
        ref->setScaleFactors(AcGeScale3d(s / 2));
        entity = ref;
        break;
      }
    }
    placed(i, p, s);
    append(*space, entity);
  }
  space->close();
  return true;
}

}  // namespace bench
