// Volume moments under similarities, and principal moments and axes.
#include "cad/modeler/internal/inertia.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace standin::modeler::internal {

// Over a prism each volume integral splits into an area integral times the integral of 1, z or z^2
// over the height. A region of area 1 between z = 0 and z = 2 gives v = 2, s[2] = 2 and j[2][2] =
// 8/3. Swapping z0 and z1 flips every sign.
VolumeMoments prism_moments(const AreaMoments& area, double z0, double z1) {
  const double h = z1 - z0;
  const double z1m = 0.5 * (z1 * z1 - z0 * z0);         // integral of z dz
  const double z2m = (z1 * z1 * z1 - z0 * z0 * z0) / 3.0;  // integral of z^2 dz
  VolumeMoments m;
  m.v = area.a * h;
  m.s[0] = area.sx * h;
  m.s[1] = area.sy * h;
  m.s[2] = area.a * z1m;
  m.j[0][0] = area.jxx * h;
  m.j[1][1] = area.jyy * h;
  m.j[2][2] = area.a * z2m;
  m.j[0][1] = m.j[1][0] = area.jxy * h;
  m.j[0][2] = m.j[2][0] = area.sx * z1m;
  m.j[1][2] = m.j[2][1] = area.sy * z1m;
  return m;
}

// Works on a copy of the input, rotating it towards diagonal form while v gathers the same
// rotations, so the columns of v end as the eigenvectors.
void symmetric_eigen(const double input[3][3], double values[3], AcGeVector3d vectors[3]) {
  double a[3][3];
  double v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) a[i][k] = input[i][k];
  for (int sweep = 0; sweep < 60; ++sweep) {
    const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
    const double diag = a[0][0] * a[0][0] + a[1][1] * a[1][1] + a[2][2] * a[2][2];
    // Both sums are of squares, so 1e-32 means off-diagonals about 1e-16 of the diagonal, whatever
    // the matrix's scale.
    if (off <= 1e-32 * diag || off == 0.0) break;
    for (int p = 0; p < 2; ++p) {
      for (int q = p + 1; q < 3; ++q) {
        if (a[p][q] == 0.0) continue;
        // t is the smaller root of t^2 + 2 theta t - 1 = 0, which keeps the rotation within 45
        // degrees and zeroes a[p][q]. With both diagonal entries 2 and a[p][q] = 1, theta is 0 and
        // t is 1, and the diagonal becomes 1 and 3.
        const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
        const double t = (theta >= 0.0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0);
        const double s = t * c;
        for (int k = 0; k < 3; ++k) {
          const double akp = a[k][p];
          const double akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        // The rows must be turned after the columns, from the values just written: together the
        // two passes form J^T A J, which stays symmetric.
        for (int k = 0; k < 3; ++k) {
          const double apk = a[p][k];
          const double aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
        for (int k = 0; k < 3; ++k) {
          const double vkp = v[k][p];
          const double vkq = v[k][q];
          v[k][p] = c * vkp - s * vkq;
          v[k][q] = s * vkp + c * vkq;
        }
      }
    }
  }
  int order[3] = {0, 1, 2};
  // Sorting indices rather than values keeps each eigenvalue paired with its column of v.
  std::sort(order, order + 3, [&](int x, int y) { return a[x][x] < a[y][y]; });
  for (int i = 0; i < 3; ++i) {
    const int c = order[i];
    values[i] = a[c][c];
    vectors[i] = AcGeVector3d(v[0][c], v[1][c], v[2][c]).normal();
  }
  // Sorting may leave the columns left-handed. An eigenvector's sign is free, so rebuilding the
  // third from the first two restores a right-handed set.
  vectors[2] = vectors[0].crossProduct(vectors[1]).normal();
}

void fill_mass_properties(const VolumeMoments& local, const AcGeMatrix3d& toWorld, MassProperties& props) {
  double l[3][3];
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) l[i][k] = toWorld.entry[i][k];
  // The absolute value keeps the volume positive under a reflection.
  const double det = std::fabs(l[0][0] * (l[1][1] * l[2][2] - l[1][2] * l[2][1]) -
                               l[0][1] * (l[1][0] * l[2][2] - l[1][2] * l[2][0]) +
                               l[0][2] * (l[1][0] * l[2][1] - l[1][1] * l[2][0]));
  // Central second moments in local coordinates: J - V c c^T.
  const double cl[3] = {local.s[0] / local.v, local.s[1] / local.v, local.s[2] / local.v};
  double jc[3][3];
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) jc[i][k] = local.j[i][k] - local.v * cl[i] * cl[k];
  // Carried into the world: |det L| L Jc L^T about the moved centroid.
  double lj[3][3];
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) lj[i][k] = l[i][0] * jc[0][k] + l[i][1] * jc[1][k] + l[i][2] * jc[2][k];
  double central[3][3];
  // For a uniform scale k this grows as k^5, three powers from det and two from L on either side:
  // doubling the size multiplies it by 32.
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) central[i][k] = det * (lj[i][0] * l[k][0] + lj[i][1] * l[k][1] + lj[i][2] * l[k][2]);
  const double volume = det * local.v;
  const AcGePoint3d centroid = toWorld * AcGePoint3d(cl[0], cl[1], cl[2]);
  const double c[3] = {centroid.x, centroid.y, centroid.z};
  // About the world origin by the parallel-axis rule.
  double j[3][3];
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) j[i][k] = central[i][k] + volume * c[i] * c[k];

  props.volume = volume;
  props.centroid = centroid;
  // j holds integrals of squared coordinates, so the moment about an axis sums the other two
  // diagonal entries.
  props.momInertia[0] = j[1][1] + j[2][2];
  props.momInertia[1] = j[0][0] + j[2][2];
  props.momInertia[2] = j[0][0] + j[1][1];
  props.prodInertia[0] = j[0][1];
  props.prodInertia[1] = j[1][2];
  props.prodInertia[2] = j[2][0];
  for (int i = 0; i < 3; ++i) props.radiiGyration[i] = std::sqrt(props.momInertia[i] / volume);
  // The inertia tensor about the centroid: trace(Jc) I - Jc.
  const double trace = central[0][0] + central[1][1] + central[2][2];
  // The tensor shares its eigenvectors with central but reverses their order: the smallest moment
  // belongs to the axis of widest spread.
  double tensor[3][3];
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) tensor[i][k] = (i == k ? trace : 0.0) - central[i][k];
  symmetric_eigen(tensor, props.prinMoments, props.prinAxes);
}

void fill_area_properties(const AreaMoments& m, AreaProperties& props) {
  props.area = m.a;
  const double cx = m.sx / m.a;
  const double cy = m.sy / m.a;
  props.centroid.set(cx, cy);
  // The moment about X integrates y^2, hence jyy comes first.
  props.momInertia[0] = m.jyy;
  props.momInertia[1] = m.jxx;
  props.prodInertia = m.jxy;
  props.radiiGyration[0] = std::sqrt(m.jyy / m.a);
  props.radiiGyration[1] = std::sqrt(m.jxx / m.a);
  // The plane tensor about the centroid, [[Iyy_c, -Ixy_c], [-Ixy_c, Ixx_c]]
  // in the usual notation, diagonalised in closed form.
  const double ixx = m.jyy - m.a * cy * cy;  // about the axis parallel to X
  const double iyy = m.jxx - m.a * cx * cx;
  const double ixy = m.jxy - m.a * cx * cy;
  const double mean = 0.5 * (ixx + iyy);
  // A centred rectangle 4 wide and 2 high has ixx = 8/3 and iyy = 32/3, so mean is 20/3, radius is
  // 4, and the angle below is 0, along the long side.
  const double radius = std::hypot(0.5 * (ixx - iyy), ixy);
  props.prinMoments[0] = mean - radius;
  props.prinMoments[1] = mean + radius;
  // The axis of the smaller moment: the direction the area spreads along.
  const double angle = 0.5 * std::atan2(2.0 * ixy, iyy - ixx);
  // When both moments are equal and ixy is 0, atan2(0, 0) yields 0 and the axes fall on the
  // frame's own.
  props.prinAxes[0].set(std::cos(angle), std::sin(angle));
  props.prinAxes[1] = props.prinAxes[0].perpVector();
}

}  // namespace standin::modeler::internal
