// Result buffers and the ADS scalar types shared by the run-time, the
// database and the editor: resbuf chains carry system variables, LISP
// arguments, extended data and DXF data lists.
#pragma once

#include <cstdint>
#include <memory>

#include "cad/base/ac_char.h"

using ads_real = double;
using ads_point = ads_real[3];
using ads_pointp = ads_real*;
using ads_name = std::intptr_t[2];
using ads_namep = std::intptr_t*;
using ads_matrix = ads_real[4][4];

// Result-buffer type codes.
#define RTNONE 5000
#define RTREAL 5001
#define RTPOINT 5002
#define RTSHORT 5003
#define RTANG 5004
#define RTSTR 5005
#define RTENAME 5006
#define RTPICKS 5007
#define RTORINT 5008
#define RT3DPOINT 5009
#define RTLONG 5010
#define RTVOID 5014
#define RTLB 5016
#define RTLE 5017
#define RTDOTE 5018
#define RTNIL 5019
#define RTDXF0 5020
#define RTT 5021
#define RTRESBUF 5023
#define RTMODELESS 5027

// Status codes of the global functions.
#define RTNORM 5100
#define RTERROR (-5001)
#define RTCAN (-5002)
#define RTREJ (-5003)
#define RTFAIL (-5004)
#define RTKWORD (-5005)

struct ads_binary {
  short clen;
  char* buf;
};

union ads_u_val {
  ads_real rreal;
  ads_real rpoint[3];
  short rint;
  ACHAR* rstring;
  std::intptr_t rlname[2];
  std::int32_t rlong;
  ads_binary rbinary;
  unsigned char ihandle[8];
};

struct resbuf {
  resbuf* rbnext;
  short restype;
  ads_u_val resval;
};

// Which member of resval a type code uses. DXF group codes map as in DXF
// files; RT codes as their names say.
enum class ResvalKind { kNone, kReal, kPoint, kShort, kLong, kString, kName, kBinary, kHandle };
ResvalKind resvalKindOf(int restype);

// Allocates one zeroed result buffer of the given type, or nullptr.
resbuf* acutNewRb(int restype);
// Frees a whole chain, including the strings and binary chunks it owns.
// Returns RTNORM (also for nullptr).
int acutRelRb(resbuf* rb);
// Builds a chain from (type, value) pairs ended by 0, as the host does:
// RTSTR and string group codes take const char*, reals double, points
// const double*, shorts int, longs int32 (passed as int), names const
// intptr_t*. RTLB/RTLE/RTDOTE/RTNIL/RTT/RTNONE take no value.
resbuf* acutBuildList(int restype, ...);
// Heap string owned by a result buffer or returned to a caller who must
// free it with acutDelString.
ACHAR* acutNewString(const ACHAR* text);
void acutDelString(ACHAR*& text);

namespace standin {

struct ResbufChainDeleter {
  void operator()(resbuf* rb) const { acutRelRb(rb); }
};
// Owner of a result-buffer chain inside the platform.
using UniqueResbuf = std::unique_ptr<resbuf, ResbufChainDeleter>;

}  // namespace standin
