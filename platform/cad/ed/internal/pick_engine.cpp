// Point picks: measuring entities and block contents, with or without the
// spatial index.
//
// What can be picked follows what the host shows: an entity on a layer
// that is off or frozen cannot, one on a locked layer can; an invisible
// entity cannot. Inside a block an entity on layer "0" takes the layer of
// the reference it is shown through; a frozen reference layer hides the
// whole block, one that is off only what inherits it. The reference's own
// layer decides for a reference of the space. Attribute definitions of a
// block show only when constant (the reference shows its attributes).
#include "cad/ed/internal/pick_engine.h"

#include "cad/ed/internal/pick_objects.h"
#include "cad/ed/internal/spatial_index.h"

#include "cad/db/database.h"
#include "cad/db/entities/attribute.h"
#include "cad/db/entities/attribute_definition.h"
#include "cad/db/entities/block_reference.h"
#include "cad/db/entities/curve.h"
#include "cad/db/entities/entity.h"
#include "cad/db/entities/minsert_block.h"
#include "cad/db/entities/ray.h"
#include "cad/db/entities/viewport.h"
#include "cad/db/entities/xline.h"
#include "cad/db/extents.h"
#include "cad/db/tables/block_table.h"
#include "cad/db/tables/layer_table.h"
#include "cad/ge/plane.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace standin::internal {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Blocks that contain themselves (broken files) stop here, as their
// outlines do.
constexpr int kMaxDepth = 64;

struct LayerState {
  bool off = false;
  bool frozen = false;
};

LayerState layer_state(AcDbObjectId layerId) {
  const AcDbLayerTableRecord* layer = peek_object<AcDbLayerTableRecord>(layerId);
  if (layer == nullptr) return {};
  return {layer->isOff(), layer->isFrozen()};
}

// Plain block references and arrays; classes derived for other purposes
// (tables) are measured by their own outline.
bool is_plain_reference(const AcDbEntity& entity) {
  return entity.isA() == AcDbBlockReference::desc() || entity.isA() == AcDbMInsertBlock::desc();
}

// One top-level entity being measured: the nearest part so far and where it
// lies.
class Measure {
 public:
  Measure(const PickQuery& query, AcDbObjectId layerZero, PickHit& hit)
      : m_query(query), m_layerZero(layerZero), m_hit(hit) {}

  bool found() const { return m_found; }

  void topLevel(const AcDbEntity& entity) {
    if (entity.visibility() == AcDb::kInvisible) return;
    const LayerState state = layer_state(entity.layerId());
    if (state.off || state.frozen) return;
    // The paper-space viewport of a layout is the sheet itself.
    if (const AcDbViewport* viewport = AcDbViewport::cast(&entity); viewport != nullptr && viewport->number() == 1)
      return;
    if (is_plain_reference(entity)) {
      reference(*AcDbBlockReference::cast(&entity), AcGeMatrix3d::kIdentity, entity.layerId(), 0);
      return;
    }
    shape(entity, nullptr, AcGeMatrix3d::kIdentity);
  }

 private:
  // A part at distance d of nested, in coordinates that toWorld maps to
  // the world. Parts come in drawing order, so a tie goes to the later.
  void consider(double d, AcDbObjectId nested, const AcGeMatrix3d& toWorld) {
    if (!(d <= m_query.aperture) || (m_found && d > m_hit.distance)) return;
    m_found = true;
    m_hit.distance = d;
    m_hit.nested = nested;
    m_hit.nestedToWorld = toWorld;
    m_hit.containers.assign(m_path.rbegin(), m_path.rend());
  }

  void shape(const AcDbEntity& entity, const AcGeMatrix3d* xform, const AcGeMatrix3d& toWorld) {
    EntityOutline outline;
    entity.standinOutline(outline);
    double d = view_distance(outline, xform, m_query.x, m_query.y);
    if (const AcDbCurve* curve = AcDbCurve::cast(&entity); curve != nullptr && std::isfinite(d))
      refine_curve_distance(*curve, outline, xform, d);
    consider(d, entity.objectId(), toWorld);
  }

  // A curved outline is a polygon of samples: far enough in, its chords
  // stray from the curve by more than the pickbox. Near the curve, the
  // distance is taken from the curve itself where the view plane allows.
  void refine_curve_distance(const AcDbCurve& curve, const EntityOutline& outline, const AcGeMatrix3d* xform,
                             double& d) const {
    ViewBox box;
    if (!view_box_of(outline, box)) return;
    // A sample's chord strays from its arc by at most 1/40 of its length.
    const double slack = std::hypot(box.maxX - box.minX, box.maxY - box.minY) / 40.0;
    if (d > m_query.aperture + slack) return;
    AcGePlane plane;
    AcDb::Planarity planarity = AcDb::kNonPlanar;
    if (curve.getPlane(plane, planarity) != Acad::eOk || planarity != AcDb::kPlanar) return;
    if (xform != nullptr && !xform->isUniScaledOrtho()) return;
    AcGeVector3d normal = plane.normal();
    AcGePoint3d origin = plane.pointOnPlane();
    if (xform != nullptr) {
      normal.transformBy(*xform);
      origin.transformBy(*xform);
    }
    // Only a curve seen face on is measured along its plane.
    if (std::hypot(normal.x, normal.y) > 1e-9 * normal.length()) return;
    AcGePoint3d query(m_query.x, m_query.y, origin.z);
    if (xform != nullptr) query.transformBy(xform->inverse());
    AcGePoint3d on;
    if (curve.getClosestPointTo(query, on) != Acad::eOk) return;
    if (xform != nullptr) on.transformBy(*xform);
    d = std::hypot(on.x - m_query.x, on.y - m_query.y);
  }

  // The reference, itself defined in coordinates that toWorld maps to the
  // world; layerId is the layer its layer-0 contents take.
  void reference(const AcDbBlockReference& ref, const AcGeMatrix3d& toWorld, AcDbObjectId layerId, int depth) {
    if (depth >= kMaxDepth) return;
    m_path.push_back(ref.objectId());
    const AcGeMatrix3d refToWorld = toWorld * ref.blockTransform();
    if (const AcDbMInsertBlock* array = AcDbMInsertBlock::cast(&ref)) {
      // A cell is the block moved by the spacing along the reference's
      // rotated axes, in drawing units: in block units that is the spacing
      // over the scale.
      const AcGeScale3d scale = array->scaleFactors();
      for (int r = 0; r < array->rows(); ++r)
        for (int c = 0; c < array->columns(); ++c)
          block(ref.blockTableRecord(),
                refToWorld * AcGeMatrix3d::translation(AcGeVector3d(c * array->columnSpacing() / scale.sx,
                                                                    r * array->rowSpacing() / scale.sy, 0.0)),
                layerId, depth + 1);
    } else {
      block(ref.blockTableRecord(), refToWorld, layerId, depth + 1);
    }
    // Attributes lie where the reference does, in its parent's coordinates.
    for (AcDbObjectId id : ref.standinAttributeIds()) {
      const AcDbAttribute* attribute = peek_object<AcDbAttribute>(id);
      if (attribute == nullptr || attribute->isInvisible() || attribute->visibility() == AcDb::kInvisible) continue;
      const LayerState state = layer_state(attribute->layerId() == m_layerZero ? layerId : attribute->layerId());
      if (state.off || state.frozen) continue;
      shape(*attribute, depth == 0 ? nullptr : &toWorld, toWorld);
    }
    m_path.pop_back();
  }

  void block(AcDbObjectId blockId, const AcGeMatrix3d& toWorld, AcDbObjectId inherited, int depth) {
    const AcDbBlockTableRecord* record = peek_object<AcDbBlockTableRecord>(blockId);
    if (record == nullptr) return;
    for (AcDbObjectId id : record->standinEntityIds()) {
      const AcDbEntity* entity = peek_object<AcDbEntity>(id);
      if (entity == nullptr || entity->visibility() == AcDb::kInvisible) continue;
      const auto* definition = AcDbAttributeDefinition::cast(entity);
      if (definition != nullptr && (!definition->isConstant() || definition->isInvisible())) continue;
      const AcDbObjectId layerId = entity->layerId() == m_layerZero ? inherited : entity->layerId();
      const LayerState state = layer_state(layerId);
      if (state.frozen) continue;
      if (is_plain_reference(*entity)) {
        reference(*AcDbBlockReference::cast(entity), toWorld, layerId, depth);
        continue;
      }
      if (state.off) continue;
      if (definition != nullptr) {
        // A constant definition shows its text, not its tag.
        EntityOutline outline;
        definition->AcDbText::standinOutline(outline);
        consider(view_distance(outline, &toWorld, m_query.x, m_query.y), entity->objectId(), toWorld);
        continue;
      }
      shape(*entity, &toWorld, toWorld);
    }
  }

  const PickQuery& m_query;
  AcDbObjectId m_layerZero;
  PickHit& m_hit;
  bool m_found = false;
  // The references entered, outermost first.
  std::vector<AcDbObjectId> m_path;
};

AcDbObjectId layer_zero_of(const AcDbEntity& entity) {
  const AcDbDatabase* db = entity.database();
  return db != nullptr ? db->layerZero() : AcDbObjectId();
}

// A hit measured at `rank` of the draw order replaces the best so far when
// nearer, or as near and drawn later.
struct Best {
  PickHit hit;
  std::uint32_t rank = 0;
  bool found = false;

  bool beats(double distance) const { return !found || distance <= hit.distance; }
};

}  // namespace

ViewExtentKind view_extent_of(const AcDbEntity& entity, ViewBox& box) {
  // A curve's extents hold every point of it, and cost less than its
  // outline.
  if (AcDbCurve::cast(&entity) != nullptr && AcDbRay::cast(&entity) == nullptr &&
      AcDbXline::cast(&entity) == nullptr) {
    AcDbExtents extents;
    if (entity.getGeomExtents(extents) == Acad::eOk) {
      box = {extents.minPoint().x, extents.minPoint().y, extents.maxPoint().x, extents.maxPoint().y};
      return ViewExtentKind::kBox;
    }
  }
  EntityOutline outline;
  const AcDbMInsertBlock* array = AcDbMInsertBlock::cast(&entity);
  // The cells of an array are the first one moved: its box moved to the
  // corner cells holds them all, without an outline of every cell.
  if (array != nullptr)
    array->AcDbBlockReference::standinOutline(outline);
  else
    entity.standinOutline(outline);
  if (has_unbounded_path(outline)) return ViewExtentKind::kUnbounded;
  if (!view_box_of(outline, box)) return ViewExtentKind::kNone;
  if (array != nullptr) {
    const ViewBox first = box;
    const AcGeMatrix3d toWorld = array->blockTransform();
    const AcGeScale3d scale = array->scaleFactors();
    for (const int c : {0, array->columns() - 1}) {
      for (const int r : {0, array->rows() - 1}) {
        AcGeVector3d offset(c * array->columnSpacing() / scale.sx, r * array->rowSpacing() / scale.sy, 0.0);
        offset.transformBy(toWorld);
        box.add({first.minX + offset.x, first.minY + offset.y, first.maxX + offset.x, first.maxY + offset.y});
      }
    }
  }
  return ViewExtentKind::kBox;
}

bool measure_entity(const AcDbEntity& entity, const PickQuery& query, PickHit& hit) {
  PickHit found;
  Measure measure(query, layer_zero_of(entity), found);
  measure.topLevel(entity);
  if (!measure.found()) return false;
  found.entity = entity.objectId();
  hit = std::move(found);
  return true;
}

std::uint32_t draw_rank_of(const AcDbBlockTableRecord& space, AcDbObjectId id) {
  // Entities changed lately are mostly the ones added last.
  const std::vector<AcDbObjectId>& ids = space.standinEntityIds();
  for (std::size_t i = ids.size(); i-- > 0;)
    if (ids[i] == id) return static_cast<std::uint32_t>(i);
  return SpatialIndex::kUnknownRank;
}

bool pick_linear(const AcDbBlockTableRecord& space, const PickQuery& query, PickHit& hit) {
  Best best;
  PickHit candidate;
  const std::vector<AcDbObjectId>& ids = space.standinEntityIds();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const AcDbEntity* entity = peek_object<AcDbEntity>(ids[i]);
    if (entity == nullptr || !measure_entity(*entity, query, candidate) || !best.beats(candidate.distance)) continue;
    best.hit = std::move(candidate);
    best.rank = static_cast<std::uint32_t>(i);
    best.found = true;
  }
  if (best.found) hit = std::move(best.hit);
  return best.found;
}

bool pick_indexed(const AcDbBlockTableRecord& space, const SpatialIndex& index, const PickQuery& query,
                  PickHit& hit) {
  std::vector<SpatialIndex::Candidate> candidates;
  index.query(query.x, query.y, query.aperture, [&](const SpatialIndex::Candidate& c) { candidates.push_back(c); });
  // Nearest boxes first: once a box is farther than the best hit, so is
  // everything after it.
  std::sort(candidates.begin(), candidates.end(),
            [](const SpatialIndex::Candidate& a, const SpatialIndex::Candidate& b) { return a.lowerBound < b.lowerBound; });
  Best best;
  PickHit measured;
  for (SpatialIndex::Candidate& c : candidates) {
    if (best.found && c.lowerBound > best.hit.distance) break;
    const AcDbEntity* entity = peek_object<AcDbEntity>(c.id);
    if (entity == nullptr || !measure_entity(*entity, query, measured) || !best.beats(measured.distance)) continue;
    if (best.found && measured.distance == best.hit.distance) {
      // A tie: the one drawn later wins. Entities changed since the index
      // was built learn their place only now.
      if (c.rank == SpatialIndex::kUnknownRank) c.rank = draw_rank_of(space, c.id);
      if (best.rank == SpatialIndex::kUnknownRank) best.rank = draw_rank_of(space, best.hit.entity);
      if (c.rank < best.rank) continue;
    }
    best.hit = std::move(measured);
    best.rank = c.rank;
    best.found = true;
  }
  if (best.found) hit = std::move(best.hit);
  return best.found;
}

}  // namespace standin::internal
