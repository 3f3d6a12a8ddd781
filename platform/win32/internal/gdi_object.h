// GDI's shared state: the handle table of pens, brushes, fonts, bitmaps and
// DCs, the state a DC carries, and how a DC reaches its pixels.
#pragma once

#include "win32/gdi.h"
#include "win32/internal/region.h"
#include "win32/win32_types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace standin::internal {

class RealizedFont;

enum class GdiKind { kPen, kBrush, kFont, kBitmap, kDc };

struct GdiObject {
  explicit GdiObject(GdiKind k) : kind(k) {}
  virtual ~GdiObject() = default;
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  const GdiKind kind;
  HGDIOBJ handle = nullptr;
  // Stock and system objects: DeleteObject leaves them alone.
  bool isStock = false;
  // How many DCs have the object selected; a deletion asked for meanwhile
  // waits until the last one lets it go.
  int selections = 0;
  bool deletePending = false;
};

struct PenObject final : GdiObject {
  PenObject() : GdiObject(GdiKind::kPen) {}
  LOGPEN pen{};
};

struct BrushObject final : GdiObject {
  BrushObject() : GdiObject(GdiKind::kBrush) {}
  LOGBRUSH brush{};
  // A system colour brush follows GetSysColor of this index; -1 otherwise.
  int sysColorIndex = -1;
};

struct FontObject final : GdiObject {
  FontObject() : GdiObject(GdiKind::kFont) {}
  LOGFONTA logFont{};
  // Realised on first use and shared by every font of the same request.
  std::shared_ptr<RealizedFont> realized;
};

// Pixels are 0x00RRGGBB, rows from the top. A monochrome bitmap keeps its
// pixels as 0x000000 and 0xFFFFFF.
struct BitmapObject final : GdiObject {
  BitmapObject() : GdiObject(GdiKind::kBitmap) {}
  int width = 0;
  int height = 0;
  WORD bitsPerPixel = 32;
  std::vector<std::uint32_t> pixels;
  // The memory DC the bitmap is selected into, if any (only one may).
  HDC selectedInto = nullptr;
  bool isMonochrome() const { return bitsPerPixel == 1; }
};

// Everything SaveDC keeps.
struct DcState {
  HGDIOBJ pen = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ font = nullptr;
  HGDIOBJ bitmap = nullptr;  // memory DCs only
  COLORREF textColor = 0x000000;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int stretchMode = BLACKONWHITE;
  POINT viewportOrigin{0, 0};
  POINT windowOrigin{0, 0};
  POINT position{0, 0};
  // Clipping the caller added, in device coordinates; none: unclipped.
  std::optional<Region> userClip;
};

enum class DcKind {
  kClient,  // GetDC, BeginPaint: device origin at the client area's corner
  kWindow,  // GetWindowDC: device origin at the window's corner
  kScreen,  // GetDC(nullptr): measures, has no pixels of its own
  kMemory,  // CreateCompatibleDC: draws into the selected bitmap
};

struct DcObject final : GdiObject {
  DcObject() : GdiObject(GdiKind::kDc) {}
  DcKind dcKind = DcKind::kScreen;
  HWND hwnd = nullptr;
  // Between BeginPaint and EndPaint: the update region at BeginPaint, in
  // client coordinates.
  std::optional<Region> paintClip;
  DcState state;
  std::vector<DcState> saved;
};

// ---------------------------------------------------------------- table

// Enters the object under a fresh handle (handles are never reused) and
// returns it.
HGDIOBJ add_object(std::unique_ptr<GdiObject> object);
GdiObject* find_object(HGDIOBJ handle);
// The object if it is of that kind; nullptr otherwise.
template <typename T>
T* find_as(HGDIOBJ handle, GdiKind kind) {
  GdiObject* o = find_object(handle);
  return o != nullptr && o->kind == kind ? static_cast<T*>(o) : nullptr;
}
inline PenObject* find_pen(HGDIOBJ h) { return find_as<PenObject>(h, GdiKind::kPen); }
inline BrushObject* find_brush(HGDIOBJ h) { return find_as<BrushObject>(h, GdiKind::kBrush); }
inline FontObject* find_font(HGDIOBJ h) { return find_as<FontObject>(h, GdiKind::kFont); }
inline BitmapObject* find_bitmap(HGDIOBJ h) { return find_as<BitmapObject>(h, GdiKind::kBitmap); }
inline DcObject* find_dc(HDC h) { return find_as<DcObject>(h, GdiKind::kDc); }
// find_dc, setting ERROR_INVALID_HANDLE when it fails.
DcObject* checked_dc(HDC dc);
// Objects in the table that are not stock objects.
std::size_t live_object_count();
// Removes the object from the table and frees it.
void free_object(HGDIOBJ handle);

// The stock objects, created on first use.
HGDIOBJ stock_object(int index);
// The 1 x 1 monochrome bitmap every new memory DC starts with.
HBITMAP default_bitmap();

// Selection bookkeeping: select_handle puts object into the DC's current
// state (releasing the one it replaces) and returns the replaced handle.
HGDIOBJ select_handle(DcObject& dc, GdiObject& object);
// Lets go of every object the DC holds, current and saved.
void release_dc_objects(DcObject& dc);
// Counts a new holder of handle (nullptr ignored).
void hold(HGDIOBJ handle);
// Drops one holder; frees the object when a deletion was waiting for it.
void unhold(HGDIOBJ handle);

// The realised font the DC's selected font stands for.
RealizedFont& realized_font(DcObject& dc);

// A new DC of that kind with the default objects selected.
HDC new_dc(DcKind kind, HWND hwnd);

// ---------------------------------------------------------------- colours

// COLORREF (0x00BBGGRR, palette forms reduced to their RGB) to a pixel
// (0x00RRGGBB), and back.
constexpr std::uint32_t to_pixel(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF to_colorref(std::uint32_t p) {
  return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}
// The colour a brush paints with, or nullopt for a null brush.
std::optional<COLORREF> brush_color(const BrushObject& brush);
// A brush handle or a COLOR_* index plus 1, as FillRect takes it.
BrushObject* brush_from_argument(HBRUSH brush);

// ---------------------------------------------------------------- pixels

// The pixels a DC draws into: pixel (x, y) of the surface is device point
// (x + originX, y + originY).
struct Canvas {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int originX = 0;
  int originY = 0;
  bool isMonochrome = false;
  // What may be drawn, in device coordinates, inside the surface.
  Region visible;
  bool isEmpty() const { return pixels == nullptr || visible.isEmpty(); }
};
// The DC's canvas now (a window's surface follows its client size). A DC
// without pixels gives an empty canvas.
Canvas canvas_of(DcObject& dc);

// Logical to device coordinates under the DC's origins.
POINT to_device(const DcState& state, POINT logical);
RECT to_device(const DcState& state, RECT logical);
RECT to_logical(const DcState& state, RECT device);

}  // namespace standin::internal
