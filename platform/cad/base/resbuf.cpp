// Allocation, release and building of result-buffer chains.
#include "cad/base/ads_types.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

ResvalKind resvalKindOf(int restype) {
  switch (restype) {
    case RTREAL:
    case RTANG:
    case RTORINT:
      return ResvalKind::kReal;
    case RTPOINT:
    case RT3DPOINT:
      return ResvalKind::kPoint;
    case RTSHORT:
      return ResvalKind::kShort;
    case RTLONG:
      return ResvalKind::kLong;
    case RTSTR:
    case RTDXF0:  // group 0 of an entity list: the DXF name
      return ResvalKind::kString;
    case RTENAME:
    case RTPICKS:
      return ResvalKind::kName;
    case RTNONE:
    case RTVOID:
    case RTLB:
    case RTLE:
    case RTDOTE:
    case RTNIL:
    case RTT:
    case RTMODELESS:
      return ResvalKind::kNone;
    default:
      break;
  }
  // DXF group codes, as the DXF value-type ranges assign them.
  const int c = restype;
  if (c == -1 || c == -2) return ResvalKind::kName;
  if ((c >= 0 && c <= 9) || c == 100 || c == 102 || c == 999 || (c >= 300 && c <= 309) ||
      (c >= 410 && c <= 419) || (c >= 430 && c <= 439) || (c >= 470 && c <= 479) || c == 1000 ||
      c == 1001 || c == 1002 || c == 1003)
    return ResvalKind::kString;
  if ((c >= 10 && c <= 39) || (c >= 110 && c <= 139) || (c >= 210 && c <= 239) ||
      (c >= 1010 && c <= 1013))
    return ResvalKind::kPoint;
  if ((c >= 40 && c <= 59) || (c >= 140 && c <= 149) || (c >= 460 && c <= 469) ||
      (c >= 1040 && c <= 1042))
    return ResvalKind::kReal;
  if ((c >= 60 && c <= 79) || (c >= 170 && c <= 179) || (c >= 270 && c <= 299) ||
      (c >= 370 && c <= 389) || (c >= 400 && c <= 409) || c == 1070)
    return ResvalKind::kShort;
  if ((c >= 90 && c <= 99) || (c >= 420 && c <= 429) || (c >= 440 && c <= 459) || c == 1071)
    return ResvalKind::kLong;
  if ((c >= 310 && c <= 319) || c == 1004) return ResvalKind::kBinary;
  if ((c >= 320 && c <= 369) || (c >= 390 && c <= 399) || (c >= 480 && c <= 481))
    return ResvalKind::kName;
  if (c == 105 || c == 5 || c == 1005) return ResvalKind::kString;
  return ResvalKind::kNone;
}

resbuf* acutNewRb(int restype) {
  auto* rb = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
  if (rb != nullptr) rb->restype = static_cast<short>(restype);
  return rb;
}

int acutRelRb(resbuf* rb) {
  while (rb != nullptr) {
    resbuf* next = rb->rbnext;
    switch (resvalKindOf(rb->restype)) {
      case ResvalKind::kString:
        std::free(rb->resval.rstring);
        break;
      case ResvalKind::kBinary:
        std::free(rb->resval.rbinary.buf);
        break;
      default:
        break;
    }
    std::free(rb);
    rb = next;
  }
  return RTNORM;
}

ACHAR* acutNewString(const ACHAR* text) {
  if (text == nullptr) text = "";
  const std::size_t n = std::strlen(text);
  auto* copy = static_cast<ACHAR*>(std::malloc(n + 1));
  if (copy != nullptr) std::memcpy(copy, text, n + 1);
  return copy;
}

void acutDelString(ACHAR*& text) {
  std::free(text);
  text = nullptr;
}

resbuf* acutBuildList(int restype, ...) {
  va_list args;
  va_start(args, restype);
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (int type = restype; type != 0; type = va_arg(args, int)) {
    resbuf* rb = acutNewRb(type);
    if (rb == nullptr) {
      acutRelRb(head);
      va_end(args);
      return nullptr;
    }
    switch (resvalKindOf(type)) {
      case ResvalKind::kReal:
        rb->resval.rreal = va_arg(args, double);
        break;
      case ResvalKind::kPoint: {
        const double* p = va_arg(args, const double*);
        rb->resval.rpoint[0] = p[0];
        rb->resval.rpoint[1] = p[1];
        rb->resval.rpoint[2] = (type == RTPOINT) ? 0.0 : p[2];
        break;
      }
      case ResvalKind::kShort:
        rb->resval.rint = static_cast<short>(va_arg(args, int));
        break;
      case ResvalKind::kLong:
        rb->resval.rlong = static_cast<std::int32_t>(va_arg(args, int));
        break;
      case ResvalKind::kString:
        rb->resval.rstring = acutNewString(va_arg(args, const char*));
        break;
      case ResvalKind::kName: {
        const std::intptr_t* name = va_arg(args, const std::intptr_t*);
        rb->resval.rlname[0] = name[0];
        rb->resval.rlname[1] = name[1];
        break;
      }
      case ResvalKind::kBinary:
      case ResvalKind::kHandle:
      case ResvalKind::kNone:
        break;
    }
    *tail = rb;
    tail = &rb->rbnext;
  }
  va_end(args);
  return head;
}
