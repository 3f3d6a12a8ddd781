// Describers of block references, tables, text, attributes, dimensions,
// viewports, raster images and hatches.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "describe/describe_object.h"
#include "describe/describers/describer_support.h"
#include "describe/describers/describers.h"
#include "describe/display_texts.h"
#include "describe/multibyte.h"
#include "describe/scope_text.h"
#include "host/host.h"
#include "host/host_owners.h"
#include "host/host_release.h"
#include "host/optional_classes.h"
#include "host/raster_image_binding.h"

namespace vistamere {

namespace {

// Classes of the host's optional modules, found by name.
constexpr const char* kRasterImageClass = "AcDbRasterImage";
constexpr const char* kRasterImageDefClass = "AcDbRasterImageDef";
constexpr const char* kTableClass = "AcDbTable";
constexpr const char* kTableStyleClass = "AcDbTableStyle";

// Dimension overrides: the host keeps them as extended data of "ACAD",
// "DSTYLE" followed by a braced list of variables.
constexpr const char* kDimensionApp = "ACAD";
constexpr const char* kStyleOverrideMarker = "DSTYLE";
constexpr const char* kListOpen = "{";
constexpr const char* kListClose = "}";
// Where a dimension text inserts the measurement.
constexpr const char* kMeasurementMarker = "<>";

constexpr int kMaxScaleDenominator = 1000;

bool IsString(const resbuf* rb, int code, const char* value) {
  return rb != nullptr && rb->restype == code && rb->resval.rstring != nullptr &&
         std::strcmp(rb->resval.rstring, value) == 0;
}

// The name of a symbol-table record opened as class T, or false.
template <class T>
bool RecordName(AcDbObjectId id, std::string& name) {
  OpenedObject<T> record;
  if (acdbOpenObject(record.Receive(), id, AcDb::kForRead) != Acad::eOk) return false;
  ACHAR* copy = nullptr;
  if (record->getName(copy) != Acad::eOk) return false;
  const HostString owned(copy);
  name = View(owned);
  return true;
}

// The rotation of an object's X direction in the current UCS, shared by
// block references and raster images. Nothing is written when the direction
// leaves the UCS plane (or there is no current UCS).
void AppendUcsRotation(ScopeText& text, AcGeVector3d direction) {
  AcGeMatrix3d ucs;
  if (!acdbUcsMatrix(ucs, nullptr)) return;
  direction.transformBy(ucs.inverse());
  if (!(std::fabs(direction.z) < kTolerance)) return;
  double rotation = 0.0;
  if (std::fabs(direction.y) < kTolerance)
    rotation = direction.x < 0.0 ? kPi : 0.0;
  else
    rotation = std::atan2(direction.y, direction.x);
  text.AppendAngle(text.Body, Text(kTextRotation), rotation, -1);
}

// True when the dimension's "ACAD" data hold a non-empty "DSTYLE" list.
bool HasStyleOverrides(const AcDbDimension* dimension) {
  const ResbufChain chain(dimension->xData(kDimensionApp));
  const resbuf* rb = chain.get();
  while (rb != nullptr && !IsString(rb, 1000, kStyleOverrideMarker)) rb = rb->rbnext;
  if (rb == nullptr) return false;
  const resbuf* open = rb->rbnext;
  if (!IsString(open, 1002, kListOpen)) return false;
  const resbuf* first = open->rbnext;
  return first != nullptr && !IsString(first, 1002, kListClose);
}

bool HasDefaultText(const AcDbDimension* dimension) {
  const HostString text(dimension->dimensionText());
  const std::string_view shown = View(text);
  return shown.empty() || shown.find(kMeasurementMarker) != std::string_view::npos;
}

// The first i up to 1000 for which i / scale is a whole number (taken from
// above, so a product a little over a whole number does not count).
bool FindScaleFraction(double inverseScale, int& numerator, double& denominator) {
  for (int i = 1; i <= kMaxScaleDenominator; ++i) {
    const double f = i * inverseScale;
    if (std::fabs(std::ceil(f) - f) < kTolerance) {
      numerator = i;
      denominator = f;
      return true;
    }
  }
  return false;
}

// Curves the host handed over for the caller to delete.
class CurveList {
 public:
  CurveList() = default;
  ~CurveList() {
    for (int i = 0; i < m_curves.length(); ++i) delete static_cast<AcGeCurve2d*>(m_curves[i]);
  }
  CurveList(const CurveList&) = delete;
  CurveList& operator=(const CurveList&) = delete;
  AcGeVoidPointerArray& curves() { return m_curves; }

 private:
  AcGeVoidPointerArray m_curves;
};

// The area of a polyline loop, through a temporary polyline with the loop's
// vertices and bulges. The loop is closed by definition: its last bulge
// belongs to the segment back to the first vertex.
bool PolylineLoopArea(const AcDbHatch* hatch, int index, Adesk::Int32& loopType, double& area) {
  AcGePoint2dArray vertices;
  AcGeDoubleArray bulges;
  if (hatch->getLoopAt(index, loopType, vertices, bulges) != Acad::eOk) return false;
  const bool withBulges = bulges.length() >= vertices.length();
  auto polyline = std::make_unique<AcDbPolyline>();
  for (int i = 0; i < vertices.length(); ++i)
    polyline->addVertexAt(static_cast<unsigned int>(i), vertices[i], withBulges ? bulges[i] : 0.0, -1.0, -1.0);
  polyline->setClosed(true);
  area = 0.0;
  polyline->getArea(area);
  return true;
}

bool EdgeLoopArea(const AcDbHatch* hatch, int index, Adesk::Int32& loopType, double& area) {
  CurveList edges;
  AcGeIntArray edgeTypes;
  if (hatch->getLoopAt(index, loopType, edges.curves(), edgeTypes) != Acad::eOk) return false;
  const AcGeCompositeCurve2d loop(edges.curves());
  AcGeInterval range(1e-12);
  loop.getInterval(range);
  double value = 0.0;
  area = 0.0;
  if (loop.area(range.lowerBound(), range.upperBound(), value, AcGeContext::gTol)) area = std::fabs(value);
  return true;
}

}  // namespace

void DescribeBlockReference(ScopeText& text, AcDbEntity* object) {
  DescribeParent(text, object, AcDbBlockReference::desc());
  AcDbBlockReference* reference = AcDbBlockReference::cast(object);
  if (reference == nullptr) return;

  OpenedObject<AcDbBlockTableRecord> block;
  if (acdbOpenObject(block.Receive(), reference->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
    ACHAR* nameCopy = nullptr;
    ACHAR* pathCopy = nullptr;
    const bool named = block->getName(nameCopy) == Acad::eOk;
    const HostString name(named ? nameCopy : nullptr);
    const bool pathed = block->pathName(pathCopy) == Acad::eOk;
    const HostString path(pathed ? pathCopy : nullptr);
    const std::string nameText(View(name));
    const std::string pathText(View(path));
    if (named) {
      // An overlay is an external reference too: it is asked first, or it
      // would always read as an attached one.
      if (block->isFromOverlayReference())
        text.AppendFormat(text.Body, Text(kTextXrefOverlay), nameText.c_str(), pathText.c_str());
      else if (block->isFromExternalReference())
        text.AppendFormat(text.Body, Text(kTextXref), nameText.c_str(), pathText.c_str());
      else
        text.AppendFormat(text.Body, Text(kTextBlock), nameText.c_str());
    }
    block.Reset();
  }

  const int luprec = Luprec();
  const AcGeScale3d scale = reference->scaleFactors();
  if (IsEqual(scale.sx, scale.sy) && IsEqual(scale.sx, scale.sz))
    text.AppendFormat(text.Body, Text(kTextScale), luprec, scale.sx);
  else
    text.AppendFormat(text.Body, Text(kTextScale3d), luprec, scale.sx, luprec, scale.sy, luprec, scale.sz);

  AcGeVector3d xDirection = AcGeVector3d::kXAxis;
  xDirection.transformBy(reference->blockTransform());
  AppendUcsRotation(text, xDirection);
}

VISTAMERE_OPTIONAL_CLASS_ACCESS void DescribeTable(ScopeText& text, AcDbEntity* object) {
  AcRxClass* tableClass = ClassNamed(kTableClass);
  DescribeParent(text, object, tableClass);
  if constexpr (kHostRelease >= 16) {
    if (object == nullptr || tableClass == nullptr || !object->isKindOf(tableClass)) return;
    // The table module is not linked: everything goes through virtual
    // members of the classes found by name.
    const AcDbTable* table = static_cast<const AcDbTable*>(object);
    text.EndLine(text.Body);
    text.AppendFormat(text.Body, Text(kTextTableSize), static_cast<int>(table->numColumns()),
                      static_cast<int>(table->numRows()));

    AcRxClass* styleClass = ClassNamed(kTableStyleClass);
    OpenedObject<AcDbObject> style;
    if (acdbOpenAcDbObject(style.Receive(), table->tableStyle(), AcDb::kForRead) != Acad::eOk) return;
    // Without its class no object can be a table style: nothing to ask.
    if (styleClass == nullptr || !style->isKindOf(styleClass)) return;
    ACHAR* nameCopy = nullptr;
    if (static_cast<const AcDbTableStyle*>(style.get())->getName(nameCopy) != Acad::eOk) return;
    const HostString name(nameCopy);
    style.Reset();
    text.EndLine(text.Body);
    text.AppendFormat(text.Body, Text(kTextStyle), std::string(View(name)).c_str());
  }
}

void DescribeText(ScopeText& text, AcDbEntity* object) {
  DescribeParent(text, object, AcDbText::desc());
  AcDbText* textObject = AcDbText::cast(object);
  if (textObject == nullptr) return;
  // All of it in Suffix: the text comes last in the description.
  const char* contents = textObject->textString();
  text.AppendFormat(text.Suffix, Text(kTextText), contents != nullptr ? contents : "");
  text.EndLine(text.Suffix);
  std::string style;
  if (RecordName<AcDbTextStyleTableRecord>(textObject->textStyle(), style))
    text.AppendFormat(text.Suffix, Text(kTextStyle), style.c_str());
  text.AppendDistance(text.Suffix, Text(kTextHeight), textObject->height(), -1);
  text.AppendFormat(text.Suffix, Text(kTextWidthFactor), Luprec(), textObject->widthFactor());
}

namespace {

// The tag and flags of an attribute definition or an attribute.
template <class T>
void AppendTagAndFlags(ScopeText& text, const T* attribute) {
  const char* tag = attribute->tag();
  text.AppendFormat(text.Body, Text(kTextTag), tag != nullptr ? tag : "");
  const std::string comma = Text(kTextComma);
  if (attribute->isInvisible()) text.Append(text.Body, comma + Text(kTextInvisible));
  if (attribute->isConstant()) text.Append(text.Body, comma + Text(kTextConstant));
  if (attribute->isPreset()) text.Append(text.Body, comma + Text(kTextPreset));
  if (attribute->isVerifiable()) text.Append(text.Body, comma + Text(kTextVerify));
}

}  // namespace

void DescribeAttributeDefinition(ScopeText& text, AcDbEntity* object) {
  DescribeParent(text, object, AcDbAttributeDefinition::desc());
  if (AcDbAttributeDefinition* definition = AcDbAttributeDefinition::cast(object))
    AppendTagAndFlags(text, definition);
}

void DescribeAttribute(ScopeText& text, AcDbEntity* object) {
  DescribeParent(text, object, AcDbAttribute::desc());
  if (AcDbAttribute* attribute = AcDbAttribute::cast(object)) AppendTagAndFlags(text, attribute);
}

void DescribeDimension(ScopeText& text, AcDbEntity* object) {
  DescribeParent(text, object, AcDbDimension::desc());
  AcDbDimension* dimension = AcDbDimension::cast(object);
  if (dimension == nullptr) return;
  std::string style;
  if (RecordName<AcDbDimStyleTableRecord>(dimension->dimensionStyle(), style))
    text.AppendFormat(text.Body, Text(kTextStyle), style.c_str());
  const bool overridden = HasStyleOverrides(dimension);
  const bool defaultText = HasDefaultText(dimension);
  text.EndLine(text.Body);
  text.Append(text.Body, Text(overridden ? kTextStyleOverride : kTextNoOverrides));
  text.Append(text.Body, Text(kTextComma));
  text.Append(text.Body, Text(defaultText ? kTextDefaultText : kTextTextOverride));
}

void DescribeViewport(ScopeText& text, AcDbEntity* object) {
  DescribeParent(text, object, AcDbViewport::desc());
  AcDbViewport* viewport = AcDbViewport::cast(object);
  if (viewport == nullptr) return;
  const int luprec = Luprec();
  const double scale = viewport->height() / viewport->viewHeight();
  if (scale >= 1.0 || std::isnan(scale)) {
    text.AppendFormat(text.Body, Text(kTextScale), luprec, scale);
  } else {
    const double inverse = 1.0 / scale;
    int numerator = 0;
    double denominator = 0.0;
    if (FindScaleFraction(inverse, numerator, denominator))
      text.AppendFormat(text.Body, Text(kTextScaleFraction), static_cast<double>(numerator), denominator);
    else
      text.AppendFormat(text.Body, Text(kTextScaleOneOver), luprec, inverse);
  }
  if (viewport->isPerspectiveOn()) text.Append(text.Body, Text(kTextPerspective));
  if (viewport->isLocked()) text.Append(text.Body, Text(kTextLocked));
  if (viewport->hiddenLinesRemoved()) {
    text.EndLine(text.Body);
    text.Append(text.Body, Text(kTextHiddenLines));
  }
}

VISTAMERE_OPTIONAL_CLASS_ACCESS void DescribeRasterImage(ScopeText& text, AcDbEntity* object) {
  AcRxClass* imageClass = ClassNamed(kRasterImageClass);
  DescribeParent(text, object, imageClass);
  if (object == nullptr || imageClass == nullptr || !object->isKindOf(imageClass)) return;
  // The raster-image module is not linked: virtual members only, and the
  // one non-virtual member bound late.
  const AcDbRasterImage* image = static_cast<const AcDbRasterImage*>(object);

  OpenedObject<AcDbObject> definition;
  if (acdbOpenAcDbObject(definition.Receive(), image->imageDefId(), AcDb::kForRead) == Acad::eOk) {
    AcRxClass* definitionClass = ClassNamed(kRasterImageDefClass);
    if (definitionClass != nullptr && definition->isKindOf(definitionClass)) {
      const auto* imageDef = static_cast<const AcDbRasterImageDef*>(definition.get());
      if (!imageDef->isEmbedded()) {
        const std::string saved = imageDef->sourceFileName() != nullptr ? imageDef->sourceFileName() : "";
        const std::string found = imageDef->activeFileName() != nullptr ? imageDef->activeFileName() : "";
        if (EqualsNoCase(saved, found))
          text.AppendFormat(text.Body, Text(kTextImage), saved.c_str());
        else
          text.AppendFormat(text.Body, Text(kTextImageFound), saved.c_str(), found.c_str());
      }
    }
    definition.Reset();
  }

  text.EndLine(text.Body);
  const int luprec = Luprec();
  const AcGeVector2d scale = image->scale();
  if (IsEqual(scale.x, scale.y))
    text.AppendFormat(text.Body, Text(kTextScale), luprec, scale.x);
  else
    text.AppendFormat(text.Body, Text(kTextScale2d), luprec, scale.x, luprec, scale.y);

  AcGePoint3d origin;
  AcGeVector3d u, v;
  image->getOrientation(origin, u, v);
  AppendUcsRotation(text, u);

  text.EndLine(text.Body);
  text.AppendFormat(text.Body, Text(kTextImageAdjust), static_cast<int>(image->brightness()),
                    static_cast<int>(image->contrast()), static_cast<int>(image->fade()));

  if (IsRasterImageClipped(image).value_or(false)) {
    text.EndLine(text.Body);
    const char* boundary = "";
    switch (image->clipBoundaryType()) {
      case AcDbRasterImage::kRect: boundary = Text(kTextRectangle); break;
      case AcDbRasterImage::kPoly: boundary = Text(kTextPolygon); break;
      default: break;
    }
    if (boundary[0] == '\0')
      text.Append(text.Body, Text(kTextClipped));
    else
      text.AppendFormat(text.Body, Text(kTextClippedBoundary), boundary);
  }
}

void DescribeHatch(ScopeText& text, AcDbEntity* object) {
  DescribeParent(text, object, AcDbHatch::desc());
  AcDbHatch* hatch = AcDbHatch::cast(object);
  if (hatch == nullptr) return;
  const char* pattern = hatch->patternName();
  if (pattern != nullptr && pattern[0] != '\0') text.AppendFormat(text.Body, Text(kTextPattern), pattern);

  // External loops add, the others subtract; a lone loop always adds. The
  // total keeps its sign.
  const int loops = hatch->numLoops();
  double total = 0.0;
  for (int i = 0; i < loops; ++i) {
    Adesk::Int32 loopType = 0;
    double area = 0.0;
    const bool measured = (hatch->loopTypeAt(i) & AcDbHatch::kPolyline) != 0
                              ? PolylineLoopArea(hatch, i, loopType, area)
                              : EdgeLoopArea(hatch, i, loopType, area);
    if (!measured) continue;
    if (loops < 2 || (loopType & AcDbHatch::kExternal) != 0)
      total += area;
    else
      total -= area;
  }
  if (total != 0.0) text.AppendArea(text.Body, total);
}

}  // namespace vistamere
