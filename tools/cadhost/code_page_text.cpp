// Text conversions through the platform's own code pages, so that the host
// program reads and prints exactly what the A functions hold.
#include "code_page_text.h"

#include <climits>

#include "win32/codepage.h"

namespace cadhost {

namespace {

int Length(std::size_t size) { return size > INT_MAX ? INT_MAX : static_cast<int>(size); }

std::u16string ToWide(UINT codePage, DWORD flags, std::string_view text, bool& ok) {
  ok = true;
  if (text.empty()) return {};
  const int needed =
      MultiByteToWideChar(codePage, flags, text.data(), Length(text.size()), nullptr, 0);
  if (needed <= 0) {
    ok = false;
    return {};
  }
  std::u16string wide(static_cast<std::size_t>(needed), u'\0');
  MultiByteToWideChar(codePage, flags, text.data(), Length(text.size()), wide.data(), needed);
  return wide;
}

}  // namespace

std::string WideToUtf8(std::u16string_view wide) {
  if (wide.empty()) return {};
  const int needed = WideCharToMultiByte(CP_UTF8, 0, wide.data(), Length(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
  if (needed <= 0) return {};
  std::string utf8(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), Length(wide.size()), utf8.data(), needed, nullptr,
                      nullptr);
  return utf8;
}

std::u16string AnsiToWide(std::string_view ansi) {
  bool ok = false;
  return ToWide(CP_ACP, 0, ansi, ok);
}

std::string AnsiToUtf8(std::string_view ansi) { return WideToUtf8(AnsiToWide(ansi)); }

bool Utf8ToWide(std::string_view utf8, std::u16string& wide) {
  bool ok = false;
  wide = ToWide(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, ok);
  return ok;
}

bool WideToAnsi(std::u16string_view wide, std::string& ansi) {
  ansi.clear();
  if (wide.empty()) return true;
  BOOL usedDefault = FALSE;
  const int needed = WideCharToMultiByte(CP_ACP, 0, wide.data(), Length(wide.size()), nullptr, 0,
                                         nullptr, &usedDefault);
  if (needed <= 0) return false;
  ansi.assign(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), Length(wide.size()), ansi.data(), needed, nullptr,
                      &usedDefault);
  return usedDefault == FALSE;
}

bool Utf8ToAnsi(std::string_view utf8, std::string& ansi) {
  std::u16string wide;
  return Utf8ToWide(utf8, wide) && WideToAnsi(wide, ansi);
}

}  // namespace cadhost
