/*
 * Builds, compares, multiplies, applies and inverts 4x4 matrices under the row-vector convention.
 * Point and direction transforms share one row-times-matrix product and differ in the W they feed
 * it, which decides whether the translation in row 3 is added. Products, transposes and inverses
 * are worked out in locals before they are handed over, so the destination may be one of the
 * operands.
 */
#include "Math/Matrix.h"

#include "Math/Transform.h"

#include <cmath>

FMatrix::FMatrix(const FVector4& Row0, const FVector4& Row1, const FVector4& Row2, const FVector4& Row3)
{
    const FVector4* const Rows[4] = {&Row0, &Row1, &Row2, &Row3};
    for (int32 Row = 0; Row < 4; ++Row)
    {
        M[Row][0] = Rows[Row]->X;
        M[Row][1] = Rows[Row]->Y;
        M[Row][2] = Rows[Row]->Z;
        M[Row][3] = Rows[Row]->W;
    }
}

FMatrix::FMatrix(const FTransform& Transform)
{
    const FVector Scale = Transform.GetScale3D();
    // Each row is a unit axis rotated and then stretched by its own scale factor, which equals
    // scaling the point before rotating it. With scale (2, 1, 1) and a yaw of 90 degrees, row 0 is
    // (0, 2, 0, 0), so the point (1, 0, 0) lands at (0, 2, 0) plus the translation.
    const FVector X = Transform.GetRotation().RotateVector(FVector::XAxisVector) * Scale.X;
    const FVector Y = Transform.GetRotation().RotateVector(FVector::YAxisVector) * Scale.Y;
    const FVector Z = Transform.GetRotation().RotateVector(FVector::ZAxisVector) * Scale.Z;
    const FVector& T = Transform.GetTranslation();
    *this = FMatrix(FVector4(X, 0.0), FVector4(Y, 0.0), FVector4(Z, 0.0), FVector4(T, 1.0));
}

FMatrix FMatrix::operator*(const FMatrix& Other) const
{
    FMatrix Result;
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Column = 0; Column < 4; ++Column)
        {
            double Sum = 0.0;
            for (int32 Inner = 0; Inner < 4; ++Inner)
            {
                // Row by column in this order makes the left matrix act first: a translation by
                // (1, 0, 0) times a uniform scale of 2 gives M[3][0] = 1 * 2 = 2, so the offset is
                // scaled too.
                Sum += M[Row][Inner] * Other.M[Inner][Column];
            }
            Result.M[Row][Column] = Sum;
        }
    }
    return Result;
}

bool FMatrix::Equals(const FMatrix& Other, const double Tolerance) const
{
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Column = 0; Column < 4; ++Column)
        {
            if (std::fabs(M[Row][Column] - Other.M[Row][Column]) > Tolerance)
            {
                return false;
            }
        }
    }
    return true;
}

FVector4 FMatrix::TransformFVector4(const FVector4& V) const
{
    const double In[4] = {V.X, V.Y, V.Z, V.W};
    double Out[4] = {0.0, 0.0, 0.0, 0.0};
    for (int32 Column = 0; Column < 4; ++Column)
    {
        for (int32 Row = 0; Row < 4; ++Row)
        {
            Out[Column] += In[Row] * M[Row][Column];
        }
    }
    return FVector4(Out[0], Out[1], Out[2], Out[3]);
}

FVector FMatrix::TransformPosition(const FVector& V) const
{
    return TransformFVector4(FVector4(V, 1.0)).ToVector();
}

FVector FMatrix::TransformVector(const FVector& V) const
{
    return TransformFVector4(FVector4(V, 0.0)).ToVector();
}

FMatrix FMatrix::GetTransposed() const
{
    FMatrix Result;
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Column = 0; Column < 4; ++Column)
        {
            Result.M[Row][Column] = M[Column][Row];
        }
    }
    return Result;
}

bool FMatrix::TryInverse(FMatrix& OutInverse) const
{
    // Gauss-Jordan elimination with partial pivoting on a copy beside the identity.
    double A[4][8];
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Column = 0; Column < 4; ++Column)
        {
            A[Row][Column] = M[Row][Column];
            A[Row][Column + 4] = Row == Column ? 1.0 : 0.0;
        }
    }
    for (int32 Column = 0; Column < 4; ++Column)
    {
        // The largest magnitude on or below the diagonal becomes the pivot, which limits rounding
        // error and steps past a zero on the diagonal. For a first column of 0, 2, -5, 1 the pivot
        // is row 2.
        int32 Pivot = Column;
        for (int32 Row = Column + 1; Row < 4; ++Row)
        {
            if (std::fabs(A[Row][Column]) > std::fabs(A[Pivot][Column]))
            {
                Pivot = Row;
            }
        }
        // Must come before the division below. No usable pivot means the remaining rows cannot
        // supply this column, and OutInverse has not been written yet.
        if (std::fabs(A[Pivot][Column]) <= 1e-300)
        {
            return false;
        }
        if (Pivot != Column)
        {
            // Both halves of the row move together, so the right half keeps recording every row
            // operation.
            for (int32 Index = 0; Index < 8; ++Index)
            {
                std::swap(A[Pivot][Index], A[Column][Index]);
            }
        }
        const double Scale = 1.0 / A[Column][Column];
        for (int32 Index = 0; Index < 8; ++Index)
        {
            A[Column][Index] *= Scale;
        }
        for (int32 Row = 0; Row < 4; ++Row)
        {
            if (Row == Column || A[Row][Column] == 0.0)
            {
                continue;
            }
            // Held in a local because the loop overwrites A[Row][Column] with 0 on its way through
            // the row.
            const double Factor = A[Row][Column];
            for (int32 Index = 0; Index < 8; ++Index)
            {
                A[Row][Index] -= Factor * A[Column][Index];
            }
        }
    }
    // The left half is now the identity, which leaves the inverse in columns 4 to 7.
    for (int32 Row = 0; Row < 4; ++Row)
    {
        for (int32 Column = 0; Column < 4; ++Column)
        {
            OutInverse.M[Row][Column] = A[Row][Column + 4];
        }
    }
    return true;
}
