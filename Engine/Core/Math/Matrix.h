#pragma once

#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"

struct FTransform;

// A 4x4 matrix of doubles that acts on row vectors, as the engine's: a point P becomes P * M, so A * B applies A
// first and then B. M[3] holds the translation of an affine matrix.
struct FMatrix
{
    double M[4][4] = {{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}};

    static const FMatrix Identity;

    constexpr FMatrix() = default;
    // The rows, each the image of one axis (and of the origin, last).
    FMatrix(const FVector4& Row0, const FVector4& Row1, const FVector4& Row2, const FVector4& Row3);
    // The matrix of the transform: scale, then rotation, then translation.
    explicit FMatrix(const FTransform& Transform);

    FMatrix operator*(const FMatrix& Other) const;
    bool Equals(const FMatrix& Other, double Tolerance = UE_DOUBLE_KINDA_SMALL_NUMBER) const;

    FVector4 TransformFVector4(const FVector4& V) const;
    // The point (W 1) without the division by W: for affine matrices.
    FVector TransformPosition(const FVector& V) const;
    // The direction (W 0).
    FVector TransformVector(const FVector& V) const;

    FMatrix GetTransposed() const;
    // The inverse; false, leaving the out value alone, for a matrix with no inverse (a determinant within
    // 1e-300 of 0).
    bool TryInverse(FMatrix& OutInverse) const;
};

inline const FMatrix FMatrix::Identity{};
