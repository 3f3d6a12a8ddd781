// Range checks of the drawing's header variables.
#include "cad/db/drawing_variables.h"

#include <cmath>

namespace {

bool in_range(int value, int low, int high) { return value >= low && value <= high; }

bool is_finite(const DrawingVariables::Point2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool is_finite(const DrawingVariables::Point3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Stores `value` into `field` when it lies in low..high.
Acad::ErrorStatus set_ranged(Adesk::Int16& field, Adesk::Int16 value, int low, int high) {
  if (!in_range(value, low, high)) return Acad::eOutOfRange;
  field = value;
  return Acad::eOk;
}

Acad::ErrorStatus set_finite(double& field, double value) {
  if (!std::isfinite(value)) return Acad::eInvalidInput;
  field = value;
  return Acad::eOk;
}

template <typename Point>
Acad::ErrorStatus set_point(Point& field, const Point& value) {
  if (!is_finite(value)) return Acad::eInvalidInput;
  field = value;
  return Acad::eOk;
}

bool is_user_slot(int slot) { return in_range(slot, 1, DrawingVariables::kUserSlots); }

}  // namespace

Acad::ErrorStatus DrawingVariables::setLunits(Adesk::Int16 value) { return set_ranged(m_lunits, value, 1, 5); }
Acad::ErrorStatus DrawingVariables::setLuprec(Adesk::Int16 value) { return set_ranged(m_luprec, value, 0, 8); }
Acad::ErrorStatus DrawingVariables::setAunits(Adesk::Int16 value) { return set_ranged(m_aunits, value, 0, 4); }
Acad::ErrorStatus DrawingVariables::setAuprec(Adesk::Int16 value) { return set_ranged(m_auprec, value, 0, 8); }
Acad::ErrorStatus DrawingVariables::setAngbase(double value) { return set_finite(m_angbase, value); }
Acad::ErrorStatus DrawingVariables::setAngdir(Adesk::Int16 value) { return set_ranged(m_angdir, value, 0, 1); }
Acad::ErrorStatus DrawingVariables::setDimzin(Adesk::Int16 value) { return set_ranged(m_dimzin, value, 0, 15); }
Acad::ErrorStatus DrawingVariables::setUnitmode(Adesk::Int16 value) { return set_ranged(m_unitmode, value, 0, 1); }

Acad::ErrorStatus DrawingVariables::setExtmin(const Point3& value) { return set_point(m_extmin, value); }
Acad::ErrorStatus DrawingVariables::setExtmax(const Point3& value) { return set_point(m_extmax, value); }
Acad::ErrorStatus DrawingVariables::setLimmin(const Point2& value) { return set_point(m_limmin, value); }
Acad::ErrorStatus DrawingVariables::setLimmax(const Point2& value) { return set_point(m_limmax, value); }
Acad::ErrorStatus DrawingVariables::setInsbase(const Point3& value) { return set_point(m_insbase, value); }

Acad::ErrorStatus DrawingVariables::setLwdisplay(Adesk::Int16 value) {
  if (value != 0 && value != 1) return Acad::eOutOfRange;
  m_lwdisplay = value;
  return Acad::eOk;
}

Acad::ErrorStatus DrawingVariables::setPdmode(Adesk::Int16 value) {
  // A shape 0..4 combined with the circle (32) and square (64) frames; the
  // host offers no other values.
  if (value < 0 || (value & ~(32 | 64)) > 4) return Acad::eOutOfRange;
  m_pdmode = value;
  return Acad::eOk;
}

Acad::ErrorStatus DrawingVariables::setPdsize(double value) { return set_finite(m_pdsize, value); }

Acad::ErrorStatus DrawingVariables::setUcsorg(const Point3& value) { return set_point(m_ucsorg, value); }
Acad::ErrorStatus DrawingVariables::setUcsxdir(const Point3& value) { return set_point(m_ucsxdir, value); }
Acad::ErrorStatus DrawingVariables::setUcsydir(const Point3& value) { return set_point(m_ucsydir, value); }

Acad::ErrorStatus DrawingVariables::setSortents(Adesk::Int16 value) { return set_ranged(m_sortents, value, 0, 127); }
Acad::ErrorStatus DrawingVariables::setPstylemode(Adesk::Int16 value) { return set_ranged(m_pstylemode, value, 0, 1); }
Acad::ErrorStatus DrawingVariables::setMeasurement(Adesk::Int16 value) { return set_ranged(m_measurement, value, 0, 1); }
Acad::ErrorStatus DrawingVariables::setInsunits(Adesk::Int16 value) { return set_ranged(m_insunits, value, 0, 20); }

Acad::ErrorStatus DrawingVariables::setLtscale(double value) {
  if (!std::isfinite(value)) return Acad::eInvalidInput;
  if (value <= 0.0) return Acad::eOutOfRange;
  m_ltscale = value;
  return Acad::eOk;
}

Acad::ErrorStatus DrawingVariables::setTextsize(double value) {
  if (!std::isfinite(value)) return Acad::eInvalidInput;
  if (value <= 0.0) return Acad::eOutOfRange;
  m_textsize = value;
  return Acad::eOk;
}

Adesk::Int16 DrawingVariables::useri(int slot) const { return is_user_slot(slot) ? m_useri[slot - 1] : 0; }

Acad::ErrorStatus DrawingVariables::setUseri(int slot, Adesk::Int16 value) {
  if (!is_user_slot(slot)) return Acad::eInvalidIndex;
  m_useri[slot - 1] = value;
  return Acad::eOk;
}

double DrawingVariables::userr(int slot) const { return is_user_slot(slot) ? m_userr[slot - 1] : 0.0; }

Acad::ErrorStatus DrawingVariables::setUserr(int slot, double value) {
  if (!is_user_slot(slot)) return Acad::eInvalidIndex;
  return set_finite(m_userr[slot - 1], value);
}
