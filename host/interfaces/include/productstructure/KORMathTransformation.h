// KORMathTransformation: a rigid placement, a 3x3 rotation followed by a translation.
// A value: copies are independent. Applied to a point p it gives R p + t; the
// composition a * b applies b first, then a.
#pragma once

#include "KORHostExport.h"

class KOR_HOST_API KORMathTransformation {
 public:
  // The identity.
  KORMathTransformation();
  // Rotation given row by row, then the translation.
  KORMathTransformation(const double rotation[9], const double translation[3]);

  static KORMathTransformation Identity() { return KORMathTransformation(); }
  static KORMathTransformation FromTranslation(double x, double y, double z);

  // Row-major element (row, column) of the rotation, each in 0..2.
  double Rotation(int row, int column) const;
  // Component 0..2 of the translation.
  double Translation(int index) const;

  KORMathTransformation operator*(const KORMathTransformation& first) const;
  // The point transformed, in place (three coordinates).
  void Apply(double point[3]) const;

  // Every element within tolerance of other's.
  bool IsEqual(const KORMathTransformation& other, double tolerance = 1e-9) const;
  bool IsIdentity(double tolerance = 1e-9) const { return IsEqual(Identity(), tolerance); }

 private:
  double _rotation[9];
  double _translation[3];
};
