// The drawing as the document window shows it: every entity of a space
// rasterised in its colour, lineweight and linetype, as the host's display
// draws it, onto the drawing's background.
//
//   PaintView view = view_of(document);                  // centre, scale, client size
//   PixelCanvas canvas(update);                           // the part to repaint
//   paint_drawing(*document.database(), document.database()->modelSpaceId(), view, canvas);
#pragma once

#include <cstdint>

#include "cad/app/paint/pixel_canvas.h"
#include "cad/db/object_id.h"
#include "cad/ge/point3d.h"

class AcDbDatabase;

namespace standin {
class HostDocument;
}

namespace standin::internal {

// The model-space background and the colour index 7 draws in on it.
inline constexpr std::uint32_t kModelBackground = 0x000000;
inline constexpr std::uint32_t kModelForeground = 0xFFFFFF;

// How a view maps the drawing's plane to client pixels: the world point at
// the centre of the client area, the drawing units one pixel spans, and the
// client size. Pixel (x, y) shows the world point
// (centerX + (x - width / 2) * unitsPerPixel, centerY + (height / 2 - y) * unitsPerPixel).
struct PaintView {
  double centerX = 0.0;
  double centerY = 0.0;
  double unitsPerPixel = 1.0;
  int width = 0;
  int height = 0;
  std::uint32_t background = kModelBackground;
  std::uint32_t foreground = kModelForeground;

  DevicePoint toDevice(double x, double y) const {
    return {width / 2.0 + (x - centerX) / unitsPerPixel, height / 2.0 - (y - centerY) / unitsPerPixel};
  }
  DevicePoint toDevice(const AcGePoint3d& p) const { return toDevice(p.x, p.y); }
};

// The document's view as it is now; false without a client area.
bool view_of(const HostDocument& document, PaintView& view);

// Paints the canvas's part of the view of space spaceId of db: the
// background, then every entity whose box meets that part, in draw order.
// Only the entities the space's spatial index finds there are drawn; an
// entity smaller than a pixel is one pixel.
void paint_drawing(AcDbDatabase& db, AcDbObjectId spaceId, const PaintView& view, PixelCanvas& canvas);

// WM_PAINT of a document's view: repaints the update region through the
// paint DC (the picture goes to the window with BitBlt, clipped to what
// needs painting).
void paint_document_view(const HostDocument& document, HDC dc, const RECT& area);

}  // namespace standin::internal
