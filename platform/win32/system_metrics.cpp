// System metrics and colours of the classic Windows look at 96 pixels per
// inch (Windows 2000, "Windows Standard" scheme).
#include "win32/system_metrics.h"

#include "win32/codepage.h"
#include "win32/internal/window_system.h"

using namespace standin::internal;

namespace {

struct Metric {
  int index;
  int value;
};

// Metrics that do not depend on the screen size.
constexpr Metric kFixedMetrics[] = {
    {SM_CXVSCROLL, 16},     {SM_CYHSCROLL, 16},     {SM_CYCAPTION, 19},
    {SM_CXBORDER, 1},       {SM_CYBORDER, 1},       {SM_CXDLGFRAME, 3},
    {SM_CYDLGFRAME, 3},     {SM_CYVTHUMB, 16},      {SM_CXHTHUMB, 16},
    {SM_CXICON, 32},        {SM_CYICON, 32},        {SM_CXCURSOR, 32},
    {SM_CYCURSOR, 32},      {SM_CYMENU, 19},        {SM_CYKANJIWINDOW, 0},
    {SM_MOUSEPRESENT, 1},   {SM_CYVSCROLL, 16},     {SM_CXHSCROLL, 16},
    {SM_DEBUG, 0},          {SM_SWAPBUTTON, 0},     {SM_CXMIN, 112},
    {SM_CYMIN, 27},         {SM_CXSIZE, 18},        {SM_CYSIZE, 18},
    {SM_CXFRAME, 4},        {SM_CYFRAME, 4},        {SM_CXMINTRACK, 112},
    {SM_CYMINTRACK, 27},    {SM_CXDOUBLECLK, 4},    {SM_CYDOUBLECLK, 4},
    {SM_CXICONSPACING, 75}, {SM_CYICONSPACING, 75}, {SM_MENUDROPALIGNMENT, 0},
    {SM_CMOUSEBUTTONS, 3},  {SM_SECURE, 0},
    {SM_CXEDGE, 2},         {SM_CYEDGE, 2},         {SM_CXMINSPACING, 160},
    {SM_CYMINSPACING, 24},  {SM_CXSMICON, 16},      {SM_CYSMICON, 16},
    {SM_CYSMCAPTION, 15},   {SM_CXSMSIZE, 12},      {SM_CYSMSIZE, 14},
    {SM_CXMENUSIZE, 18},    {SM_CYMENUSIZE, 18},    {SM_ARRANGE, 8},
    {SM_CXMINIMIZED, 160},  {SM_CYMINIMIZED, 24},   {SM_NETWORK, 3},
    {SM_CLEANBOOT, 0},      {SM_CXDRAG, 4},         {SM_CYDRAG, 4},
    {SM_SHOWSOUNDS, 0},     {SM_CXMENUCHECK, 13},   {SM_CYMENUCHECK, 13},
    {SM_SLOWMACHINE, 0},    {SM_MIDEASTENABLED, 0}, {SM_MOUSEWHEELPRESENT, 1},
    {SM_XVIRTUALSCREEN, 0}, {SM_YVIRTUALSCREEN, 0}, {SM_CMONITORS, 1},
    {SM_SAMEDISPLAYFORMAT, 1},
};

// Colours as 0x00BBGGRR, by index.
constexpr COLORREF kColors[] = {
    RGB(212, 208, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(10, 36, 106),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(212, 208, 200),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(181, 181, 181),  // 25: unused index, as the classic scheme fills it
    RGB(0, 0, 128),      // COLOR_HOTLIGHT
    RGB(166, 202, 240),  // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(10, 36, 106),    // COLOR_MENUHILIGHT
    RGB(212, 208, 200),  // COLOR_MENUBAR
};

}  // namespace

extern "C" int GetSystemMetrics(int index) {
  const int cx = screen_width();
  const int cy = screen_height();
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN:
      return cx;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
      return cy;
    case SM_CYFULLSCREEN:
      return cy - 19;
    case SM_DBCSENABLED: {
      // Double-byte text exists under the Chinese code page.
      CPINFO info{};
      return GetCPInfo(GetACP(), &info) && info.MaxCharSize > 1 ? 1 : 0;
    }
    case SM_CXMAXTRACK:
      return cx + 12;
    case SM_CYMAXTRACK:
      return cy + 12;
    case SM_CXMAXIMIZED:
      return cx + 8;
    case SM_CYMAXIMIZED:
      return cy + 8;
    default:
      break;
  }
  for (const Metric& m : kFixedMetrics)
    if (m.index == index) return m.value;
  return 0;
}

extern "C" DWORD GetSysColor(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= std::size(kColors)) return 0;
  return kColors[index];
}
