// Which entity of a space a point pick selects: among the pickable entities
// with a part within the aperture of the point, the nearest; on a tie the
// one drawn last. Block references are measured through the entities of
// their blocks, at any depth, so that a pick also knows the innermost
// entity it hit.
#pragma once

#include <cstdint>
#include <vector>

#include "cad/db/object_id.h"
#include "cad/ed/internal/pick_geometry.h"
#include "cad/ge/matrix3d.h"

class AcDbBlockTableRecord;
class AcDbEntity;

namespace standin::internal {

class SpatialIndex;

// A pick at (x, y) of the view plane (world X and Y), reaching `aperture`
// drawing units.
struct PickQuery {
  double x = 0.0;
  double y = 0.0;
  double aperture = 0.0;
};

struct PickHit {
  // The entity of the space.
  AcDbObjectId entity;
  // The block references the nearest part lies in, innermost first; empty
  // when it is not inside a block reference.
  std::vector<AcDbObjectId> containers;
  // The innermost entity hit (an attribute of a reference counts as inside
  // it); the entity itself when containers is empty.
  AcDbObjectId nested;
  // From the coordinates nested is defined in to the world.
  AcGeMatrix3d nestedToWorld;
  double distance = 0.0;
};

// Where an index keeps an entity.
enum class ViewExtentKind {
  kNone,       // nothing shows: no pick can hit it
  kBox,        // everything it shows lies in the box
  kUnbounded,  // a ray or construction line shows, possibly inside a block
};
ViewExtentKind view_extent_of(const AcDbEntity& entity, ViewBox& box);

// Measures one entity of a space: false when it cannot be picked (layer
// off or frozen, invisible, the paper-space viewport of a layout) or no
// part of it is within the aperture; otherwise hit is set.
bool measure_entity(const AcDbEntity& entity, const PickQuery& query, PickHit& hit);

// The nearest pickable entity of the space, measuring every entity in turn.
bool pick_linear(const AcDbBlockTableRecord& space, const PickQuery& query, PickHit& hit);
// The same answer through the index of the space's entity boxes, which
// must hold every entity of the space as it is now.
bool pick_indexed(const AcDbBlockTableRecord& space, const SpatialIndex& index, const PickQuery& query,
                  PickHit& hit);

// The entity's place in the space's draw order (kUnknownRank when the space
// does not hold it).
std::uint32_t draw_rank_of(const AcDbBlockTableRecord& space, AcDbObjectId id);

}  // namespace standin::internal
