// Area moments of loops of straight and circular edges.
#include "cad/modeler/internal/area_moments.h"

#include "cad/modeler/internal/gauss_legendre.h"

#include "cad/ge/circ_arc3d.h"

#include <algorithm>
#include <cmath>

namespace standin::modeler::internal {

AreaMoments& AreaMoments::operator+=(const AreaMoments& m) {
  a += m.a;
  sx += m.sx;
  sy += m.sy;
  jxx += m.jxx;
  jyy += m.jyy;
  jxy += m.jxy;
  return *this;
}

AreaMoments AreaMoments::shiftedTo(const AcGePoint2d& origin) const {
  return mapped(1.0, 0.0, 0.0, 1.0, AcGePoint2d::kOrigin - origin);
}

AreaMoments AreaMoments::mapped(double c00, double c01, double c10, double c11, const AcGeVector2d& t) const {
  // p' = C p + t, and the area element scales by |det C|.
  const double det = std::fabs(c00 * c11 - c01 * c10);
  const double csx = c00 * sx + c01 * sy;
  const double csy = c10 * sx + c11 * sy;
  const double jx = c00 * c00 * jxx + 2.0 * c00 * c01 * jxy + c01 * c01 * jyy;
  const double jy = c10 * c10 * jxx + 2.0 * c10 * c11 * jxy + c11 * c11 * jyy;
  const double jm = c00 * c10 * jxx + (c00 * c11 + c01 * c10) * jxy + c01 * c11 * jyy;
  AreaMoments r;
  r.a = det * a;
  r.sx = det * (csx + a * t.x);
  r.sy = det * (csy + a * t.y);
  r.jxx = det * (jx + 2.0 * t.x * csx + a * t.x * t.x);
  r.jyy = det * (jy + 2.0 * t.y * csy + a * t.y * t.y);
  r.jxy = det * (jm + t.x * csy + t.y * csx + a * t.x * t.y);
  return r;
}

namespace {

// The circular segment between the arc from a to b and its chord, as an
// unsigned region in the chord's frame: origin at the chord's midpoint, x
// towards the arc, y along the chord. h is half the chord, alpha half the
// included angle.
struct SegmentMoments {
  double a, sx, jxx, jyy;
};

SegmentMoments segment_moments(double h, double alpha) {
  const double r = h / std::sin(alpha);
  if (alpha < 0.5) {
    // A flat arc has a huge radius, where the closed forms below cancel
    // catastrophically; the arc's height over the chord,
    // f(y) = (h^2 - y^2) / (sqrt(r^2 - y^2) + r cos alpha), is analytic well
    // beyond [-h, h] (its nearest singularity is at r > 2h), so 16-point
    // Gauss-Legendre is exact to rounding.
    const double rc = r * std::cos(alpha);
    auto f = [&](double y) { return (h - y) * (h + y) / (std::sqrt((r - y) * (r + y)) + rc); };
    const auto& rule = gauss_legendre<16>();
    SegmentMoments m;
    m.a = rule.integrate([&](double y) { return f(y); }, -h, h);
    m.sx = rule.integrate([&](double y) { return 0.5 * f(y) * f(y); }, -h, h);
    m.jxx = rule.integrate([&](double y) { const double v = f(y); return v * v * v / 3.0; }, -h, h);
    m.jyy = rule.integrate([&](double y) { return y * y * f(y); }, -h, h);
    return m;
  }
  // Sector less triangle about the centre, then moved to the chord's frame
  // (the centre lies at x = -r cos alpha).
  const double s = std::sin(alpha);
  const double c = std::cos(alpha);
  const double r2 = r * r;
  const double r4 = r2 * r2;
  const double area = r2 * (alpha - s * c);
  const double sxCentre = 2.0 / 3.0 * r2 * r * s * s * s;
  const double jxxCentre = r4 / 8.0 * (2.0 * alpha + 2.0 * s * c) - r4 * s * c * c * c / 2.0;
  const double jyyCentre = r4 / 8.0 * (2.0 * alpha - 2.0 * s * c) - r4 * s * s * s * c / 6.0;
  const double d = r * c;
  return {area, sxCentre - d * area, jxxCentre - 2.0 * d * sxCentre + d * d * area, jyyCentre};
}

}  // namespace

AreaMoments loop_moments(const ProfileLoop& loop, const AcGePoint2d& origin) {
  AreaMoments m;
  const size_t n = loop.size();
  for (size_t i = 0; i < n; ++i) {
    const AcGePoint2d& pa = loop[i].point;
    const AcGePoint2d& pb = loop[(i + 1) % n].point;
    const double x0 = pa.x - origin.x;
    const double y0 = pa.y - origin.y;
    const double x1 = pb.x - origin.x;
    const double y1 = pb.y - origin.y;
    const double cross = x0 * y1 - x1 * y0;
    m.a += cross / 2.0;
    m.sx += (x0 + x1) * cross / 6.0;
    m.sy += (y0 + y1) * cross / 6.0;
    m.jxx += (x0 * x0 + x0 * x1 + x1 * x1) * cross / 12.0;
    m.jyy += (y0 * y0 + y0 * y1 + y1 * y1) * cross / 12.0;
    m.jxy += (x0 * y1 + 2.0 * x0 * y0 + 2.0 * x1 * y1 + x1 * y0) * cross / 24.0;

    const double bulge = loop[i].bulge;
    const AcGeVector2d chord = pb - pa;
    const double c = chord.length();
    if (bulge == 0.0 || !(c > 0.0)) continue;
    const double alpha = 2.0 * std::atan(std::fabs(bulge));
    const SegmentMoments seg = segment_moments(0.5 * c, alpha);
    // A counter-clockwise arc bulges to the right of its chord and adds its
    // segment; a clockwise one bulges left and takes it away.
    const double sign = bulge > 0.0 ? 1.0 : -1.0;
    const AcGeVector2d t = chord / c;
    const AcGeVector2d nrm = t.perpVector() * -sign;
    const AcGeVector2d mid(0.5 * (x0 + x1), 0.5 * (y0 + y1));
    AreaMoments local;
    local.a = seg.a;
    local.sx = seg.sx;
    local.jxx = seg.jxx;
    local.jyy = seg.jyy;
    AreaMoments placed = local.mapped(nrm.x, t.x, nrm.y, t.y, mid);
    placed.a *= sign;
    placed.sx *= sign;
    placed.sy *= sign;
    placed.jxx *= sign;
    placed.jyy *= sign;
    placed.jxy *= sign;
    m += placed;
  }
  return m;
}

double loop_perimeter(const ProfileLoop& loop) {
  double total = 0.0;
  const size_t n = loop.size();
  for (size_t i = 0; i < n; ++i) {
    const double c = loop[i].point.distanceTo(loop[(i + 1) % n].point);
    const double bulge = loop[i].bulge;
    if (bulge == 0.0) {
      total += c;
      continue;
    }
    // r |sweep| with r = (c / 2) / sin(alpha), sweep = 2 alpha.
    const double alpha = 2.0 * std::atan(std::fabs(bulge));
    total += c * alpha / std::sin(alpha);
  }
  return total;
}

void extend_by_loop(const ProfileLoop& loop, double z, const AcGeMatrix3d& placement, AcGePoint3d& lo,
                    AcGePoint3d& hi, bool& empty) {
  auto include = [&](const AcGePoint3d& p) {
    if (empty) {
      lo = p;
      hi = p;
      empty = false;
      return;
    }
    for (unsigned k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], p[k]);
      hi[k] = std::max(hi[k], p[k]);
    }
  };
  const size_t n = loop.size();
  for (size_t i = 0; i < n; ++i) {
    const AcGePoint2d& a = loop[i].point;
    const AcGePoint2d& b = loop[(i + 1) % n].point;
    include(placement * AcGePoint3d(a.x, a.y, z));
    const double bulge = loop[i].bulge;
    if (bulge == 0.0) continue;
    // The arc as a counter-clockwise circle piece from whichever end it
    // starts at when run that way.
    const AcGeVector2d chord = b - a;
    const double c = chord.length();
    if (!(c > 0.0)) continue;
    const AcGeVector2d left = chord.perpVector() / c;
    const AcGePoint2d center = a + chord * 0.5 + left * (c * (1.0 - bulge * bulge) / (4.0 * bulge));
    const AcGePoint2d from = bulge > 0.0 ? a : b;
    const AcGeVector2d ref = from - center;
    AcGeCircArc3d arc(AcGePoint3d(center.x, center.y, z), AcGeVector3d::kZAxis, AcGeVector3d(ref.x, ref.y, 0.0),
                      ref.length(), 0.0, 4.0 * std::atan(std::fabs(bulge)));
    arc.transformBy(placement);
    AcGePoint3d arcLo;
    AcGePoint3d arcHi;
    arc.orthoBoundBlock().getMinMaxPoints(arcLo, arcHi);
    include(arcLo);
    include(arcHi);
  }
}

}  // namespace standin::modeler::internal
