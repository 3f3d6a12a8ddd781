// The command-line window's text: the last lines the command line
// received, painted through GDI in the host's fixed font.
#include "cad/app/paint/command_line_painter.h"

#include <cstring>
#include <string>
#include <vector>

#include "cad/app/host_application.h"
#include "cad/ed/command_line.h"
#include "win32/gdi.h"
#include "win32/system_metrics.h"
#include "win32/update.h"
#include "win32/window.h"

namespace {

// The text the window showed when it last painted.
std::string& painted() {
  static auto* s_painted = new std::string();
  return *s_painted;
}

HWND command_line_window() {
  HWND main = adsw_acadMainWnd();
  return main != nullptr ? GetDlgItem(main, kHostCommandLineId) : nullptr;
}

}  // namespace

namespace standin {

void refreshCommandLineWindow() {
  HWND window = command_line_window();
  if (window == nullptr || commandLineText() == painted()) return;
  InvalidateRect(window, nullptr, TRUE);
}

}  // namespace standin

namespace standin::internal {

void paint_command_line(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc == nullptr) return;
  const std::string& text = commandLineText();
  painted() = text;
  RECT client{};
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  LOGFONTA lf{};
  lf.lfHeight = -12;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  std::strcpy(lf.lfFaceName, "Courier New");
  struct Font {
    HFONT handle;
    ~Font() {
      if (handle != nullptr) DeleteObject(handle);
    }
  } font{CreateFontIndirectA(&lf)};
  const HGDIOBJ previous = font.handle != nullptr ? SelectObject(dc, font.handle) : nullptr;
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  const int lineHeight = tm.tmHeight > 0 ? tm.tmHeight : 14;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  std::vector<std::string> lines(1);
  for (const char c : text) {
    if (c == '\n') lines.emplace_back();
    else if (c != '\r') lines.back() += c;
  }
  // The newest line at the bottom, the older ones above as far as they go.
  int y = client.bottom - 2 - lineHeight;
  for (auto it = lines.rbegin(); it != lines.rend() && y + lineHeight > 0; ++it, y -= lineHeight)
    TextOutA(dc, 3, y, it->c_str(), static_cast<int>(it->size()));
  if (previous != nullptr) SelectObject(dc, previous);
  EndPaint(hwnd, &ps);
}

}  // namespace standin::internal
