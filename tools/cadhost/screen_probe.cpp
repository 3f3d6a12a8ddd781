// Reading the popup and the host's windows back from the window system,
// exactly as another program on the desktop could.
#include "screen_probe.h"

#include <cstdio>

#include "cad/app/host_application.h"
#include "code_page_text.h"
#include "win32/system_metrics.h"
#include "win32/window.h"

namespace cadhost {

namespace {

std::string Rectangle(const RECT& rect) {
  char text[96];
  std::snprintf(text, sizeof text, "%ld %ld %ld %ld", static_cast<long>(rect.left),
                static_cast<long>(rect.top), static_cast<long>(rect.right - rect.left),
                static_cast<long>(rect.bottom - rect.top));
  return text;
}

std::string WindowLine(const char* label, HWND hwnd) {
  RECT rect{};
  if (hwnd == nullptr || !GetWindowRect(hwnd, &rect)) return std::string(label) + ": none\n";
  return std::string(label) + ": " + Rectangle(rect) + "\n";
}

std::string ClientLine(const char* label, HWND hwnd) {
  RECT client{};
  POINT origin{0, 0};
  if (hwnd == nullptr || !GetClientRect(hwnd, &client) || !ClientToScreen(hwnd, &origin))
    return std::string(label) + ": none\n";
  const RECT rect{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
  return std::string(label) + ": " + Rectangle(rect) + "\n";
}

}  // namespace

PopupView ReadPopup() {
  PopupView view;
  HWND main = adsw_acadMainWnd();
  HWND popup = main == nullptr ? nullptr : FindWindowExA(main, nullptr, "VISTAMERE", nullptr);
  if (popup == nullptr || !IsWindowVisible(popup) || !GetWindowRect(popup, &view.rect)) return view;
  view.visible = true;
  const int length = GetWindowTextLengthA(popup);
  std::string ansi(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
  const int copied = GetWindowTextA(popup, ansi.data(), static_cast<int>(ansi.size()));
  ansi.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  const std::string text = AnsiToUtf8(ansi);
  if (text.empty()) return view;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    std::string line =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    view.lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return view;
}

std::string FormatPopup(const PopupView& popup) {
  if (!popup.visible) return "scope: hidden\n";
  std::string out = "scope: shown " + Rectangle(popup.rect) + "\n";
  for (const std::string& line : popup.lines) out += "| " + line + "\n";
  return out;
}

std::string FormatScreen() {
  std::string out = "screen: " + std::to_string(GetSystemMetrics(SM_CXSCREEN)) + " " +
                    std::to_string(GetSystemMetrics(SM_CYSCREEN)) + "\n";
  out += WindowLine("main window", adsw_acadMainWnd());
  out += ClientLine("main client", adsw_acadMainWnd());
  out += WindowLine("document window", adsw_acadDocWnd());
  return out;
}

}  // namespace cadhost
