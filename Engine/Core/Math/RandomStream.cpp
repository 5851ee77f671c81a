#include "Math/RandomStream.h"

#include <algorithm>
#include <bit>

float FRandomStream::GetFraction() const
{
    MutateSeed();
    return std::bit_cast<float>(0x3F800000u | (Seed >> 9)) - 1.0f;
}

int32 FRandomStream::RandHelper(int32 Count) const
{
    if (Count <= 0)
    {
        return 0;
    }
    // The float product rounds up to Count for counts past 2^24; keep the index inside the range.
    const int32 Index = static_cast<int32>(GetFraction() * static_cast<float>(Count));
    return std::min(Index, Count - 1);
}

int32 FRandomStream::RandRange(int32 Min, int32 Max) const
{
    const int64 Range = static_cast<int64>(Max) - static_cast<int64>(Min) + 1;
    if (Range <= 0)
    {
        return Min;
    }
    // Min and Max so far apart that the count passes int32 draw over the widest count an int32 holds.
    const int32 Count = static_cast<int32>(std::min<int64>(Range, 0x7FFFFFFF));
    return static_cast<int32>(static_cast<int64>(Min) + RandHelper(Count));
}

float FRandomStream::FRandRange(float Min, float Max) const
{
    return Min + (Max - Min) * GetFraction();
}
