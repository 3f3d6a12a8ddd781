// LOGFONTA records and OLE font objects: the conversions of the automation
// font properties.
#include "automation/font_object.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "automation/ansi_text.h"
#include "describe/multibyte.h"

namespace vistamere {

namespace {

// Ten-thousandths of a point per pixel at one pixel per inch: 72 points to
// the inch.
constexpr int kSizeUnitsPerInch = 720000;

int PixelsPerInchOf(HWND window) {
  HWND source = window != nullptr ? window : GetDesktopWindow();
  HDC dc = GetWindowDC(source);
  if (dc == nullptr) return 0;
  const int pixels = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(source, dc);
  return pixels;
}

}  // namespace

HRESULT MakeFontObject(const LOGFONTA& font, IFontDisp** result, HWND window) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  const int pixelsPerInch = PixelsPerInchOf(window);
  // The face may fill its array without a terminator.
  const std::u16string face = ToWide(std::string_view(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE)));
  const std::int64_t height = font.lfHeight < 0 ? -static_cast<std::int64_t>(font.lfHeight) : font.lfHeight;

  FONTDESC desc{};
  desc.cbSizeofstruct = 32;
  desc.lpstrName = const_cast<LPOLESTR>(face.c_str());
  desc.cySize.int64 = MulDiv(static_cast<int>(height > INT_MAX ? INT_MAX : height), kSizeUnitsPerInch, pixelsPerInch);
  desc.sWeight = static_cast<SHORT>(font.lfWeight);
  desc.sCharset = font.lfCharSet;
  desc.fItalic = font.lfItalic != 0;
  desc.fUnderline = font.lfUnderline != 0;
  desc.fStrikethrough = font.lfStrikeOut != 0;
  return OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(result));
}

HRESULT ReadFontObject(IUnknown* object, LOGFONTA& font, HWND window) {
  if (object == nullptr) return E_NOINTERFACE;
  standin::ComPtr<IFont> ole;
  if (FAILED(object->QueryInterface(IID_IFont, ole.put_void())) || !ole) return E_NOINTERFACE;

  standin::UniqueBstr name;
  if (ole->get_Name(name.put()) == S_OK) {
    // Cut on a character boundary: a double-byte character is never split.
    const std::string ansi = ToAnsi(name.view());
    const std::string_view fitting = PrefixOnBoundary(ansi, LF_FACESIZE - 1);
    std::memcpy(font.lfFaceName, fitting.data(), fitting.size());
    font.lfFaceName[fitting.size()] = '\0';
  }
  CY size{};
  if (ole->get_Size(&size) == S_OK) {
    const std::int64_t pixels = size.int64 * PixelsPerInchOf(window) / kSizeUnitsPerInch;
    font.lfHeight = static_cast<LONG>(-pixels);
  }
  SHORT weight = 0;
  if (ole->get_Weight(&weight) == S_OK) font.lfWeight = weight;
  SHORT charset = 0;
  if (ole->get_Charset(&charset) == S_OK) font.lfCharSet = static_cast<BYTE>(charset);
  BOOL flag = FALSE;
  if (ole->get_Italic(&flag) == S_OK) font.lfItalic = flag ? 1 : 0;
  if (ole->get_Strikethrough(&flag) == S_OK) font.lfStrikeOut = flag ? 1 : 0;
  if (ole->get_Underline(&flag) == S_OK) font.lfUnderline = flag ? 1 : 0;
  return S_OK;
}

}  // namespace vistamere
