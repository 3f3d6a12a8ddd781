// Text, attributes and multiline text as the drawing shows them: laid out
// by their justification and style, and drawn by the text painter.
#include "cad/app/paint/paint_context.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cad/app/paint/text_painter.h"
#include "cad/base/ads_types.h"
#include "cad/db/entities/attribute_definition.h"
#include "cad/db/entities/mtext.h"
#include "cad/db/entities/text.h"
#include "cad/db/tables/text_style_table.h"
#include "cad/ed/internal/pick_objects.h"

namespace standin::internal {
namespace {

std::string style_face(AcDbObjectId styleId) {
  const AcDbTextStyleTableRecord* style = peek_object<AcDbTextStyleTableRecord>(styleId);
  if (style == nullptr) return face_for_font_file("txt");
  ACHAR* file = nullptr;
  std::string name = "txt";
  if (style->fileName(file) == Acad::eOk && file != nullptr) {
    name = file;
    acutDelString(file);
  }
  return face_for_font_file(name);
}

void paint_text_line(const std::string& text, const std::string& face, const AcGePoint3d& origin,
                     const AcGeVector3d& xAxis, const AcGeVector3d& yAxis, const Context& ctx, std::uint32_t color) {
  TextFrame frame;
  frame.origin = ctx.device(origin);
  const DevicePoint along = ctx.device(origin + xAxis);
  const DevicePoint up = ctx.device(origin + yAxis);
  frame.advance = {along.x - frame.origin.x, along.y - frame.origin.y};
  frame.up = {up.x - frame.origin.x, up.y - frame.origin.y};
  draw_text(*ctx.canvas, text, face, frame, color);
}

}  // namespace

void paint_text(const AcDbText& text, const Pen& pen, const Context& ctx) {
  std::string value = text.textString();
  if (const AcDbAttributeDefinition* definition = AcDbAttributeDefinition::cast(&text)) value = definition->tag();
  if (value.empty() || !(text.height() > 0.0)) return;
  const std::string face = style_face(text.textStyle());
  const AcGeMatrix3d plane =
      AcGeMatrix3d::planeToWorld(text.normal()) * AcGeMatrix3d::rotation(text.rotation(), AcGeVector3d::kZAxis);
  AcGeVector3d x = AcGeVector3d::kXAxis, y = AcGeVector3d::kYAxis;
  x.transformBy(plane);
  y.transformBy(plane);
  double height = text.height();
  double widthFactor = text.widthFactor() > 0.0 ? text.widthFactor() : 1.0;
  const double units = text_width(value, face);
  double width = units * height * widthFactor;
  AcGePoint3d origin = text.position();
  const AcDb::TextHorzMode horizontal = text.horizontalMode();
  const AcDb::TextVertMode vertical = text.verticalMode();
  const AcGePoint3d align = text.alignmentPoint();
  if (horizontal == AcDb::kTextAlign || horizontal == AcDb::kTextFit) {
    // Between the two points: aligned keeps the proportions, fit the height.
    const AcGeVector3d run = align - text.position();
    const double length = run.length();
    if (length > 0.0 && width > 0.0) {
      x = run / length;
      y = text.normal().crossProduct(x).normal();
      if (horizontal == AcDb::kTextAlign) height *= length / width;
      else widthFactor *= length / width;
      width = length;
    }
  } else if (horizontal != AcDb::kTextLeft || vertical != AcDb::kTextBase) {
    origin = align;
    if (horizontal == AcDb::kTextCenter || horizontal == AcDb::kTextMid) origin -= x * (width / 2.0);
    if (horizontal == AcDb::kTextRight) origin -= x * width;
    if (horizontal == AcDb::kTextMid) origin -= y * (height / 2.0);
    else if (vertical == AcDb::kTextVertMid) origin -= y * (height / 2.0);
    else if (vertical == AcDb::kTextTop) origin -= y * height;
    else if (vertical == AcDb::kTextBottom) origin += y * (height * 0.3);
  }
  AcGeVector3d advance = x * (height * widthFactor);
  AcGeVector3d up = y * height + x * (height * std::tan(text.oblique()));
  if (text.isMirroredInX()) {
    origin += x * width;
    advance = -advance;
  }
  if (text.isMirroredInY()) {
    origin += y * height;
    up = -up;
  }
  paint_text_line(value, face, origin, advance, up, ctx, pen.color);
}

void paint_mtext(const AcDbMText& mtext, const Pen& pen, const Context& ctx) {
  ACHAR* contents = mtext.contents();
  if (contents == nullptr) return;
  const std::string plain = plain_mtext(contents);
  acutDelString(contents);
  const double height = mtext.textHeight();
  if (!(height > 0.0)) return;
  const std::string face = style_face(mtext.textStyle());
  const AcGeVector3d x = mtext.direction().normal();
  const AcGeVector3d y = mtext.normal().crossProduct(x).normal();
  const double wrap = mtext.width();
  // Paragraphs, wrapped at the reference width between words.
  std::vector<std::string> lines;
  std::istringstream paragraphs(plain);
  for (std::string paragraph; std::getline(paragraphs, paragraph);) {
    if (!(wrap > 0.0)) {
      lines.push_back(paragraph);
      continue;
    }
    std::string line;
    std::istringstream words(paragraph);
    for (std::string word; words >> word;) {
      const std::string candidate = line.empty() ? word : line + " " + word;
      if (!line.empty() && text_width(candidate, face) * height > wrap) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
    }
    lines.push_back(line);
  }
  if (lines.empty()) return;
  const double spacing = 1.6667 * height * (mtext.lineSpacingFactor() > 0.0 ? mtext.lineSpacingFactor() : 1.0);
  const double total = height + spacing * static_cast<double>(lines.size() - 1);
  const int attachment = static_cast<int>(mtext.attachment());
  const int column = (attachment - 1) % 3, row = (attachment - 1) / 3;
  const AcGePoint3d top = mtext.location() + y * (total * row / 2.0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const double width = text_width(lines[i], face) * height;
    const AcGePoint3d origin = top - y * (height + spacing * static_cast<double>(i)) - x * (width * column / 2.0);
    paint_text_line(lines[i], face, origin, x * height, y * height, ctx, pen.color);
  }
}

}  // namespace standin::internal
