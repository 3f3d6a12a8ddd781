// AcCmColor: an entity's or a layer's colour, by layer, by block, by index
// into the host's 256-colour palette (ACI), or by red/green/blue values
// (true colour), optionally named from a colour book.
//
//   AcCmColor c;                       // by layer
//   c.setColorIndex(1);                // red
//   c.setRGB(255, 128, 0);             // a true colour: isByColor()
//   c.colorNameForDisplay();           // "255,128,0"
//   c.colorIndex();                    // 30, the nearest palette entry
//
// Release-15 code knows colours by index only: it calls colorIndex(), which
// for a true colour answers the nearest palette index, and never needs to
// test isByColor().
#pragma once

#include <memory>
#include <string>

#include "cad/base/ac_char.h"
#include "cad/base/ads_types.h"
#include "cad/base/adesk.h"
#include "cad/base/error_status.h"

class AcCmEntityColor {
 public:
  enum ColorMethod {
    kByLayer = 0xC0,
    kByBlock,
    kByColor,  // true colour
    kByACI,
    kByPen,
    kForeground,
    kLayerOff,
    kLayerFrozen,
    kNone,
  };
  // Special palette indices.
  enum ACIcolorMethod { kACIbyBlock = 0, kACIforeground = 7, kACIbyLayer = 256, kACInone = 257 };

  // The palette colour of index 1..255 as 0x00RRGGBB; 0 for other indices.
  static Adesk::UInt32 lookUpRGB(Adesk::UInt8 colorIndex);
  // The palette index 1..255 nearest to the colour (squared distance in RGB;
  // the lowest index wins a tie).
  static Adesk::UInt8 lookUpACI(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue);
};

class AcCmColor {
 public:
  // By layer, as a new entity's colour.
  AcCmColor() = default;
  AcCmColor(const AcCmColor& other);
  AcCmColor& operator=(const AcCmColor& other);
  AcCmColor(AcCmColor&&) noexcept = default;
  AcCmColor& operator=(AcCmColor&&) noexcept = default;
  ~AcCmColor();

  AcCmEntityColor::ColorMethod colorMethod() const { return m_method; }
  // Switches the method and keeps the values that still apply: kByACI keeps
  // an index in 1..255 (else 7), kByColor keeps the RGB values. eInvalidInput
  // for a method that is not one of the enumerators.
  Acad::ErrorStatus setColorMethod(AcCmEntityColor::ColorMethod method);

  bool isByColor() const { return m_method == AcCmEntityColor::kByColor; }
  bool isByLayer() const { return m_method == AcCmEntityColor::kByLayer; }
  bool isByBlock() const { return m_method == AcCmEntityColor::kByBlock; }
  bool isByACI() const { return m_method == AcCmEntityColor::kByACI; }
  bool isForeground() const { return m_method == AcCmEntityColor::kForeground; }
  bool isNone() const { return m_method == AcCmEntityColor::kNone; }

  // 0 by block, 256 by layer, 257 none, 7 foreground, the index 1..255 of an
  // ACI colour, and for a true colour the nearest palette index (lookUpACI).
  Adesk::UInt16 colorIndex() const;
  // 0 gives by block, 256 by layer, 257 none, 1..255 an ACI colour. Failure:
  // eInvalidInput for an index above 257, the colour unchanged. Drops any
  // colour-book names.
  Acad::ErrorStatus setColorIndex(Adesk::UInt16 colorIndex);

  // Makes the colour a true colour and drops any colour-book names.
  Acad::ErrorStatus setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue);
  // The red, green and blue values: those of a true colour, the palette
  // entry's for an ACI colour, 0 for the by-layer, by-block and none methods.
  Adesk::UInt8 red() const;
  Adesk::UInt8 green() const;
  Adesk::UInt8 blue() const;
  // 0x00RRGGBB, as DXF group 420 stores it.
  Adesk::UInt32 rgb() const { return (Adesk::UInt32(red()) << 16) | (Adesk::UInt32(green()) << 8) | blue(); }

  // Names a true colour from a colour book. Failure: eNotApplicable when the
  // colour is not a true colour, eInvalidInput for a null or empty colour
  // name; nothing changed.
  Acad::ErrorStatus setNames(const ACHAR* colorName, const ACHAR* bookName = nullptr);
  // The colour-book names, "" when there are none. Valid while the colour
  // is unchanged.
  const ACHAR* colorName() const { return m_extra != nullptr ? m_extra->colorName.c_str() : ""; }
  const ACHAR* bookName() const { return m_extra != nullptr ? m_extra->bookName.c_str() : ""; }
  bool hasColorName() const { return m_extra != nullptr && !m_extra->colorName.empty(); }
  bool hasBookName() const { return m_extra != nullptr && !m_extra->bookName.empty(); }
  // Platform internal: the names as DXF group 430 holds them, "BOOK$COLOR"
  // or a colour name alone. Setting them does nothing unless the colour is
  // a true colour (420 comes first); the text is "" without a colour name.
  void standinSetDxfNames(const ACHAR* text);
  std::string standinDxfNames() const;

  // The text the host shows for the colour: "ByLayer", "ByBlock", "None",
  // "Foreground", the palette names "red" .. "white" for 1..7, the index as
  // a number for 8..255; for a true colour its colour-book colour name when
  // it has one, else "R,G,B" in decimal ("255,128,0"). The pointer is valid
  // until the next call or change of this object.
  const ACHAR* colorNameForDisplay();
  // The same text as a heap copy the caller frees with acutDelString.
  // Failure: eOutOfMemory, name untouched.
  Acad::ErrorStatus getColorName(ACHAR*& name) const;

  bool operator==(const AcCmColor& other) const;
  bool operator!=(const AcCmColor& other) const { return !(*this == other); }

 private:
  // What few colours need, out of line so that a plain colour stays small:
  // the colour-book names and the text colorNameForDisplay last answered.
  struct Extra {
    std::string colorName;
    std::string bookName;
    std::string display;
  };

  std::string displayName() const;
  void clearNames();
  Extra& extra();

  AcCmEntityColor::ColorMethod m_method = AcCmEntityColor::kByLayer;
  Adesk::UInt8 m_index = 0;  // kByACI
  Adesk::UInt8 m_red = 0, m_green = 0, m_blue = 0;  // kByColor
  std::unique_ptr<Extra> m_extra;
};
