// StepMotion: the rigid motions by which a STEP file places its components, as 3x4
// matrices stored row by row: the rotation, then the translation in the last column, so
// that a point p of a component lies at R p + t in its assembly. Plain arithmetic on
// values, apart from any reading of the file; stateless.
#pragma once

#include <array>

#include "ProductStructure.h"

class StepMotion {
 public:
  using Matrix = std::array<double, 12>;
  using Vector = std::array<double, 3>;

  static constexpr Matrix kIdentity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}};

  // outer after inner: the motion of a component's component seen from the assembly.
  static Matrix Compose(const Matrix& outer, const Matrix& inner);
  // The inverse of a rigid motion (its rotation transposed).
  static Matrix Inverse(const Matrix& m);
  // Whether two motions are the same, to within the rounding of the file's numbers.
  static bool Same(const Matrix& a, const Matrix& b);
  static PSPlacement ToPlacement(const Matrix& m);

  static Vector Cross(const Vector& a, const Vector& b);
  // Scales v to unit length, whatever the size of its components; false (v then
  // undefined) when it has no direction: all zero, or not finite.
  static bool Normalize(Vector& v);
  // Whether every number of m is finite.
  static bool Finite(const Matrix& m);
  // The rotation of the right-handed orthonormal frame of axis z (a unit vector) and
  // reference direction x, as a file states them: x made orthogonal to z. Without x, or
  // with an x along z, the x axis follows from z by the rule of Open CASCADE's gp_Ax2, so
  // that the structure read agrees with the translated geometry. The translation is zero.
  static Matrix Frame(const Vector& z, bool hasX, Vector x);
};
