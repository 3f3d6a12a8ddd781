// The host's selection sets: acedSSGet and the calls that read, extend and
// free sets, the pickfirst set and the grips, and the point pick behind them.
//
//   ads_point pt = {5.0, 5.0, 0.0};                  // current UCS
//   ads_name ss;
//   if (acedSSGet(nullptr, pt, nullptr, nullptr, ss) == RTNORM) {   // what the pickbox holds
//     ads_name ent;
//     acedSSName(ss, 0, ent);
//     resbuf* chain = nullptr;
//     acedSSNameX(&chain, ss, 0);                      // (1 <ent> 0 (0 (5 5 0)))
//     acutRelRb(chain);
//     acedSSFree(ss);
//   }
//
// A point pick selects, among the pickable entities of the current space
// whose outline passes within the pickbox of the point (PICKBOX pixels in
// drawing units of the current view), the nearest; on a tie the one drawn
// last. Layers off or frozen hide their entities from picks, locked layers
// do not; block references are hit through the entities of their blocks.
//
// Every call works on the current drawing and returns RTNORM or RTERROR
// (unless it says otherwise); on failure its outputs are untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cad/base/ads_types.h"
#include "cad/db/object_id.h"
#include "cad/ge/point3d.h"

class AcDbDatabase;

// Makes a selection set:
// - str nullptr or "" with pt1: a point pick at pt1 (ads_point, current UCS);
// - "_:N" with pt1: the same pick, nested: the set holds the entity of the
//   space, acedSSNameX tells the innermost entity and the references around
//   it;
// - "_P": a new set holding the 'Previous' set's entities that are not
//   erased (RTERROR when there are none);
// - "_I": a new set holding the pickfirst set's entities that are not
//   erased (RTERROR when there are none);
// - "_X": every entity of the drawing's layouts (model and paper space,
//   whatever their layers' states), through an optional filter of
//   (0 . "TYPE") and (8 . "LAYER") groups, every group to be met; a value
//   may list alternatives ("LINE,ARC") and use * and ? (case ignored);
// - str and pt1 both nullptr: the interactive "Select objects: " prompt
//   (RTCAN when the user cancels).
// The '_' and the case of the letters do not matter; ":S" may be added to
// a pick. pt2 is not used by these modes. Every success except "_P" makes
// the set's entities the drawing's 'Previous' set.
// Success: RTNORM, ss names a new set the caller frees with acedSSFree.
// Failure: RTERROR, ss untouched: nothing selected, no current drawing, 128
// sets open, a filter group other than 0 and 8, or a mode the stand-in does
// not support (windows, fences, "_L", ":E", ...).
int acedSSGet(const ACHAR* str, const void* pt1, const void* pt2, const resbuf* filter, ads_name ss);
// Frees the set; its name names nothing from then on.
int acedSSFree(const ads_name ss);
// The number of entities in the set.
int acedSSLength(const ads_name ss, std::int32_t* length);
// The name of the set's entity i (from 0).
int acedSSName(const ads_name ss, std::int32_t i, ads_name entity);
// A new chain telling how entity i (every entity for -1) was selected; the
// caller releases it with acutRelRb. A pick gives
//   RTLB, RTSHORT 1, RTENAME entity, RTSHORT 0 (marker), RTLB, RTSHORT 0,
//   RT3DPOINT pick point (world), RTLE, RTLE;
// a nested pick inside block references has, before the last RTLE,
//   RTLB, RTSHORT 0, RT3DPOINT pick point in the coordinates of the
//   innermost entity, RTENAME innermost entity, RTENAME each reference from
//   the innermost to the outermost, RTLE;
// any other selection RTLB, RTSHORT 0, RTENAME entity, RTSHORT 0, RTLE.
// Failure: RTERROR, *chain untouched: no such set or entity, chain nullptr.
int acedSSNameX(resbuf** chain, const ads_name ss, std::int32_t i);
// With entity and ss: adds the entity to the set (once) and names the set
// in result. With entity and no ss: a new set holding the entity. With
// neither: a new empty set. The entity must be a live entity of a layout or
// block (not a vertex or an attribute). Failure: RTERROR, result untouched.
int acedSSAdd(const ads_name entity, const ads_name ss, ads_name result);
// The grip set and the pickfirst set: *gset is a new RTNONE buffer (objects
// are never gripped without being selected), *pset a new RTPICKS buffer
// naming a new set of the pickfirst entities that are not erased, or an
// RTNONE buffer when there are none. The caller frees the set and releases
// both buffers. Failure: RTERROR, nothing made: a null argument or 128
// sets open.
int acedSSGetFirst(resbuf** gset, resbuf** pset);
// Replaces the current selection by the set's entities (the second
// argument is ignored, as on the host): they become the pickfirst set when
// PICKFIRST is 1, are highlighted when HIGHLIGHT is 1 and gripped when
// GRIPS is 1. A null pset clears all three. Failure: RTERROR, nothing
// changed: pset names no open set, or no current drawing.
int acedSSSetFirst(const ads_name pset, const ads_name unused);

namespace standin {

// What the editor's commands and the host program use (no UI): a point
// pick in the current space of db at a world point, with the aperture in
// drawing units. False, result untouched, when nothing pickable is within
// the aperture.
struct PickResult {
  // The entity of the space.
  AcDbObjectId entity;
  // The block references the hit lies in, innermost first; empty when the
  // hit is not inside one.
  std::vector<AcDbObjectId> containers;
  // The innermost entity hit (an attribute of a reference counts as inside
  // it); entity itself when containers is empty.
  AcDbObjectId nested;
};
bool pickAt(AcDbDatabase& db, const AcGePoint3d& wcsPoint, double aperture, PickResult& result);

// The number of selection sets open now (for leak tests).
std::size_t openSelectionSetCount();

// The view scale the pickbox is converted with: drawing units per pixel of
// the current view. The app area registers the provider at host start;
// without one (or when it answers a value that is not positive and
// finite), 1.0.
using ViewScaleProvider = double (*)();
void setViewScaleProvider(ViewScaleProvider provider);

// The entities of the drawing (the current one for nullptr) shown
// highlighted and gripped now, in the order they were selected; erased
// entities are left out.
std::vector<AcDbObjectId> highlightedEntities(AcDbDatabase* db = nullptr);
std::vector<AcDbObjectId> grippedEntities(AcDbDatabase* db = nullptr);

}  // namespace standin
