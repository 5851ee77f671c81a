#include "Math/MathUtility.h"

#include "Math/Vector2D.h"

namespace BwPerlinNoisePrivate
{
// Ken Perlin's reference permutation of 0..255.
constexpr uint8 Permutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

int32 Hash(const int32 Index)
{
    return Permutation[Index & 255];
}

// The gradient of a lattice corner: one of the four axis directions or the four diagonals. The diagonals
// are not normalised, which keeps the sum within [-1, 1] without a scale factor.
float Gradient(const int32 CornerHash, const float X, const float Y)
{
    switch (CornerHash & 7)
    {
    case 0:
        return X;
    case 1:
        return X + Y;
    case 2:
        return Y;
    case 3:
        return -X + Y;
    case 4:
        return -X;
    case 5:
        return -X - Y;
    case 6:
        return -Y;
    default:
        return X - Y;
    }
}

// Doubles past the float range would make the narrowing undefined; NaN passes through.
float ToFloatClamped(const double Value)
{
    constexpr double Largest = std::numeric_limits<float>::max();
    return static_cast<float>(Value > Largest ? Largest : (Value < -Largest ? -Largest : Value));
}

// 6t^5 - 15t^4 + 10t^3: flat at both ends in slope and curvature, so the noise has no creases.
float Fade(const float T)
{
    return T * T * T * (T * (T * 6.f - 15.f) + 10.f);
}
} // namespace BwPerlinNoisePrivate

float FMath::PerlinNoise2D(const FVector2D& Location)
{
    using namespace BwPerlinNoisePrivate;
    const float LocationX = ToFloatClamped(Location.X);
    const float LocationY = ToFloatClamped(Location.Y);
    const float FloorX = std::floor(LocationX);
    const float FloorY = std::floor(LocationY);
    // The lattice repeats every 256 cells.
    const int32 CellX = TruncToInt32(FloorX) & 255;
    const int32 CellY = TruncToInt32(FloorY) & 255;
    const float X = LocationX - FloorX;
    const float Y = LocationY - FloorY;

    const int32 A = Hash(CellX) + CellY;
    const int32 B = Hash(CellX + 1) + CellY;
    const float U = Fade(X);
    const float V = Fade(Y);
    const float Bottom = Lerp(Gradient(Hash(A), X, Y), Gradient(Hash(B), X - 1.f, Y), U);
    const float Top = Lerp(Gradient(Hash(A + 1), X, Y - 1.f), Gradient(Hash(B + 1), X - 1.f, Y - 1.f), U);
    return Lerp(Bottom, Top, V);
}
