/*
 * Models a rigid placement as nine rotation values, stored row by row, followed by a translation.
 * Apply moves a point in place, and the product composes two placements by running Apply on the
 * right operand's translation. The default is the identity, which FromTranslation builds on.
 */
#include "KORMathTransformation.h"

#include <cmath>

KORMathTransformation::KORMathTransformation()
    : _rotation{1, 0, 0, 0, 1, 0, 0, 0, 1}, _translation{0, 0, 0} {}

KORMathTransformation::KORMathTransformation(const double rotation[9],
                                             const double translation[3]) {
  for (int i = 0; i < 9; ++i) _rotation[i] = rotation[i];
  for (int i = 0; i < 3; ++i) _translation[i] = translation[i];
}

KORMathTransformation KORMathTransformation::FromTranslation(double x, double y, double z) {
  KORMathTransformation t;
  t._translation[0] = x;
  t._translation[1] = y;
  t._translation[2] = z;
  return t;
}

double KORMathTransformation::Rotation(int row, int column) const {
  // Row-major lookup: row 1, column 2 reads element 5. Both indices must be 0 to 2.
  return _rotation[row * 3 + column];
}

double KORMathTransformation::Translation(int index) const { return _translation[index]; }

KORMathTransformation KORMathTransformation::operator*(const KORMathTransformation& first) const {
  // (this * first)(p) = R (R' p + t') + t = (R R') p + (R t' + t)
  KORMathTransformation result;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += _rotation[r * 3 + k] * first._rotation[k * 3 + c];
      result._rotation[r * 3 + c] = sum;
    }
  }
  // R t' + t is what Apply does to a point, so the first translation is treated as one. With
  // translations (0, 5, 0) first and (10, 0, 0) after, and no rotation, the result is (10, 5, 0).
  for (int i = 0; i < 3; ++i) result._translation[i] = first._translation[i];
  Apply(result._translation);
  return result;
}

void KORMathTransformation::Apply(double point[3]) const {
  // Each row needs all three original coordinates, so point is overwritten only after the last row
  // is computed.
  double out[3];
  for (int r = 0; r < 3; ++r)
    out[r] = _rotation[r * 3] * point[0] + _rotation[r * 3 + 1] * point[1] +
             _rotation[r * 3 + 2] * point[2] + _translation[r];
  for (int i = 0; i < 3; ++i) point[i] = out[i];
}

bool KORMathTransformation::IsEqual(const KORMathTransformation& other, double tolerance) const {
  // The negated <= makes a NaN difference count as unequal; a difference of exactly tolerance
  // still counts as equal.
  for (int i = 0; i < 9; ++i)
    if (!(std::fabs(_rotation[i] - other._rotation[i]) <= tolerance)) return false;
  for (int i = 0; i < 3; ++i)
    if (!(std::fabs(_translation[i] - other._translation[i]) <= tolerance)) return false;
  return true;
}
