/*
 * Does the arithmetic of placements on 3x4 matrices whose missing last row is taken as 0 0 0 1.
 * Frame builds a rotation from directions, Compose and Inverse combine motions, and ToPlacement
 * splits one into rotation and translation. Element (r, c) lies at 4 * r + c throughout. Frame and
 * Inverse rely on their input and do not normalise it: z must have unit length, and the matrix
 * must be rigid.
 */
#include "StepMotion.h"

#include <cmath>
#include <cstddef>

namespace {

double Length(const StepMotion::Vector& v) {
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

}  // namespace

StepMotion::Matrix StepMotion::Compose(const Matrix& outer, const Matrix& inner) {
  Matrix m{};
  for (std::size_t r = 0; r < 3; ++r)
    for (std::size_t c = 0; c < 4; ++c) {
      // Only the last column takes outer's translation, because the missing row of inner ends in 1
      // there and is 0 elsewhere.
      double v = c == 3 ? outer[4 * r + 3] : 0.0;
      for (std::size_t k = 0; k < 3; ++k) v += outer[4 * r + k] * inner[4 * k + c];
      m[4 * r + c] = v;
    }
  return m;
}

StepMotion::Matrix StepMotion::Inverse(const Matrix& m) {
  Matrix inverse{};
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < 3; ++c) inverse[4 * r + c] = m[4 * c + r];
    double t = 0;
    // The translation becomes minus the transposed rotation times the old one; with no rotation,
    // (1, 2, 3) gives (-1, -2, -3).
    for (std::size_t k = 0; k < 3; ++k) t -= m[4 * k + r] * m[4 * k + 3];
    inverse[4 * r + 3] = t;
  }
  return inverse;
}

bool StepMotion::Same(const Matrix& a, const Matrix& b) {
  // The tolerance is absolute near zero and grows with the number: about 1e-6 at 1000.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i] - b[i]) > 1e-9 * (1.0 + std::fabs(a[i]))) return false;
  return true;
}

PSPlacement StepMotion::ToPlacement(const Matrix& m) {
  PSPlacement placement;
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < 3; ++c) placement.rotation[3 * r + c] = m[4 * r + c];
    placement.translation[r] = m[4 * r + 3];
  }
  return placement;
}

StepMotion::Vector StepMotion::Cross(const Vector& a, const Vector& b) {
  return {{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}};
}

bool StepMotion::Normalize(Vector& v) {
  // Scaled by its largest component first, so that neither the squares of huge components
  // overflow nor those of tiny ones vanish: a direction is a direction at any scale.
  double largest = 0;
  for (double c : v) largest = std::fmax(largest, std::fabs(c));
  if (!(largest > 0) || !std::isfinite(largest)) return false;
  // (3e200, 4e200, 0) becomes (0.75, 1, 0), whose length 1.25 gives (0.6, 0.8, 0); squaring the
  // original would have overflowed.
  for (double& c : v) c /= largest;
  const double length = Length(v);
  for (double& c : v) c /= length;
  return true;
}

bool StepMotion::Finite(const Matrix& m) {
  for (double v : m)
    if (!std::isfinite(v)) return false;
  return true;
}

StepMotion::Matrix StepMotion::Frame(const Vector& z, bool hasX, Vector x) {
  Vector y{};
  if (hasX) {
    y = Cross(z, x);
    const double length = Length(y);
    hasX = length > 1e-12;
    if (hasX)
      for (double& v : y) v /= length;
  }
  if (!hasX) {
    const double a = z[0], b = z[1], c = z[2];
    const double aa = std::fabs(a), ba = std::fabs(b), ca = std::fabs(c);
    // The smallest component of z is left out and the other two are swapped with one sign changed,
    // so x is at right angles to z and never zero. For z = (0, 0, 1) this gives x = (1, 0, 0).
    if (ba <= aa && ba <= ca)
      x = aa > ca ? Vector{{-c, 0, a}} : Vector{{c, 0, -a}};
    else if (aa <= ba && aa <= ca)
      x = ba > ca ? Vector{{0, -c, b}} : Vector{{0, c, -b}};
    else
      x = aa > ba ? Vector{{-b, a, 0}} : Vector{{b, -a, 0}};
    const double length = Length(x);
    for (double& v : x) v /= length;
    y = Cross(z, x);
  }
  // y and z are unit vectors at right angles, so this x needs no scaling.
  x = Cross(y, z);
  Matrix m{};
  for (std::size_t r = 0; r < 3; ++r) {
    m[4 * r + 0] = x[r];
    m[4 * r + 1] = y[r];
    m[4 * r + 2] = z[r];
  }
  return m;
}
