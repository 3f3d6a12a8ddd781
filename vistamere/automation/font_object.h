// The popup's fonts as automation sees them: a LOGFONTA turned into a
// standard OLE font object and back.
//
//   LOGFONTA font{};
//   popup.GetPopupFont(font);
//   standin::ComPtr<IFontDisp> object;
//   MakeFontObject(font, object.put(), popup.Window());   // sizes in points
//   ReadFontObject(object.get(), font, popup.Window());   // and back in pixels
#pragma once

#include "host/com_host.h"
#include "host/host.h"

namespace vistamere {

// A new OLE font with the record's face, size (from the height in pixels at
// the LOGPIXELSY of window, or of the desktop when window is null), weight,
// character set and style flags. Returns what OleCreateFontIndirect
// returns; *result is null on failure.
HRESULT MakeFontObject(const LOGFONTA& font, IFontDisp** result, HWND window);
// Copies the face, height, weight, character set and style flags of object
// into font; a property the object fails to report leaves its field as it
// was, as do the fields an OLE font does not carry. E_NOINTERFACE, with font
// unchanged, when object is null or does not answer IFont; else S_OK.
HRESULT ReadFontObject(IUnknown* object, LOGFONTA& font, HWND window);

}  // namespace vistamere
