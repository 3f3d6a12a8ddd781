// The host's entity-list functions: an entity's DXF data as a result-buffer
// chain (acdbEntGet, acdbEntGetX), walking the drawing's entities
// (acdbEntNext, acdbEntLast) and making and deleting entities from lists
// (acdbEntMake, acdbEntDel). They work on the current drawing.
//
//   ads_name last;
//   if (acdbEntLast(last) == RTNORM) {
//     resbuf* data = acdbEntGet(last);    // (-1 . <name>) (0 . "LINE") (5 . "2F") (330 . <owner>)
//     ...                                 // (100 . "AcDbEntity") (8 . "0") (100 . "AcDbLine") ...
//     acutRelRb(data);
//   }
//
// A data list is: -1 entity name, 0 DXF name, 5 handle, the extension
// dictionary as 102 "{ACAD_XDICTIONARY" 360 102 "}" when there is one, 330
// owner, then each class's subclass marker (100) and groups in class order
// (see AcDbObject::dxfOutFields), and with acdbEntGetX the extended data of
// the applications asked for: -3, then each application's 1001 group and
// its data.
#pragma once

#include "cad/base/ads_types.h"

// The entity's data list, a new chain the caller releases with acutRelRb;
// nullptr when the name is not a live entity of a live database (erased
// entities included: the host answers nil for them).
resbuf* acdbEntGet(const ads_name ent);
// As acdbEntGet, followed by the extended data of the applications named
// by the RTSTR buffers of args ("*" names every application; names compare
// without regard to case). With args nullptr the same as acdbEntGet.
resbuf* acdbEntGetX(const ads_name ent, const resbuf* args);

// The first main entity of the current space when ent is nullptr, else the
// entity after ent: the sub-entities of an old-style polyline or a block
// reference with attributes (vertices, attributes) follow their owner, then
// the next main entity. Erased entities are skipped. RTNORM with result
// set, or RTERROR (result untouched) at the end, for a bad name or without
// a current drawing.
int acdbEntNext(const ads_name ent, ads_name result);
// The last main entity of the current space that is not erased. RTNORM or
// RTERROR (result untouched).
int acdbEntLast(ads_name result);

// Makes an entity from a data list and appends it to the current space of
// the current drawing: group 0 (or RTDXF0), first or after a leading -1 (a
// list from acdbEntGet), names the class by DXF name (LINE, CIRCLE, ARC,
// POINT, TEXT, LWPOLYLINE, INSERT, IMAGE and ACAD_TABLE, whose modules are
// loaded for them, ...); -1, 5 and 330 are ignored;
// groups without subclass markers are accepted; properties not given take
// the drawing's defaults (8 may name a new layer, which is created as the
// host does). Extended data after -3 must name registered applications.
// Returns RTNORM, or RTERROR with nothing added: no current drawing, no
// group 0 first, an unknown or abstract DXF name, a group of the wrong type
// for its code, a value out of range, a linetype, text style or block that
// does not exist, an unregistered application.
int acdbEntMake(const resbuf* ent);
// Erases the entity, or unerases it when it is erased (the host's toggle).
// RTNORM, or RTERROR for a bad name or an entity open for write elsewhere.
int acdbEntDel(const ads_name ent);
