// Point picks in a space of a drawing through a spatial index of that
// space, built on the first pick and kept in step with the drawing's
// changes as its reactors report them.
#pragma once

#include "cad/db/object_id.h"
#include "cad/ed/internal/pick_engine.h"
#include "cad/ed/internal/spatial_index.h"

#include <vector>

class AcDbDatabase;

namespace standin::internal {

// The nearest pickable entity of the space spaceId of db (see pick_engine.h).
// False (hit untouched) when nothing is within the aperture or spaceId is
// not a block of db.
bool pick_in_space(AcDbDatabase& db, AcDbObjectId spaceId, const PickQuery& query, PickHit& hit);

// The entities of the space spaceId of db whose view box meets box, with
// their boxes, in draw order (entities changed since the index was built
// come last); empty when spaceId is not a block of db. The index is the
// pick's own, built or brought up to date first.
std::vector<SpatialIndex::Entry> entities_in_box(AcDbDatabase& db, AcDbObjectId spaceId, const ViewBox& box);

}  // namespace standin::internal
