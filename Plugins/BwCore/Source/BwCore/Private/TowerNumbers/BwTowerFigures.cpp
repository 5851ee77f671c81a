/*
 * Small pure calculations on towers: the weight of extra targets, eating time, and picking towers
 * on screen. For picking, one function tests a point against a tower's box, another orders the
 * candidates into a stack without repeats, and a third steps through that stack click by click. No
 * state is kept between calls, so the caller holds the stack and the current tower.
 */
#include "TowerNumbers/BwTowerFigures.h"

#include "Math/Vector2D.h"
#include "Rules/BwTowerStats.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>

namespace BwTowerFiguresPrivate
{
// Past this many enemies the share is summed in closed form: the terms change too little to matter.
constexpr int32 SummedTerms = 4096;
} // namespace BwTowerFiguresPrivate

float BwExtraTargetShare(const int32 Count)
{
    using namespace BwTowerFiguresPrivate;
    float Share = 0.0f;
    const int32 Summed = std::min(Count, SummedTerms);
    for (int32 K = 2; K <= Summed; ++K)
    {
        // A Count of 4 gives 0.707 + 0.577 + 0.5, about 1.78.
        Share += 1.0f / std::sqrt(static_cast<float>(K));
    }
    // Each term k stands for the stretch from k - 1/2 to k + 1/2, so the integral starts half a
    // step past the last summed term and counts none twice.
    if (Count > SummedTerms)
    {
        // The rest of the sum as the integral of 1 / sqrt(k): 2 (sqrt(n + 1/2) - sqrt(m + 1/2)).
        const double Rest = 2.0 * (std::sqrt(static_cast<double>(Count) + 0.5) - std::sqrt(SummedTerms + 0.5));
        Share += static_cast<float>(Rest);
    }
    return Share;
}

float BwSecondsToEat(const float Health, const FBwTowerStats& Stats, const float Rate)
{
    const float Chewing = Rate * Stats.EatDamagePerSecond;
    // Tested before health, so a tower that can't chew gets the largest float even against zero
    // health. The negated form also catches NaN.
    if (!(Chewing > 0.0f))
    {
        return std::numeric_limits<float>::max();
    }
    return std::max(Health, 0.0f) / Chewing;
}

bool BwIsSameSpot(const FVector2D& A, const FVector2D& B)
{
    const double DX = A.X - B.X;
    const double DY = A.Y - B.Y;
    // Compares squares, so 36 is 6 units squared and a distance of exactly 6 still counts.
    return DX * DX + DY * DY <= 36.0;
}

bool BwPointInPickBox(const FVector2D& Point, const FVector2D& Min, const FVector2D& Max, const float Margin)
{
    // A box of no size still has a tiny ellipse, so the division stays finite.
    constexpr double SmallestHalf = 1e-8;
    const double CentreX = (Min.X + Max.X) * 0.5;
    const double CentreY = (Min.Y + Max.Y) * 0.5;
    const double HalfX = std::max((Max.X - Min.X) * 0.5 + Margin, SmallestHalf);
    const double HalfY = std::max((Max.Y - Min.Y) * 0.5 + Margin, SmallestHalf);
    const double DX = (Point.X - CentreX) / HalfX;
    const double DY = (Point.Y - CentreY) / HalfY;
    // For a box from (0, 0) to (20, 40) with margin 2, the half-axes are 12 and 22: the corner (0,
    // 0) gives about 1.52 and misses, while (21, 20), just outside the box, gives 0.84 and hits.
    return DX * DX + DY * DY <= 1.0;
}

TArray<int32> BwTowerPickStack(const TArray<FBwPickCandidate>& Candidates, const int32 First)
{
    // Screen figures this close are one figure, so the order never flickers between clicks.
    constexpr double Alike = 1e-8;
    TArray<FBwPickCandidate> Others;
    bool bFirstFound = false;
    for (size_t Index = 0; Index < Candidates.size(); ++Index)
    {
        const FBwPickCandidate& Candidate = Candidates[Index];
        const auto Earlier = Candidates.begin() + static_cast<std::ptrdiff_t>(Index);
        // Looks back over the earlier candidates, so a repeated tower keeps the distance and size
        // of its first entry.
        if (std::any_of(Candidates.begin(), Earlier,
                        [&Candidate](const FBwPickCandidate& Other) { return Other.Tower == Candidate.Tower; }))
        {
            continue;
        }
        // Held out of the sort, since it leads the stack however far or large it is.
        if (Candidate.Tower == First)
        {
            bFirstFound = true;
            continue;
        }
        Others.push_back(Candidate);
    }
    std::stable_sort(Others.begin(), Others.end(),
                     [](const FBwPickCandidate& A, const FBwPickCandidate& B)
                     {
                         if (std::fabs(static_cast<double>(A.Distance) - B.Distance) > Alike)
                         {
                             return A.Distance < B.Distance;
                         }
                         if (std::fabs(static_cast<double>(A.Size) - B.Size) > Alike)
                         {
                             return A.Size < B.Size;
                         }
                         // Repeats are gone by now, so the tower numbers differ and this settles
                         // every remaining tie.
                         return A.Tower < B.Tower;
                     });
    TArray<int32> Stack;
    if (bFirstFound)
    {
        Stack.push_back(First);
    }
    for (const FBwPickCandidate& Candidate : Others)
    {
        Stack.push_back(Candidate.Tower);
    }
    return Stack;
}

int32 BwNextInPickStack(const TArray<int32>& Stack, const int32 Current)
{
    if (Stack.empty())
    {
        return -1;
    }
    // Takes the first match, so it relies on each tower standing once: in {4, 7, 4, 9} the walk
    // would never reach 9.
    const auto Found = std::find(Stack.begin(), Stack.end(), Current);
    if (Found == Stack.end() || std::next(Found) == Stack.end())
    {
        return Stack.front();
    }
    return *std::next(Found);
}
