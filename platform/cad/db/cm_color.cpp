// AcCmColor and the host's 256-colour palette.
#include "cad/db/cm_color.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

struct Rgb {
  Adesk::UInt8 r, g, b;
};

// The palette: 1..9 are the named and the two grey colours; 10..249 run
// through 24 hues in steps of 15 degrees, ten shades each (five values, each
// at full and at half saturation); 250..255 are greys.
Rgb palette_entry(int index) {
  static const Rgb kFirst[10] = {{0, 0, 0},       {255, 0, 0},   {255, 255, 0}, {0, 255, 0},
                                 {0, 255, 255},   {0, 0, 255},   {255, 0, 255}, {255, 255, 255},
                                 {128, 128, 128}, {192, 192, 192}};
  if (index >= 0 && index < 10) return kFirst[index];
  if (index >= 250 && index <= 255) {
    static const Adesk::UInt8 kGreys[6] = {51, 91, 132, 173, 214, 255};
    const Adesk::UInt8 v = kGreys[index - 250];
    return {v, v, v};
  }
  if (index < 10 || index > 249) return {0, 0, 0};
  const int hue = (index / 10 - 1) * 15;
  const int shade = index % 10;
  static const double kValue[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
  const double value = kValue[shade / 2];
  const double saturation = (shade % 2 == 0) ? 1.0 : 0.5;
  // HSV to RGB.
  const double c = value * saturation;
  const double h = hue / 60.0;
  const double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
  }
  const double m = value - c;
  auto to8 = [](double v) { return static_cast<Adesk::UInt8>(v * 255.0 + 0.5); };
  return {to8(r + m), to8(g + m), to8(b + m)};
}

}  // namespace

Adesk::UInt32 AcCmEntityColor::lookUpRGB(Adesk::UInt8 colorIndex) {
  if (colorIndex == 0) return 0;
  const Rgb c = palette_entry(colorIndex);
  return (Adesk::UInt32(c.r) << 16) | (Adesk::UInt32(c.g) << 8) | c.b;
}

Adesk::UInt8 AcCmEntityColor::lookUpACI(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue) {
  int best = 1;
  long bestDistance = -1;
  for (int i = 1; i <= 255; ++i) {
    const Rgb c = palette_entry(i);
    const long dr = long(c.r) - red, dg = long(c.g) - green, db = long(c.b) - blue;
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return static_cast<Adesk::UInt8>(best);
}

AcCmColor::AcCmColor(const AcCmColor& other)
    : m_method(other.m_method),
      m_index(other.m_index),
      m_red(other.m_red),
      m_green(other.m_green),
      m_blue(other.m_blue) {
  // The display text belongs to the object that answered it; only names copy.
  if (other.hasColorName()) m_extra = std::make_unique<Extra>(Extra{other.m_extra->colorName, other.m_extra->bookName, {}});
}

AcCmColor& AcCmColor::operator=(const AcCmColor& other) {
  if (this == &other) return *this;
  m_method = other.m_method;
  m_index = other.m_index;
  m_red = other.m_red;
  m_green = other.m_green;
  m_blue = other.m_blue;
  if (other.hasColorName()) {
    Extra& names = extra();
    names.colorName = other.m_extra->colorName;
    names.bookName = other.m_extra->bookName;
  } else {
    clearNames();
  }
  return *this;
}

AcCmColor::~AcCmColor() = default;

AcCmColor::Extra& AcCmColor::extra() {
  if (m_extra == nullptr) m_extra = std::make_unique<Extra>();
  return *m_extra;
}

void AcCmColor::clearNames() {
  if (m_extra == nullptr) return;
  m_extra->colorName.clear();
  m_extra->bookName.clear();
}

Acad::ErrorStatus AcCmColor::setColorMethod(AcCmEntityColor::ColorMethod method) {
  if (method < AcCmEntityColor::kByLayer || method > AcCmEntityColor::kNone) return Acad::eInvalidInput;
  if (method == AcCmEntityColor::kByACI && m_index == 0) m_index = 7;
  m_method = method;
  if (method != AcCmEntityColor::kByColor) {
    clearNames();
  }
  return Acad::eOk;
}

Adesk::UInt16 AcCmColor::colorIndex() const {
  switch (m_method) {
    case AcCmEntityColor::kByLayer:
      return AcCmEntityColor::kACIbyLayer;
    case AcCmEntityColor::kByBlock:
      return AcCmEntityColor::kACIbyBlock;
    case AcCmEntityColor::kByACI:
    case AcCmEntityColor::kByPen:
      return m_index;
    case AcCmEntityColor::kByColor:
      return AcCmEntityColor::lookUpACI(m_red, m_green, m_blue);
    case AcCmEntityColor::kForeground:
      return AcCmEntityColor::kACIforeground;
    default:
      return AcCmEntityColor::kACInone;
  }
}

Acad::ErrorStatus AcCmColor::setColorIndex(Adesk::UInt16 colorIndex) {
  if (colorIndex > 257) return Acad::eInvalidInput;
  clearNames();
  if (colorIndex == 0) {
    m_method = AcCmEntityColor::kByBlock;
  } else if (colorIndex == 256) {
    m_method = AcCmEntityColor::kByLayer;
  } else if (colorIndex == 257) {
    m_method = AcCmEntityColor::kNone;
  } else {
    m_method = AcCmEntityColor::kByACI;
    m_index = static_cast<Adesk::UInt8>(colorIndex);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcCmColor::setRGB(Adesk::UInt8 red, Adesk::UInt8 green, Adesk::UInt8 blue) {
  m_method = AcCmEntityColor::kByColor;
  m_red = red;
  m_green = green;
  m_blue = blue;
  clearNames();
  return Acad::eOk;
}

void AcCmColor::standinSetDxfNames(const ACHAR* text) {
  if (!isByColor() || text == nullptr) return;
  const std::string names = text;
  const std::size_t dollar = names.find('$');
  if (dollar == std::string::npos) {
    setNames(names.c_str());
  } else {
    setNames(names.substr(dollar + 1).c_str(), names.substr(0, dollar).c_str());
  }
}

std::string AcCmColor::standinDxfNames() const {
  if (!isByColor() || !hasColorName()) return std::string();
  return hasBookName() ? std::string(bookName()) + "$" + colorName() : std::string(colorName());
}

Adesk::UInt8 AcCmColor::red() const {
  if (isByColor()) return m_red;
  return isByACI() ? static_cast<Adesk::UInt8>(AcCmEntityColor::lookUpRGB(m_index) >> 16) : 0;
}
Adesk::UInt8 AcCmColor::green() const {
  if (isByColor()) return m_green;
  return isByACI() ? static_cast<Adesk::UInt8>(AcCmEntityColor::lookUpRGB(m_index) >> 8) : 0;
}
Adesk::UInt8 AcCmColor::blue() const {
  if (isByColor()) return m_blue;
  return isByACI() ? static_cast<Adesk::UInt8>(AcCmEntityColor::lookUpRGB(m_index)) : 0;
}

Acad::ErrorStatus AcCmColor::setNames(const ACHAR* colorName, const ACHAR* bookName) {
  if (!isByColor()) return Acad::eNotApplicable;
  if (colorName == nullptr || *colorName == '\0') return Acad::eInvalidInput;
  Extra& names = extra();
  names.colorName = colorName;
  names.bookName = bookName != nullptr ? bookName : "";
  return Acad::eOk;
}

std::string AcCmColor::displayName() const {
  static const char* const kNames[8] = {"", "red", "yellow", "green", "cyan", "blue", "magenta", "white"};
  switch (m_method) {
    case AcCmEntityColor::kByLayer:
      return "ByLayer";
    case AcCmEntityColor::kByBlock:
      return "ByBlock";
    case AcCmEntityColor::kForeground:
      return "Foreground";
    case AcCmEntityColor::kByColor: {
      if (hasColorName()) return m_extra->colorName;
      char text[16];
      std::snprintf(text, sizeof text, "%u,%u,%u", unsigned(m_red), unsigned(m_green), unsigned(m_blue));
      return text;
    }
    case AcCmEntityColor::kByACI:
    case AcCmEntityColor::kByPen: {
      if (m_index >= 1 && m_index <= 7) return kNames[m_index];
      return std::to_string(m_index);
    }
    default:
      return "None";
  }
}

const ACHAR* AcCmColor::colorNameForDisplay() {
  Extra& e = extra();
  e.display = displayName();
  return e.display.c_str();
}

Acad::ErrorStatus AcCmColor::getColorName(ACHAR*& name) const {
  ACHAR* copy = acutNewString(displayName().c_str());
  if (copy == nullptr) return Acad::eOutOfMemory;
  name = copy;
  return Acad::eOk;
}

bool AcCmColor::operator==(const AcCmColor& other) const {
  if (m_method != other.m_method) return false;
  switch (m_method) {
    case AcCmEntityColor::kByACI:
    case AcCmEntityColor::kByPen:
      return m_index == other.m_index;
    case AcCmEntityColor::kByColor:
      return m_red == other.m_red && m_green == other.m_green && m_blue == other.m_blue &&
             std::string_view(colorName()) == other.colorName() &&
             std::string_view(bookName()) == other.bookName();
    default:
      return true;
  }
}
