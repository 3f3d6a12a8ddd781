// Point picks in a space of a drawing through a spatial index of that
// space, built on the first pick and kept in step with the drawing's
// changes as its reactors report them.
#pragma once

#include "cad/db/object_id.h"
#include "cad/ed/internal/pick_engine.h"

class AcDbDatabase;

namespace standin::internal {

// The nearest pickable entity of the space spaceId of db (see pick_engine.h).
// False (hit untouched) when nothing is within the aperture or spaceId is
// not a block of db.
bool pick_in_space(AcDbDatabase& db, AcDbObjectId spaceId, const PickQuery& query, PickHit& hit);

}  // namespace standin::internal
