// The host's system variables: acedGetVar and acedSetVar.
//
//   resbuf rb;
//   if (acedGetVar("lunits", &rb) == RTNORM) ...   // rb.restype RTSHORT, rb.resval.rint 2
//   rb.restype = RTSHORT;
//   rb.resval.rint = 9;
//   acedSetVar("LUPREC", &rb);                     // RTERROR: LUPREC is 0..8, unchanged
//
// Where each variable lives:
// - the drawing (LUNITS, LUPREC, AUNITS, AUPREC, ANGBASE, ANGDIR, DIMZIN,
//   UNITMODE, EXTMIN, EXTMAX, LIMMIN, LIMMAX, INSBASE, PDMODE, PDSIZE, UCSORG,
//   UCSXDIR, UCSYDIR, SORTENTS, PSTYLEMODE, MEASUREMENT, INSUNITS, LTSCALE,
//   TEXTSIZE, USERI1..5, USERR1..5): the current drawing's DrawingVariables;
//   both calls fail when no drawing is current;
// - the host session (PICKBOX, PICKSTYLE, PICKFIRST, GRIPS, HIGHLIGHT,
//   CMDECHO, USERS1..5): kept for the life of the process;
// - the host profile, read-only (PRODUCT, ACADVER, _VERNUM).
// Read-only: EXTMIN, EXTMAX, UCSORG, UCSXDIR, UCSYDIR, PSTYLEMODE and the
// profile's three.
//
// FIXME: PICKBOX, PICKSTYLE, PICKFIRST and GRIPS are kept in the registry by
// the real host; here they last for the session only.
#pragma once

#include "cad/base/ac_char.h"
#include "cad/base/ads_types.h"

// Reads the variable `name` (case-insensitive; "_VERNUM" with its
// underscore). Integers come back as RTSHORT, reals as RTREAL, 2D points as
// RTPOINT, 3D points as RT3DPOINT, strings as RTSTR in a heap string the
// caller frees with acutDelString or free.
// Success: RTNORM; `result`'s restype and resval are set, rbnext untouched.
// Failure: RTERROR for a null argument, an unknown name or a per-drawing
// variable with no current drawing; `result` untouched.
int acedGetVar(const ACHAR* name, resbuf* result) noexcept;

// Sets the variable `name` from `value`. Integers take RTSHORT, or RTLONG
// within -32768..32767; reals take RTREAL or RTANG, or an integer type
// (the host widens it); points take RTPOINT (Z 0) or RT3DPOINT (a 2D
// variable drops Z); strings take RTSTR.
// Success: RTNORM.
// Failure: RTERROR, nothing changed: null argument, unknown name, read-only
// variable, wrong type, a value outside the variable's range or not finite,
// or a per-drawing variable with no current drawing.
int acedSetVar(const ACHAR* name, const resbuf* value) noexcept;

namespace standin {

// Restores the host-session variables to their start-up values (PICKBOX 3,
// PICKSTYLE 1, PICKFIRST 1, GRIPS 1, HIGHLIGHT 1, CMDECHO 1, USERS1..5 "").
void resetSessionVariables();

}  // namespace standin
