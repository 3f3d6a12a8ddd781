// Describers of the architectural add-on's objects and of civil points,
// whose classes are found by name once their modules are loaded. Each reads
// its object through the add-on's automation interface, holds that one
// interface for the call, and ends its own lines quietly at the first
// property call that fails.
#include <cstring>
#include <string>

#include "describe/describe_object.h"
#include "describe/describers/addon_automation.h"
#include "describe/describers/describers.h"
#include "describe/display_texts.h"
#include "describe/scope_text.h"
#include "host/host.h"

namespace vistamere {

namespace {

constexpr IID kIidAecEntity = {0xE7B8C303, 0xBF69, 0x431B, {0x91, 0x53, 0x1F, 0xF0, 0xDE, 0xF8, 0xF6, 0x13}};
constexpr IID kIidAecWall = {0xE7B8C401, 0xBF69, 0x431B, {0x91, 0x53, 0x1F, 0xF0, 0xDE, 0xF8, 0xF6, 0x13}};
constexpr IID kIidAecOpeningBase = {0xE7B8C403, 0xBF69, 0x431B, {0x91, 0x53, 0x1F, 0xF0, 0xDE, 0xF8, 0xF6, 0x13}};
constexpr IID kIidAecStair = {0xE7B8C405, 0xBF69, 0x431B, {0x91, 0x53, 0x1F, 0xF0, 0xDE, 0xF8, 0xF6, 0x13}};
constexpr IID kIidAecRailing = {0xE7B8C407, 0xBF69, 0x431B, {0x91, 0x53, 0x1F, 0xF0, 0xDE, 0xF8, 0xF6, 0x13}};
constexpr IID kIidAecRoof = {0xE7B8C409, 0xBF69, 0x431B, {0x91, 0x53, 0x1F, 0xF0, 0xDE, 0xF8, 0xF6, 0x13}};
constexpr IID kIidAecDoor = {0xE7B8C40F, 0xBF69, 0x431B, {0x91, 0x53, 0x1F, 0xF0, 0xDE, 0xF8, 0xF6, 0x13}};
constexpr IID kIidAecWindow = {0xE7B8C411, 0xBF69, 0x431B, {0x91, 0x53, 0x1F, 0xF0, 0xDE, 0xF8, 0xF6, 0x13}};
constexpr IID kIidAeccPoint = {0x5AECC505, 0x1106, 0x11D2, {0x9F, 0xF7, 0x00, 0x60, 0xB0, 0x3C, 0x21, 0x27}};
constexpr IID kIidAeccApplication = {0x5AECC101, 0x1106, 0x11D2, {0x9F, 0xF7, 0x00, 0x60, 0xB0, 0x3C, 0x21, 0x27}};
constexpr IID kIidAeccDocument = {0x5AECC109, 0x1106, 0x11D2, {0x9F, 0xF7, 0x00, 0x60, 0xB0, 0x3C, 0x21, 0x27}};
constexpr IID kIidAeccPoints = {0x5AECC201, 0x1106, 0x11D2, {0x9F, 0xF7, 0x00, 0x60, 0xB0, 0x3C, 0x21, 0x27}};
constexpr IID kIidAeccPointRecord = {0x5AECC203, 0x1106, 0x11D2, {0x9F, 0xF7, 0x00, 0x60, 0xB0, 0x3C, 0x21, 0x27}};
// The host's base object and application interfaces.
constexpr IID kIidHostObject = {0xB205D354, 0x37A2, 0x4159, {0xAF, 0x10, 0x04, 0x54, 0x24, 0x61, 0x58, 0x2C}};
constexpr IID kIidHostApplication = {0x93BC4E71, 0xAFE7, 0x4AA7, {0xBC, 0x07, 0xF8, 0x0A, 0xCD, 0xB6, 0x72, 0xD5}};

constexpr const char* kCivilProgId = "Aecc.Application";
// The host's formatter writes fewer than 256 bytes.
constexpr std::size_t kNumberBufferSize = 256;

// One property line of an architectural interface, in the order of its
// row: a real as a distance, a text on a line of its own, the riser count,
// the open flag.
enum class PropertyKind { kReal, kText, kRisers, kOpenFlag };

struct Property {
  int position;
  PropertyKind kind;
  TextId label;
};

void AppendProperty(ScopeText& text, const AddOnInterface& object, const Property& property) {
  switch (property.kind) {
    case PropertyKind::kReal:
      text.AppendDistance(text.Body, Text(property.label), object.Real(property.position), -1);
      break;
    case PropertyKind::kText: {
      const std::string value = object.Text(property.position);
      text.EndLine(text.Body);
      text.AppendFormat(text.Body, Text(property.label), value.c_str());
      break;
    }
    case PropertyKind::kRisers:
      text.AppendFormat(text.Body, Text(property.label), static_cast<int>(object.Integer(property.position)));
      break;
    case PropertyKind::kOpenFlag:
      if (object.Flag(property.position)) text.Append(text.Body, Text(property.label));
      break;
  }
}

// The architectural lines of one interface, property by property; the
// first failing call ends them, the lines written so far stay.
template <std::size_t N>
void DescribeThrough(ScopeText& text, AcDbEntity* object, const IID& iid, const Property (&properties)[N]) {
  AddOnInterface aec = QueryEntityInterface(object, iid);
  if (!aec) return;
  try {
    for (const Property& property : properties) AppendProperty(text, aec, property);
  } catch (const ComFailure&) {
    // Nothing is reported; the interface is released on the way out.
  }
}

constexpr Property kWall[] = {
    {66, PropertyKind::kReal, kTextWidth},
    {68, PropertyKind::kReal, kTextHeight},
    {64, PropertyKind::kText, kTextStyle},
};
constexpr Property kOpening[] = {
    {64, PropertyKind::kReal, kTextWidth},
    {66, PropertyKind::kReal, kTextHeight},
    {68, PropertyKind::kReal, kTextRise},
};
constexpr Property kStair[] = {
    {68, PropertyKind::kReal, kTextWidth},   {70, PropertyKind::kReal, kTextHeight},
    {66, PropertyKind::kText, kTextStyle},   {74, PropertyKind::kRisers, kTextRisers},
    {97, PropertyKind::kOpenFlag, kTextOpen},
};
constexpr Property kRailing[] = {{82, PropertyKind::kReal, kTextHeight}};
constexpr Property kRoof[] = {{64, PropertyKind::kReal, kTextThickness}};
constexpr Property kFillerStyle[] = {{76, PropertyKind::kText, kTextStyle}};

// A length in the drawing's units as the host formats it; "0" when the
// host cannot format it.
std::string FormatNumber(double value) {
  char buffer[kNumberBufferSize] = "0";
  (void)acdbRToS(value, -1, -1, buffer);
  buffer[kNumberBufferSize - 1] = '\0';
  return buffer;
}

// The point's name in the civil database, "" when any step fails.
std::string CivilDatabaseName(const AddOnInterface& point, LONG number) {
  try {
    const AddOnInterface base = point.Query(kIidHostObject);
    if (!base) return {};
    const AddOnInterface host = base.Object(13, kIidHostApplication);
    const AddOnInterface civil = host.ObjectFor(30, kCivilProgId, kIidAeccApplication);
    const AddOnInterface document = civil.Object(55, kIidAeccDocument);
    const AddOnInterface points = document.Object(28, kIidAeccPoints);
    if (number == 0) return {};
    const AddOnInterface record = points.ObjectFor(19, number, kIidAeccPointRecord);
    return record.Text(35);
  } catch (...) {
    // Any failure of the lookup leaves the name as the point gives it.
    return {};
  }
}

}  // namespace

void DescribeAecEntity(ScopeText& text, AcDbEntity* object) {
  DescribeParent(text, object, ClassNamed("AecDbEntity"));
  std::string name;
  if (AddOnInterface aec = QueryEntityInterface(object, kIidAecEntity)) {
    try {
      name = aec.Text(53);
    } catch (const ComFailure&) {
      name.clear();
    }
  }
  if (name.empty()) return;
  text.EndLine(text.Suffix);
  text.AppendFormat(text.Suffix, Text(kTextBracketedName), name.c_str());
}

void DescribeAecWall(ScopeText& text, AcDbEntity* object) {
  DescribeParent(text, object, ClassNamed("AecDbWall"));
  DescribeThrough(text, object, kIidAecWall, kWall);
}

void DescribeAecRoof(ScopeText& text, AcDbEntity* object) {
  DescribeParent(text, object, ClassNamed("AecDbRoof"));
  DescribeThrough(text, object, kIidAecRoof, kRoof);
}

void DescribeAecDoor(ScopeText& text, AcDbEntity* object) {
  DescribeParent(text, object, ClassNamed("AecDbDoor"));
  DescribeThrough(text, object, kIidAecDoor, kFillerStyle);
}

void DescribeAecWindow(ScopeText& text, AcDbEntity* object) {
  DescribeParent(text, object, ClassNamed("AecDbWindow"));
  DescribeThrough(text, object, kIidAecWindow, kFillerStyle);
}

// These four start from the entity header itself, skipping the lines of the
// classes in between.
void DescribeAecStair(ScopeText& text, AcDbEntity* object) {
  DescribeObject(text, AcDbEntity::desc(), object);
  DescribeThrough(text, object, kIidAecStair, kStair);
}

void DescribeAecRailing(ScopeText& text, AcDbEntity* object) {
  DescribeObject(text, AcDbEntity::desc(), object);
  DescribeThrough(text, object, kIidAecRailing, kRailing);
}

void DescribeAecOpening(ScopeText& text, AcDbEntity* object) {
  DescribeObject(text, AcDbEntity::desc(), object);
  DescribeThrough(text, object, kIidAecOpeningBase, kOpening);
}

void DescribeAecOpenFiller(ScopeText& text, AcDbEntity* object) { DescribeObject(text, AcDbEntity::desc(), object); }

void DescribeCivilPoint(ScopeText& text, AcDbEntity* object) {
  DescribeParent(text, object, ClassNamed("AeccDbPoint"));
  AddOnInterface point = QueryEntityInterface(object, kIidAeccPoint);
  if (!point) return;
  std::string name, northing, easting, elevation;
  LONG number = 0;
  try {
    name = point.Text(61);
    northing = FormatNumber(point.Real(55));
    easting = FormatNumber(point.Real(53));
    elevation = FormatNumber(point.Real(57));
    number = point.Integer(59);
  } catch (const ComFailure&) {
    // Without all of them there is no point line.
    return;
  }
  const std::string full = CivilDatabaseName(point, number);
  if (!full.empty()) name = full + Text(kTextSlash) + name;
  text.EndLine(text.Body);
  text.AppendFormat(text.Body, Text(kTextCivilPoint), static_cast<int>(number), name.c_str(), northing.c_str(),
                    easting.c_str(), elevation.c_str());
}

}  // namespace vistamere
