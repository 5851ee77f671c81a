/*
 * Decides whether two intents look the same to a watcher: indices, flags, towers and looks must be
 * equal, while places need only be close.
 */
#include "Players/BwPlayerIntent.h"

#include <cmath>

namespace BwPlayerIntentPrivate
{
// Places this close are the same place to a watcher.
constexpr double SamePlace = 10.0;

// Each axis is tested alone, so an offset of (10, 10, 10) is near, but (10.5, 0, 0) isn't.
bool IsNear(const FVector& A, const FVector& B)
{
    return std::abs(A.X - B.X) <= SamePlace && std::abs(A.Y - B.Y) <= SamePlace && std::abs(A.Z - B.Z) <= SamePlace;
}
} // namespace BwPlayerIntentPrivate

bool BwIntentsMatch(const FBwPlayerIntent& A, const FBwPlayerIntent& B)
{
    using namespace BwPlayerIntentPrivate;
    return A.BuildTowerIndex == B.BuildTowerIndex && A.BuildLevel == B.BuildLevel && A.BuildBranch == B.BuildBranch &&
           A.bValid == B.bValid && A.MergeSource == B.MergeSource && A.MergePartner == B.MergePartner &&
           A.RowCount == B.RowCount && A.RowLooks == B.RowLooks && IsNear(A.Location, B.Location) &&
           IsNear(A.RowFirst, B.RowFirst) && IsNear(A.RowLast, B.RowLast);
}
