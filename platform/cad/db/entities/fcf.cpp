// AcDbFcf.
#include "cad/db/entities/fcf.h"

#include <algorithm>

#include "cad/db/dxf_filer.h"
#include "cad/db/internal/slot_blocks.h"
#include "cad/db/internal/symbol_lookup.h"
#include "cad/db/tables/dim_style_table.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbFcf, AcDbEntity, "TOLERANCE", "")

namespace {

// Text cells of each row ("^J" separates rows): a symbol in braces counts
// as one, "%%v" (a box edge) as two.
int widest_row(const std::string& text, int& rows) {
  int widest = 0, cells = 0;
  rows = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "^J") == 0) {
      widest = std::max(widest, cells);
      cells = 0;
      ++rows;
      ++i;
    } else if (text.compare(i, 3, "%%v") == 0 || text.compare(i, 3, "%%V") == 0) {
      cells += 2;
      i += 2;
    } else if (text[i] == '{') {
      const std::size_t close = text.find('}', i);
      if (close == std::string::npos) break;
      cells += 1;
      i = close;
    } else {
      cells += 1;
    }
  }
  return std::max(widest, cells);
}

}  // namespace

AcDbFcf::AcDbFcf() = default;
AcDbFcf::~AcDbFcf() = default;

ACHAR* AcDbFcf::text() const { return acutNewString(m_text.c_str()); }

Acad::ErrorStatus AcDbFcf::setText(const ACHAR* text) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_text = text != nullptr ? text : "";
  return Acad::eOk;
}

Acad::ErrorStatus AcDbFcf::setDimensionStyle(AcDbObjectId style) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  m_style = style;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbFcf::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
  plane = AcGePlane(m_location, m_normal);
  planarity = AcDb::kPlanar;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbFcf::transformBy(const AcGeMatrix3d& xform) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  AcGeVector3d n = m_normal, d = m_direction;
  n.transformBy(xform);
  d.transformBy(xform);
  if (n.isZeroLength() || d.isZeroLength()) return Acad::eInvalidInput;
  m_location.transformBy(xform);
  m_normal = n.normal();
  m_direction = d.normal();
  return Acad::eOk;
}

void AcDbFcf::standinOutline(standin::EntityOutline& outline) const {
  double height = 0.18, scale = 1.0;
  if (const auto* style = standin::internal::peek<AcDbDimStyleTableRecord>(m_style)) {
    height = style->dimtxt();
    if (style->dimscale() > 0.0) scale = style->dimscale();
  }
  height *= scale;
  int rows = 1;
  const int cells = widest_row(m_text, rows);
  if (cells == 0 || !(height > 0.0)) return;
  const AcGeVector3d along = m_direction * (cells * height);
  const AcGeVector3d down = m_normal.crossProduct(m_direction).normal() * (-2.0 * height * rows);
  // The location is the frame's upper-left corner, its first row centred
  // on it.
  const AcGePoint3d top = m_location - down * (0.5 / rows);
  outline.addPath({top, top + along, top + along + down, top + down}, true, true);
}

Acad::ErrorStatus AcDbFcf::dxfOutFields(AcDbDxfFiler* filer) const {
  AcDbEntity::dxfOutFields(filer);
  filer->writeSubclassMarker("AcDbFcf");
  if (!m_style.isNull()) filer->writeString(3, standin::internal::record_name_of(m_style));
  filer->writePoint3d(10, m_location);
  filer->writeString(1, m_text);
  filer->writeVector3d(210, m_normal);
  return filer->writeVector3d(11, m_direction);
}

Acad::ErrorStatus AcDbFcf::dxfInFields(AcDbDxfFiler* filer) {
  if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(filer); es != Acad::eOk) return es;
  if (!filer->atSubclassData("AcDbFcf")) return Acad::eBadDxfSequence;
  resbuf rb;
  while (filer->readResBuf(&rb) == Acad::eOk) {
    switch (rb.restype) {
      case 1: m_text = rb.resval.rstring != nullptr ? rb.resval.rstring : ""; break;
      case 3:
        // A style the drawing lacks leaves the frame with the drawing's.
        (void)standin::internal::record_id_by_name<AcDbDimStyleTable>(filer->database(), rb.resval.rstring, m_style);
        break;
      case 10: m_location.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); break;
      case 210:
      case 11: {
        const AcGeVector3d v(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        if (v.isZeroLength()) return Acad::eInvalidInput;
        (rb.restype == 210 ? m_normal : m_direction) = v.normal();
        break;
      }
      default: break;
    }
  }
  return Acad::eOk;
}
