// The common object header that every description starts with: class,
// layer, linetype, colour, lineweight, plot style, an architectural text
// note and the attached hyperlink.
#include "describe/describers/entity_header.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "describe/describe_object.h"
#include "describe/describers/describers.h"
#include "describe/display_texts.h"
#include "describe/multibyte.h"
#include "describe/scope_text.h"
#include "host/host.h"
#include "host/host_owners.h"
#include "host/host_release.h"

namespace vistamere {

namespace {

constexpr std::size_t kShortNameLimit = 30;
constexpr std::size_t kShortNameHead = 15;
constexpr std::size_t kShortNameTail = 5;
constexpr int kNoteLines = 6;

// The host's own names of the special linetypes, as a drawing stores them
// in any letter case; they are shown as display texts.
constexpr const char* kContinuousLinetype = "Continuous";
constexpr const char* kByLayerLinetype = "Bylayer";
constexpr const char* kByBlockLinetype = "Byblock";

// The application of the host's hyperlinks and the architectural note.
constexpr const char* kHyperlinkApp = "PE_URL";
constexpr const char* kTextNoteEntry = "AEC_TEXT_NOTE";
constexpr const char* kTextNoteClass = "AecDbTextNote";

std::string& ColorNameResult() {
  static std::string result;
  return result;
}

std::string LinetypeText(std::string_view linetype) {
  if (EqualsNoCase(linetype, kContinuousLinetype)) return Text(kTextLinetypeContinuous);
  if (EqualsNoCase(linetype, kByLayerLinetype)) return Text(kTextLinetypeByLayer);
  if (EqualsNoCase(linetype, kByBlockLinetype)) return Text(kTextLinetypeByBlock);
  return std::string(linetype);
}

std::string ColorText(const AcDbEntity* entity) {
  const AcCmColor color = entity->color();
  if (color.colorIndex() != AcCmEntityColor::kACIbyLayer) return ColorName(color);
  std::string text = Text(kTextColorByLayer);
  OpenedObject<AcDbLayerTableRecord> layer;
  if (acdbOpenObject(layer.Receive(), entity->layerId(), AcDb::kForRead) != Acad::eOk) return text;
  const AcCmColor layerColor = layer->color();
  layer.Reset();
  text += Text(kTextBlank);
  text += Text(kTextOpenParen);
  text += ColorName(layerColor);
  text += Text(kTextCloseParen);
  return text;
}

// The hyperlink is the string right after the application's 1001 group.
std::string Hyperlink(const AcDbEntity* entity) {
  ResbufChain chain(entity->xData(kHyperlinkApp));
  if (chain == nullptr) return {};
  const resbuf* link = chain->rbnext;
  if (link == nullptr || link->restype != 1000 || link->resval.rstring == nullptr) return {};
  return link->resval.rstring;
}

std::string LineweightText(AcDb::LineWeight weight) {
  switch (weight) {
    case AcDb::kLnWtByLwDefault: return Text(kTextLineweightDefault);
    case AcDb::kLnWtByBlock: return Text(kTextLineweightByBlock);
    case AcDb::kLnWtByLayer: return Text(kTextLineweightByLayer);
    default: break;
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2fmm", static_cast<int>(weight) * 0.01);
  return buffer;
}

// The object id of the entity's architectural text note, or the null id.
AcDbObjectId TextNoteId(const AcDbEntity* entity) {
  if (entity->extensionDictionary().isNull()) return AcDbObjectId::kNull;
  OpenedObject<AcDbDictionary> dictionary;
  if (acdbOpenObject(dictionary.Receive(), entity->extensionDictionary(), AcDb::kForRead) != Acad::eOk)
    return AcDbObjectId::kNull;
  OpenedObject<AcDbObject> entry;
  const Acad::ErrorStatus found = dictionary->getAt(kTextNoteEntry, entry.Receive(), AcDb::kForRead);
  dictionary.Reset();
  if (found != Acad::eOk) return AcDbObjectId::kNull;
  // Only an object of the architectural note class counts.
  AcRxClass* noteClass = ClassNamed(kTextNoteClass);
  if (noteClass == nullptr || !entry->isKindOf(noteClass)) return AcDbObjectId::kNull;
  return entry->objectId();
}

// The note's text: the first group 1 or 3 after its class's marker.
std::string TextNote(AcDbObjectId noteId) {
  ads_name name;
  if (acdbGetAdsName(name, noteId) != Acad::eOk) return {};
  ResbufChain data(acdbEntGet(name));
  const resbuf* rb = data.get();
  while (rb != nullptr && !(rb->restype == 100 && rb->resval.rstring != nullptr &&
                            std::strcmp(rb->resval.rstring, kTextNoteClass) == 0))
    rb = rb->rbnext;
  if (rb == nullptr) return {};
  for (rb = rb->rbnext; rb != nullptr; rb = rb->rbnext) {
    if ((rb->restype == 1 || rb->restype == 3) && rb->resval.rstring != nullptr)
      return rb->resval.rstring;
  }
  return {};
}

// Up to six lines of the note, split at CR, LF and tab; a sixth line is
// followed by "..." unless it ends with it.
void AppendTextNote(ScopeText& text, std::string_view note) {
  const std::string_view ellipsis = Text(kTextEllipsis);
  std::string_view rest = note;
  for (int written = 0; written < kNoteLines;) {
    rest = TrimLeadingSpace(rest);
    // Trail bytes of double-byte characters are never CR, LF or tab.
    const std::string line(rest.substr(0, rest.find_first_of("\r\n\t")));
    if (line.empty()) return;
    rest.remove_prefix(line.size());
    text.EndLine(text.Body);
    if (written == 0)
      text.AppendFormat(text.Body, Text(kTextNote), line.c_str());
    else
      text.AppendFormat(text.Body, "%s", line.c_str());
    ++written;
    if (written == kNoteLines && !std::string_view(line).ends_with(ellipsis))
      text.Append(text.Body, ellipsis);
  }
}

}  // namespace

const char* ColorName(const AcCmColor& color) {
  std::string& result = ColorNameResult();
  if constexpr (kHostRelease >= 16) {
    if (color.isByColor()) {
      AcCmColor copy = color;
      const char* name = copy.colorNameForDisplay();
      result = name != nullptr ? name : "";
      return result.c_str();
    }
  }
  const int index = color.colorIndex();
  if (index == AcCmEntityColor::kACIbyBlock)
    result = Text(kTextColorByBlock);
  else if (index >= 1 && index <= 7)
    result = Text(static_cast<TextId>(kTextRed + index - 1));
  else if (index == AcCmEntityColor::kACIbyLayer)
    result = Text(kTextColorByLayer);
  else
    result = std::to_string(index);
  return result.c_str();
}

std::string ShortenName(std::string_view name) {
  if (name.size() <= kShortNameLimit) return std::string(name);
  std::string shortened(PrefixOnBoundary(name, kShortNameHead));
  shortened += Text(kTextEllipsis);
  shortened += SuffixOnBoundary(name, kShortNameTail);
  return shortened;
}

void DescribeEntityHeader(ScopeText& text, AcDbEntity* object) {
  if (object == nullptr) return;
  AcRxClass* cls = object->isA();
  const std::string className = cls != nullptr && cls->dxfName() != nullptr ? cls->dxfName() : "";
  const HostString layerName(object->layer());
  const std::string layer = ShortenName(View(layerName));
  const HostString linetypeName(object->linetype());
  const std::string linetype = ShortenName(LinetypeText(View(linetypeName)));
  const std::string color = ColorText(object);
  const std::string hyperlink = Hyperlink(object);

  // The whole header is one fragment for the wrapping rule.
  text.EndLine(text.Body);
  text.AppendFormat(text.Body, Text(kTextHeader), className.c_str(), layer.c_str(), linetype.c_str(),
                    color.c_str());

  const HostString plotStyleName(object->plotStyleName());
  const std::string plotStyle(View(plotStyleName));
  text.EndLine(text.Body);
  text.AppendFormat(text.Body, Text(kTextLineweight), LineweightText(object->lineWeight()).c_str());
  if (!plotStyle.empty()) {
    text.Append(text.Body, Text(kTextComma));
    text.AppendFormat(text.Body, Text(kTextPlotStyle), plotStyle.c_str());
  }

  const AcDbObjectId noteId = TextNoteId(object);
  if (!noteId.isNull()) AppendTextNote(text, TextNote(noteId));

  // In Suffix, so that the link follows every describer's Body lines.
  if (!hyperlink.empty()) {
    text.EndLine(text.Suffix);
    text.AppendFormat(text.Suffix, Text(kTextAttachedUrl), hyperlink.c_str());
  }
  text.EndLine(text.Body);
}

}  // namespace vistamere
