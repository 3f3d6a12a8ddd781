// Pieces the standard controls share when they paint themselves: the DC of
// a paint cycle, objects selected for a while, the control's font and the
// colours its parent picks.
#pragma once

#include "win32/gdi.h"
#include "win32/win32_types.h"

#include <string>

namespace standin::internal {

// BeginPaint ... EndPaint for the lifetime of the object.
class PaintCycle {
 public:
  explicit PaintCycle(HWND hwnd);
  ~PaintCycle();
  PaintCycle(const PaintCycle&) = delete;
  PaintCycle& operator=(const PaintCycle&) = delete;
  HDC dc() const { return ps_.hdc; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_{};
};

// An object selected into a DC, the previous one put back on destruction.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object);
  ~Selected();
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// A pen or brush created for one drawing, deleted on destruction.
class OwnedObject {
 public:
  explicit OwnedObject(HGDIOBJ object) : object_(object) {}
  ~OwnedObject();
  OwnedObject(const OwnedObject&) = delete;
  OwnedObject& operator=(const OwnedObject&) = delete;
  HGDIOBJ get() const { return object_; }

 private:
  HGDIOBJ object_;
};

// The font a control draws with: the one WM_SETFONT gave it, else the
// default GUI font.
HFONT control_font(HFONT set);

// Asks the parent for the control's colours (message: one of the
// WM_CTLCOLOR* messages) after presetting the DC's text and background
// colours to the defaults. The parent's brush, or fallback (a COLOR_*
// index) when the parent answers with none. asked: who is asked instead of
// the parent (a dialog asks itself).
HBRUSH control_brush(HWND hwnd, HDC dc, UINT message, int fallback, HWND asked = nullptr);

// The window's text.
std::string window_text(HWND hwnd);

// Text drawn greyed the classic way: a highlight copy one pixel down and
// right under the text in the grey text colour.
void draw_disabled_text(HDC dc, const std::string& text, RECT rect, UINT format);

}  // namespace standin::internal
