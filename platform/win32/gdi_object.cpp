// GDI objects: the handle table with its type checks, stock objects,
// selection into DCs and the lifetime rules of DeleteObject, GetObjectA and
// GetObjectType.
//
// Status: DEFAULT_PALETTE, DC_BRUSH and DC_PEN (palettes and DC colour
// objects) are not implemented; GetStockObject answers them with
// ERROR_CALL_NOT_IMPLEMENTED. Regions are not GDI objects here.
#include "win32/internal/gdi_object.h"

#include "win32/internal/guard.h"
#include "win32/last_error.h"
#include "win32/system_metrics.h"

#include <algorithm>
#include <initializer_list>
#include <array>
#include <cstring>
#include <unordered_map>

namespace standin::internal {
namespace {

struct Table {
  std::unordered_map<std::uintptr_t, std::unique_ptr<GdiObject>> objects;
  // Handles count up from here in steps of 4 and are never reused, so a
  // stale handle never finds a newer object.
  std::uintptr_t next = 0x04000000;
  std::array<HGDIOBJ, DC_PEN + 1> stock{};
  HGDIOBJ defaultBitmap = nullptr;
};

Table& table() {
  // Never destroyed: DCs and objects may be released during static
  // destruction of modules.
  static Table* t = new Table();
  return *t;
}

HGDIOBJ make_stock(std::unique_ptr<GdiObject> object) {
  object->isStock = true;
  return add_object(std::move(object));
}

HGDIOBJ stock_brush(UINT style, COLORREF color) {
  auto b = std::make_unique<BrushObject>();
  b->brush = LOGBRUSH{style, color, 0};
  return make_stock(std::move(b));
}

HGDIOBJ stock_pen(UINT style, COLORREF color) {
  auto p = std::make_unique<PenObject>();
  // Stock pens are cosmetic: width 0, drawn one pixel wide.
  p->pen = LOGPEN{style, POINT{0, 0}, color};
  return make_stock(std::move(p));
}

HGDIOBJ stock_font(LONG height, LONG weight, BYTE charSet, BYTE pitchAndFamily, const char* face) {
  auto f = std::make_unique<FontObject>();
  f->logFont.lfHeight = height;
  f->logFont.lfWeight = weight;
  f->logFont.lfCharSet = charSet;
  f->logFont.lfPitchAndFamily = pitchAndFamily;
  std::strncpy(f->logFont.lfFaceName, face, LF_FACESIZE - 1);
  return make_stock(std::move(f));
}

HGDIOBJ create_stock(int index) {
  switch (index) {
    case WHITE_BRUSH: return stock_brush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return stock_brush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH: return stock_brush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return stock_brush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH: return stock_brush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH: return stock_brush(BS_NULL, 0);
    case WHITE_PEN: return stock_pen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN: return stock_pen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN: return stock_pen(PS_NULL, 0);
    case OEM_FIXED_FONT: return stock_font(12, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, "Terminal");
    case ANSI_FIXED_FONT: return stock_font(12, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier");
    case ANSI_VAR_FONT:
      return stock_font(12, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
      return stock_font(16, FW_BOLD, DEFAULT_CHARSET, VARIABLE_PITCH | FF_SWISS, "System");
    case SYSTEM_FIXED_FONT:
      return stock_font(15, FW_NORMAL, DEFAULT_CHARSET, FIXED_PITCH | FF_MODERN, "Fixedsys");
    case DEFAULT_GUI_FONT: return stock_font(-11, FW_NORMAL, DEFAULT_CHARSET, 0, "MS Shell Dlg");
    default: return nullptr;
  }
}

}  // namespace

std::size_t live_object_count() {
  std::size_t count = 0;
  for (const auto& entry : table().objects)
    if (!entry.second->isStock) ++count;
  return count;
}

HGDIOBJ add_object(std::unique_ptr<GdiObject> object) {
  Table& t = table();
  const std::uintptr_t value = t.next;
  t.next += 4;
  HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(value);
  object->handle = handle;
  t.objects.emplace(value, std::move(object));
  return handle;
}

GdiObject* find_object(HGDIOBJ handle) {
  Table& t = table();
  auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == t.objects.end() ? nullptr : it->second.get();
}

DcObject* checked_dc(HDC dc) {
  DcObject* d = find_dc(dc);
  if (d == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return d;
}

void free_object(HGDIOBJ handle) { table().objects.erase(reinterpret_cast<std::uintptr_t>(handle)); }

HGDIOBJ stock_object(int index) {
  Table& t = table();
  if (index < 0 || index >= static_cast<int>(t.stock.size())) return nullptr;
  if (t.stock[index] == nullptr) t.stock[index] = create_stock(index);
  return t.stock[index];
}

HBITMAP default_bitmap() {
  Table& t = table();
  if (t.defaultBitmap == nullptr) {
    auto b = std::make_unique<BitmapObject>();
    b->width = 1;
    b->height = 1;
    b->bitsPerPixel = 1;
    b->pixels.assign(1, 0);
    t.defaultBitmap = make_stock(std::move(b));
  }
  return static_cast<HBITMAP>(t.defaultBitmap);
}

void hold(HGDIOBJ handle) {
  if (GdiObject* o = find_object(handle)) ++o->selections;
}

void unhold(HGDIOBJ handle) {
  GdiObject* o = find_object(handle);
  if (o == nullptr) return;
  if (o->selections > 0) --o->selections;
  if (o->selections == 0 && o->deletePending) free_object(handle);
}

HGDIOBJ select_handle(DcObject& dc, GdiObject& object) {
  HGDIOBJ* slot = nullptr;
  switch (object.kind) {
    case GdiKind::kPen: slot = &dc.state.pen; break;
    case GdiKind::kBrush: slot = &dc.state.brush; break;
    case GdiKind::kFont: slot = &dc.state.font; break;
    case GdiKind::kBitmap: slot = &dc.state.bitmap; break;
    case GdiKind::kDc: return nullptr;
  }
  HGDIOBJ previous = *slot;
  if (previous == object.handle) return previous;
  if (object.kind == GdiKind::kBitmap) {
    auto& bitmap = static_cast<BitmapObject&>(object);
    if (!bitmap.isStock) bitmap.selectedInto = static_cast<HDC>(dc.handle);
    if (BitmapObject* old = find_bitmap(previous); old != nullptr && old->selectedInto == dc.handle)
      old->selectedInto = nullptr;
  }
  *slot = object.handle;
  hold(object.handle);
  unhold(previous);
  return previous;
}

void release_dc_objects(DcObject& dc) {
  auto release = [&](DcState& s) {
    if (BitmapObject* b = find_bitmap(s.bitmap); b != nullptr && b->selectedInto == dc.handle)
      b->selectedInto = nullptr;
    for (HGDIOBJ h : {s.pen, s.brush, s.font, s.bitmap}) unhold(h);
    s.pen = s.brush = s.font = s.bitmap = nullptr;
  };
  release(dc.state);
  for (DcState& s : dc.saved) release(s);
  dc.saved.clear();
}

std::optional<COLORREF> brush_color(const BrushObject& brush) {
  if (brush.sysColorIndex >= 0) return GetSysColor(brush.sysColorIndex);
  if (brush.brush.lbStyle == BS_NULL) return std::nullopt;
  return brush.brush.lbColor & 0x00FFFFFF;
}

BrushObject* brush_from_argument(HBRUSH brush) {
  const auto value = reinterpret_cast<std::uintptr_t>(brush);
  // COLOR_* + 1, as window classes and FillRect accept.
  if (value >= 1 && value <= COLOR_MENUBAR + 1) return find_brush(GetSysColorBrush(static_cast<int>(value) - 1));
  return find_brush(brush);
}

}  // namespace standin::internal

using namespace standin::internal;

extern "C" HGDIOBJ GetStockObject(int index) {
  return guarded(nullptr, [&]() -> HGDIOBJ {
    if (index == DEFAULT_PALETTE || index == DC_BRUSH || index == DC_PEN) {
      SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
      return nullptr;
    }
    HGDIOBJ h = stock_object(index);
    if (h == nullptr) SetLastError(ERROR_INVALID_PARAMETER);
    return h;
  });
}

std::size_t standin::LiveGdiObjectCount() { return standin::internal::live_object_count(); }

extern "C" BOOL DeleteObject(HGDIOBJ object) {
  return guarded(FALSE, [&]() -> BOOL {
    GdiObject* o = find_object(object);
    if (o == nullptr || o->kind == GdiKind::kDc) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (o->isStock) return TRUE;
    if (o->selections > 0) {
      // A bitmap in use by a memory DC stays; other objects go when the DC
      // lets them go.
      if (o->kind == GdiKind::kBitmap) return FALSE;
      o->deletePending = true;
      return TRUE;
    }
    free_object(object);
    return TRUE;
  });
}

extern "C" DWORD GetObjectType(HGDIOBJ object) {
  return guarded(0, [&]() -> DWORD {
    GdiObject* o = find_object(object);
    if (o == nullptr) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    switch (o->kind) {
      case GdiKind::kPen: return OBJ_PEN;
      case GdiKind::kBrush: return OBJ_BRUSH;
      case GdiKind::kFont: return OBJ_FONT;
      case GdiKind::kBitmap: return OBJ_BITMAP;
      case GdiKind::kDc: return static_cast<DcObject*>(o)->dcKind == DcKind::kMemory ? OBJ_MEMDC : OBJ_DC;
    }
    return 0;
  });
}

namespace {

// Copies a fixed-size description: nothing for a buffer that is too short.
template <typename T>
int copy_description(const T& description, int size, LPVOID buffer) {
  if (buffer == nullptr) return static_cast<int>(sizeof(T));
  if (size < static_cast<int>(sizeof(T))) return 0;
  std::memcpy(buffer, &description, sizeof(T));
  return static_cast<int>(sizeof(T));
}

}  // namespace

extern "C" int GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
  return guarded(0, [&]() -> int {
    GdiObject* o = find_object(object);
    if (o == nullptr || o->kind == GdiKind::kDc) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    switch (o->kind) {
      case GdiKind::kFont: {
        const LOGFONTA& lf = static_cast<FontObject*>(o)->logFont;
        if (buffer == nullptr) return static_cast<int>(sizeof(LOGFONTA));
        // A font may be asked for a leading part of its record.
        const int n = std::clamp(size, 0, static_cast<int>(sizeof(LOGFONTA)));
        std::memcpy(buffer, &lf, static_cast<std::size_t>(n));
        return n;
      }
      case GdiKind::kBitmap: {
        const auto* b = static_cast<BitmapObject*>(o);
        BITMAP bm{};
        bm.bmType = 0;
        bm.bmWidth = b->width;
        bm.bmHeight = b->height;
        // Device-dependent bitmaps have rows of whole 16-bit words.
        bm.bmWidthBytes = ((b->width * b->bitsPerPixel + 15) / 16) * 2;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = b->bitsPerPixel;
        bm.bmBits = nullptr;
        return copy_description(bm, size, buffer);
      }
      case GdiKind::kBrush: {
        const auto* b = static_cast<BrushObject*>(o);
        LOGBRUSH lb = b->brush;
        if (b->sysColorIndex >= 0) lb.lbColor = GetSysColor(b->sysColorIndex);
        return copy_description(lb, size, buffer);
      }
      case GdiKind::kPen: return copy_description(static_cast<PenObject*>(o)->pen, size, buffer);
      case GdiKind::kDc: break;
    }
    return 0;
  });
}

extern "C" HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  return guarded(nullptr, [&]() -> HGDIOBJ {
    DcObject* d = checked_dc(dc);
    if (d == nullptr) return nullptr;
    GdiObject* o = find_object(object);
    if (o == nullptr || o->kind == GdiKind::kDc) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    if (o->kind == GdiKind::kBitmap) {
      auto* b = static_cast<BitmapObject*>(o);
      // Only memory DCs draw into bitmaps, and a bitmap into one DC at a time.
      if (d->dcKind != DcKind::kMemory || (b->selectedInto != nullptr && b->selectedInto != dc)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
    }
    return select_handle(*d, *o);
  });
}

extern "C" HGDIOBJ GetCurrentObject(HDC dc, UINT kind) {
  return guarded(nullptr, [&]() -> HGDIOBJ {
    DcObject* d = checked_dc(dc);
    if (d == nullptr) return nullptr;
    switch (kind) {
      case OBJ_PEN: return d->state.pen;
      case OBJ_BRUSH: return d->state.brush;
      case OBJ_FONT: return d->state.font;
      case OBJ_BITMAP: return d->dcKind == DcKind::kMemory ? d->state.bitmap : nullptr;
      default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
  });
}

extern "C" int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const long long product = static_cast<long long>(number) * numerator;
  long long d = denominator;
  long long n = product;
  if (d < 0) {
    d = -d;
    n = -n;
  }
  // Half away from zero.
  const long long q = n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
  if (q > 2147483647LL || q < -2147483647LL - 1) return -1;
  return static_cast<int>(q);
}
