// Brushes and pens: solid and null brushes, the system colour brushes, and
// cosmetic pens.
//
// Status: hatched and pattern brushes are not implemented
// (ERROR_CALL_NOT_IMPLEMENTED). Pen styles other than solid are drawn as
// such only one pixel wide.
#include "win32/internal/gdi_object.h"

#include "win32/internal/guard.h"
#include "win32/last_error.h"
#include "win32/system_metrics.h"

#include <array>

using namespace standin::internal;

extern "C" HBRUSH CreateSolidBrush(COLORREF color) {
  return guarded(nullptr, [&]() -> HBRUSH {
    auto b = std::make_unique<BrushObject>();
    b->brush = LOGBRUSH{BS_SOLID, color, 0};
    return static_cast<HBRUSH>(add_object(std::move(b)));
  });
}

extern "C" HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  return guarded(nullptr, [&]() -> HBRUSH {
    if (brush == nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    if (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL) {
      SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
      return nullptr;
    }
    auto b = std::make_unique<BrushObject>();
    b->brush = *brush;
    if (b->brush.lbStyle == BS_NULL) b->brush.lbColor = 0;
    b->brush.lbHatch = 0;
    return static_cast<HBRUSH>(add_object(std::move(b)));
  });
}

extern "C" HBRUSH GetSysColorBrush(int index) {
  return guarded(nullptr, [&]() -> HBRUSH {
    // One brush per colour, made on first use and owned by the system.
    static std::array<HGDIOBJ, COLOR_MENUBAR + 1>* brushes = new std::array<HGDIOBJ, COLOR_MENUBAR + 1>{};
    if (index < 0 || index > COLOR_MENUBAR) return nullptr;
    HGDIOBJ& slot = (*brushes)[static_cast<std::size_t>(index)];
    if (slot == nullptr) {
      auto b = std::make_unique<BrushObject>();
      b->brush = LOGBRUSH{BS_SOLID, GetSysColor(index), 0};
      b->sysColorIndex = index;
      b->isStock = true;
      slot = add_object(std::move(b));
    }
    return static_cast<HBRUSH>(slot);
  });
}

extern "C" HPEN CreatePen(int style, int width, COLORREF color) {
  return guarded(nullptr, [&]() -> HPEN {
    if (style < PS_SOLID || style > PS_INSIDEFRAME) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    auto p = std::make_unique<PenObject>();
    p->pen = LOGPEN{static_cast<UINT>(style), POINT{width < 0 ? 0 : width, 0}, color};
    if (style == PS_NULL) p->pen.lopnColor = 0;
    return static_cast<HPEN>(add_object(std::move(p)));
  });
}

extern "C" HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (pen == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}
