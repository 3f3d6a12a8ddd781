// The system variables a drawing keeps in its header: units, angle base,
// zero suppression, extents, point display, UCS, limits and the user slots.
// The database holds one instance; the DXF reader and acedSetVar write it
// through the checked setters, so both refuse the same values.
//
//   DrawingVariables vars;                       // a new (imperial) drawing
//   vars.lunits();                               // 2
//   if (vars.setLuprec(12) != Acad::eOk) ...     // eOutOfRange, LUPREC unchanged
#pragma once

#include "cad/base/adesk.h"
#include "cad/base/error_status.h"

class DrawingVariables {
 public:
  struct Point2 {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const Point2&, const Point2&) = default;
  };
  struct Point3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    friend bool operator==(const Point3&, const Point3&) = default;
  };

  // Number of USERIn and USERRn slots (1-based).
  static constexpr int kUserSlots = 5;

  // The values of a new drawing from the imperial template.
  DrawingVariables() = default;

  // Every setter checks its value and, on anything but eOk, leaves the
  // variable unchanged: eOutOfRange for a number outside the variable's
  // range, eInvalidInput for a real or point that is not finite, eInvalidIndex
  // for a user slot outside 1..kUserSlots.

  // LUNITS 1..5: 1 scientific, 2 decimal, 3 engineering, 4 architectural,
  // 5 fractional.
  Adesk::Int16 lunits() const { return m_lunits; }
  [[nodiscard]] Acad::ErrorStatus setLunits(Adesk::Int16 value);
  // LUPREC 0..8.
  Adesk::Int16 luprec() const { return m_luprec; }
  [[nodiscard]] Acad::ErrorStatus setLuprec(Adesk::Int16 value);
  // AUNITS 0..4: 0 degrees, 1 d/m/s, 2 grads, 3 radians, 4 surveyor's.
  Adesk::Int16 aunits() const { return m_aunits; }
  [[nodiscard]] Acad::ErrorStatus setAunits(Adesk::Int16 value);
  // AUPREC 0..8.
  Adesk::Int16 auprec() const { return m_auprec; }
  [[nodiscard]] Acad::ErrorStatus setAuprec(Adesk::Int16 value);
  // ANGBASE in radians, any finite value (kept as given, not reduced).
  double angbase() const { return m_angbase; }
  [[nodiscard]] Acad::ErrorStatus setAngbase(double value);
  // ANGDIR 0 counter-clockwise, 1 clockwise.
  Adesk::Int16 angdir() const { return m_angdir; }
  [[nodiscard]] Acad::ErrorStatus setAngdir(Adesk::Int16 value);
  // DIMZIN 0..15: values 0..3 for feet and inches, bit 4 leading and bit 8
  // trailing zeros of decimals.
  Adesk::Int16 dimzin() const { return m_dimzin; }
  [[nodiscard]] Acad::ErrorStatus setDimzin(Adesk::Int16 value);
  // UNITMODE 0 report style, 1 input style.
  Adesk::Int16 unitmode() const { return m_unitmode; }
  [[nodiscard]] Acad::ErrorStatus setUnitmode(Adesk::Int16 value);

  // EXTMIN / EXTMAX in WCS; an empty drawing has the inverted box
  // (1e20, 1e20, 1e20) .. (-1e20, -1e20, -1e20).
  Point3 extmin() const { return m_extmin; }
  [[nodiscard]] Acad::ErrorStatus setExtmin(const Point3& value);
  Point3 extmax() const { return m_extmax; }
  [[nodiscard]] Acad::ErrorStatus setExtmax(const Point3& value);
  // LIMMIN / LIMMAX, the 2D drawing limits.
  Point2 limmin() const { return m_limmin; }
  [[nodiscard]] Acad::ErrorStatus setLimmin(const Point2& value);
  Point2 limmax() const { return m_limmax; }
  [[nodiscard]] Acad::ErrorStatus setLimmax(const Point2& value);
  // INSBASE, the insertion base point in WCS.
  Point3 insbase() const { return m_insbase; }
  [[nodiscard]] Acad::ErrorStatus setInsbase(const Point3& value);

  // PDMODE: a shape 0 dot, 1 none, 2 plus, 3 cross, 4 tick, plus 32 circle
  // and/or 64 square.
  Adesk::Int16 pdmode() const { return m_pdmode; }
  [[nodiscard]] Acad::ErrorStatus setPdmode(Adesk::Int16 value);
  // PDSIZE: 0 for 5% of the screen, negative a percentage, positive units.
  double pdsize() const { return m_pdsize; }
  [[nodiscard]] Acad::ErrorStatus setPdsize(double value);

  // The current UCS as the drawing stores it: origin and axes in WCS.
  Point3 ucsorg() const { return m_ucsorg; }
  [[nodiscard]] Acad::ErrorStatus setUcsorg(const Point3& value);
  Point3 ucsxdir() const { return m_ucsxdir; }
  [[nodiscard]] Acad::ErrorStatus setUcsxdir(const Point3& value);
  Point3 ucsydir() const { return m_ucsydir; }
  [[nodiscard]] Acad::ErrorStatus setUcsydir(const Point3& value);

  // LWDISPLAY 1 shows lineweights in the drawing window, 0 draws every
  // line one pixel wide.
  Adesk::Int16 lwdisplay() const { return m_lwdisplay; }
  [[nodiscard]] Acad::ErrorStatus setLwdisplay(Adesk::Int16 value);
  // SORTENTS 0..127; bit 1 makes object selection follow draw order.
  Adesk::Int16 sortents() const { return m_sortents; }
  [[nodiscard]] Acad::ErrorStatus setSortents(Adesk::Int16 value);
  // PSTYLEMODE 1 colour-dependent plot styles, 0 named plot styles.
  Adesk::Int16 pstylemode() const { return m_pstylemode; }
  [[nodiscard]] Acad::ErrorStatus setPstylemode(Adesk::Int16 value);
  // MEASUREMENT 0 imperial, 1 metric.
  Adesk::Int16 measurement() const { return m_measurement; }
  [[nodiscard]] Acad::ErrorStatus setMeasurement(Adesk::Int16 value);
  // INSUNITS 0..20 (0 unitless, 1 inches, 4 millimetres, ...).
  Adesk::Int16 insunits() const { return m_insunits; }
  [[nodiscard]] Acad::ErrorStatus setInsunits(Adesk::Int16 value);
  // LTSCALE and TEXTSIZE must be greater than zero.
  double ltscale() const { return m_ltscale; }
  [[nodiscard]] Acad::ErrorStatus setLtscale(double value);
  double textsize() const { return m_textsize; }
  [[nodiscard]] Acad::ErrorStatus setTextsize(double value);

  // USERI1..USERI5 and USERR1..USERR5; `slot` is 1-based. An invalid slot
  // reads as 0.
  Adesk::Int16 useri(int slot) const;
  [[nodiscard]] Acad::ErrorStatus setUseri(int slot, Adesk::Int16 value);
  double userr(int slot) const;
  [[nodiscard]] Acad::ErrorStatus setUserr(int slot, double value);

 private:
  Adesk::Int16 m_lunits = 2;
  Adesk::Int16 m_luprec = 4;
  Adesk::Int16 m_aunits = 0;
  Adesk::Int16 m_auprec = 0;
  double m_angbase = 0.0;
  Adesk::Int16 m_angdir = 0;
  Adesk::Int16 m_dimzin = 0;
  Adesk::Int16 m_unitmode = 0;
  Point3 m_extmin{1e20, 1e20, 1e20};
  Point3 m_extmax{-1e20, -1e20, -1e20};
  Point2 m_limmin{0.0, 0.0};
  Point2 m_limmax{12.0, 9.0};
  Point3 m_insbase{};
  Adesk::Int16 m_pdmode = 0;
  double m_pdsize = 0.0;
  Point3 m_ucsorg{};
  Point3 m_ucsxdir{1.0, 0.0, 0.0};
  Point3 m_ucsydir{0.0, 1.0, 0.0};
  Adesk::Int16 m_sortents = 96;
  Adesk::Int16 m_lwdisplay = 0;
  Adesk::Int16 m_pstylemode = 1;
  Adesk::Int16 m_measurement = 0;
  Adesk::Int16 m_insunits = 0;
  double m_ltscale = 1.0;
  double m_textsize = 0.2;
  Adesk::Int16 m_useri[kUserSlots] = {};
  double m_userr[kUserSlots] = {};
};
