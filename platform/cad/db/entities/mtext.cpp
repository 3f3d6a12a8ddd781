// AcDbMText.
#include "cad/db/entities/mtext.h"

#include <algorithm>
#include <cmath>

#include "cad/db/database.h"
#include "cad/db/dxf_filer.h"
#include "cad/db/internal/ocs.h"
#include "cad/db/internal/symbol_lookup.h"
#include "cad/db/tables/text_style_table.h"

// Keeps a paragraph text as a location, a normal, a unit direction and a raw string, and estimates
// its laid-out size from the string alone. The estimate feeds boxCorners, which gives the four
// corners used by both the extents and the pick outline. Rotation is not stored: it is worked out
// from the direction in the plane of the normal, so the normal has to be in place before an angle
// is applied. DXF reading follows the same rule by settling contents and direction only after the
// last group.
ACRX_DXF_DEFINE_MEMBERS(AcDbMText, AcDbEntity, "MTEXT", "")

using namespace standin::internal;

AcDbMText::AcDbMText() = default;
AcDbMText::~AcDbMText() = default;

// For the setters that accept any value; those with a range or a zero check are written out below.
#define MTEXT_SETTER(NAME, FIELD, TYPE)                 \
  Acad::ErrorStatus AcDbMText::NAME(TYPE value) {       \
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite; \
    FIELD = value;                                      \
    return Acad::eOk;                                   \
  }
MTEXT_SETTER(setLocation, m_location, const AcGePoint3d&)
MTEXT_SETTER(setAttachment, m_attachment, AttachmentPoint)
MTEXT_SETTER(setFlowDirection, m_flow, FlowDirection)
MTEXT_SETTER(setTextStyle, m_style, AcDbObjectId)

Acad::ErrorStatus AcDbMText::setNormal(const AcGeVector3d& normal) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (normal.isZeroLength()) return Acad::eInvalidInput;
  // The direction is left as it is, so a rotation meant for the new plane has to be set after the
  // normal.
  m_normal = normal.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setDirection(const AcGeVector3d& direction) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (direction.isZeroLength()) return Acad::eInvalidInput;
  m_direction = direction.normal();
  return Acad::eOk;
}
double AcDbMText::rotation() const {
  AcGeVector3d x = m_direction;
  x.transformBy(AcGeMatrix3d::worldToPlane(m_normal));
  double a = std::atan2(x.y, x.x);
  // atan2 gives -pi to pi; negative angles are moved up a full turn. With a Z normal, direction
  // (0, -1, 0) gives -1.5708 and is returned as 4.7124.
  if (a < 0.0) a += 6.28318530717958647692;
  return a;
}
Acad::ErrorStatus AcDbMText::setRotation(double angle) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  AcGeVector3d x(std::cos(angle), std::sin(angle), 0.0);
  x.transformBy(AcGeMatrix3d::planeToWorld(m_normal));
  // Cosine and sine already form a unit vector and the plane change keeps its length, so nothing
  // is normalized here.
  m_direction = x;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setWidth(double width) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (width < 0.0) return Acad::eInvalidInput;
  m_width = width;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setTextHeight(double height) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // Written as a negated comparison so that NaN is refused along with zero and negative heights.
  if (!(height > 0.0)) return Acad::eInvalidInput;
  m_height = height;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setLineSpacingFactor(double factor) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (factor < 0.25 || factor > 4.0) return Acad::eInvalidInput;
  m_lineSpacing = factor;
  return Acad::eOk;
}
ACHAR* AcDbMText::contents() const { return acutNewString(m_contents.c_str()); }
Acad::ErrorStatus AcDbMText::setContents(const ACHAR* text) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // A std::string cannot be assigned from a null pointer, so null clears the contents.
  m_contents = text != nullptr ? text : "";
  return Acad::eOk;
}

namespace {
// Lines of the contents split at \P, and the longest line's length.
void measure(const std::string& text, int& lines, std::size_t& longest) {
  // Empty text still counts as one line. For ab\Pcdef the result is 2 lines and a longest length
  // of 4; characters of other format codes are counted as text.
  lines = 1;
  longest = 0;
  std::size_t current = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'P') {
      ++lines;
      longest = std::max(longest, current);
      current = 0;
      ++i;
      continue;
    }
    ++current;
  }
  // The last line has no \P after it, so it is compared here.
  longest = std::max(longest, current);
}
}  // namespace

double AcDbMText::actualHeight() const {
  int lines = 1;
  std::size_t longest = 0;
  measure(m_contents, lines, longest);
  return m_height * (1.0 + (lines - 1) * 1.6667 * m_lineSpacing);
}

double AcDbMText::actualWidth() const {
  if (m_width > 0.0) return m_width;
  int lines = 1;
  std::size_t longest = 0;
  measure(m_contents, lines, longest);
  return 0.6 * m_height * static_cast<double>(longest);
}

void AcDbMText::boxCorners(AcGePoint3d corners[4]) const {
  const double w = actualWidth(), h = actualHeight();
  const AcGeVector3d x = m_direction;
  const AcGeVector3d y = m_normal.crossProduct(m_direction);
  // The attachment point's place on the box: columns left/centre/right,
  // rows top/middle/bottom.
  const int column = (static_cast<int>(m_attachment) - 1) % 3, row = (static_cast<int>(m_attachment) - 1) / 3;
  // Attachment values run row by row from 1, so kMiddleRight (6) gives column 2 and row 1: the top
  // left corner lies a full width back along x and half a height up along y from the location.
  const AcGePoint3d topLeft = m_location - x * (w * column / 2.0) + y * (h * row / 2.0);
  // The order is bottom left, bottom right, top right, top left, so that consecutive corners share
  // an edge and the outline can be closed as it stands.
  corners[0] = topLeft - y * h;
  corners[1] = topLeft - y * h + x * w;
  corners[2] = topLeft + x * w;
  corners[3] = topLeft;
}

void AcDbMText::standinAddedToDatabase() {
  // Only a style that is still null takes the database's current one; a style chosen earlier is
  // kept.
  if (m_style.isNull() && database() != nullptr) m_style = database()->textstyle();
}

Acad::ErrorStatus AcDbMText::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane = AcGePlane(m_location, m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::getGeomExtents(AcDbExtents& extents) const {
  AcGePoint3d corners[4];
  boxCorners(corners);
  AcDbExtents box;
  for (const AcGePoint3d& c : corners) box.addPoint(c);
  extents = box;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // Checked before anything changes. A single height and width cannot express uneven scaling, and
  // mirroring is refused as well.
  if (!is_uniform(xform) || xform.det() < 0.0) return Acad::eNotImplementedYet;
  const double scale = uniform_scale(xform);
  m_location.transformBy(xform);
  m_direction.transformBy(xform);
  // Scaling also stretches the vectors, and boxCorners relies on unit length. At scale 2 the
  // direction would otherwise double the box on top of the doubled height and width.
  m_direction.normalize();
  m_normal.transformBy(xform);
  m_normal.normalize();
  m_height *= scale;
  m_width *= scale;
  return Acad::eOk;
}

void AcDbMText::standinOutline(standin::EntityOutline& outline) const {
  AcGePoint3d corners[4];
  boxCorners(corners);
  outline.addPath({corners[0], corners[1], corners[2], corners[3]}, true, true);
}

Acad::ErrorStatus AcDbMText::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbMText");
  filer->writePoint3d(10, m_location);
  filer->writeDouble(40, m_height);
  filer->writeDouble(41, m_width);
  filer->writeInt16(71, static_cast<Adesk::Int16>(m_attachment));
  filer->writeInt16(72, static_cast<Adesk::Int16>(m_flow));
  // Long contents go in chunks of 250 characters (group 3), the rest in 1.
  std::size_t at = 0;
  // Strictly greater, so group 1 keeps up to 250 characters: 600 characters give two group 3
  // chunks and 100 in group 1, while exactly 250 give no chunk at all.
  while (m_contents.size() - at > 250) {
    filer->writeString(3, m_contents.substr(at, 250));
    at += 250;
  }
  filer->writeString(1, m_contents.substr(at));
  const std::string style = record_name_of(m_style);
  if (!style.empty()) filer->writeString(7, style);
  filer->writeVector3d(210, m_normal);
  filer->writeVector3d(11, m_direction);
  // The measured size is output only; reading passes over groups 42 and 43 and measures again from
  // the contents.
  filer->writeDouble(42, actualWidth());
  filer->writeDouble(43, actualHeight());
  filer->writeDouble(44, m_lineSpacing);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMText::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbMText")) return Acad::eBadDxfSequence;
  // Kept apart until the end so that the group 1 text follows all the chunks.
  std::string chunks, last;
  bool directionGiven = false;
  double rotationRadians = 0.0;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    switch (rb.restype) {
      case 10: m_location = point_of(rb); break;
      case 40:
        if (!(rb.resval.rreal > 0.0)) return Acad::eInvalidInput;
        m_height = rb.resval.rreal;
        break;
      case 41: m_width = std::max(0.0, rb.resval.rreal); break;
      case 71:
        if (rb.resval.rint < 1 || rb.resval.rint > 9) return Acad::eInvalidInput;
        m_attachment = static_cast<AttachmentPoint>(rb.resval.rint);
        break;
      case 72: m_flow = static_cast<FlowDirection>(rb.resval.rint); break;
      case 3: chunks += rb.resval.rstring != nullptr ? rb.resval.rstring : ""; break;
      case 1: last = rb.resval.rstring != nullptr ? rb.resval.rstring : ""; break;
      case 7:
        if (record_id_by_name<AcDbTextStyleTable>(filer->database(), rb.resval.rstring, m_style) != Acad::eOk)
          return Acad::eInvalidInput;
        break;
      case 210:
        if (!take_normal(rb, m_normal)) return Acad::eInvalidInput;
        break;
      case 11:
        // A vector that take_normal refuses is no error; the flag stays false and the angle of
        // group 50 decides.
        directionGiven = take_normal(rb, m_direction);
        break;
      case 50: rotationRadians = rb.resval.rreal; break;  // MTEXT keeps radians here
      case 44: m_lineSpacing = rb.resval.rreal; break;
      default: break;
    }
  }
  m_contents = chunks + last;
  // Group 11 wins over group 50 whichever comes first. The angle is applied only now because it
  // depends on m_normal, which group 210 may set late; with neither group given, the angle 0
  // yields the plane's X axis.
  if (!directionGiven) {
    AcGeVector3d x(std::cos(rotationRadians), std::sin(rotationRadians), 0.0);
    x.transformBy(AcGeMatrix3d::planeToWorld(m_normal));
    m_direction = x;
  }
  return Acad::eOk;
}
