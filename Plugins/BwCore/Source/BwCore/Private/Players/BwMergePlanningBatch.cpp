/*
 * Puts a merge request together from pieces that must come in order, with the state kept in the
 * caller's pending batch. Each piece is checked by its numbers, then against what is already held,
 * and its feeders are appended. The last piece hands out the full list and empties the batch; a
 * refusal empties it too.
 */
#include "Players/BwMergePlanningBatch.h"

#include "GameFramework/Actor.h"

#include <algorithm>

namespace BwMergePlanningBatchPrivate
{
// A tower that is neither gone nor being destroyed.
bool IsStanding(const AActor* const Tower)
{
    return Tower && !Tower->IsActorBeingDestroyed();
}

// For 1200 feeders in pieces of 500 the starts are 0, 500 and 1000; the last piece adds up with
// 200 feeders, since 1000 + 200 is 1200, and is refused with 201.
bool PieceAddsUp(const AActor* const Leader, const int32 PieceCount, const int32 Start, const int32 Total,
                 const int32 Limit)
{
    // In 64 bits, so that a start near the int32 limit cannot wrap past the total.
    return IsStanding(Leader) && Total > 0 && Start >= 0 && PieceCount > 0 &&
           int64(Total) >= int64(Start) + int64(PieceCount) && Limit >= Total;
}
} // namespace BwMergePlanningBatchPrivate

void BwResetPendingMergeBatch(FBwPendingMergeBatch& Pending)
{
    Pending.Leader.Reset();
    Pending.Feeders.clear();
}

FString BwPlanMergeBatch(FBwPendingMergeBatch& Pending, AActor* const Leader, const TArray<AActor*>& PieceFeeders,
                         const int32 Start, const int32 Total, const int32 Limit, TArray<AActor*>& OutFeeders,
                         bool& bOutComplete)
{
    using namespace BwMergePlanningBatchPrivate;
    bOutComplete = false;
    OutFeeders.clear();
    const int32 PieceCount = static_cast<int32>(std::min<size_t>(PieceFeeders.size(), INT32_MAX));
    if (!PieceAddsUp(Leader, PieceCount, Start, Total, Limit))
    {
        BwResetPendingMergeBatch(Pending);
        return "That merge request doesn't add up: try again.";
    }
    // A start of 0 drops whatever an earlier, unfinished request left behind.
    if (Start == 0)
    {
        BwResetPendingMergeBatch(Pending);
        Pending.Leader = Leader;
    }
    else if (Pending.Leader.Get() != Leader || static_cast<size_t>(Start) != Pending.Feeders.size())
    {
        BwResetPendingMergeBatch(Pending);
        return "Part of that merge request was lost on the way: try again.";
    }
    for (AActor* const Feeder : PieceFeeders)
    {
        Pending.Feeders.emplace_back(Feeder);
    }
    if (Pending.Feeders.size() < static_cast<size_t>(Total))
    {
        return FString();
    }
    // Towers can go while pieces are arriving, so all are checked again at the end, and one
    // missing tower refuses the whole merge.
    for (const TWeakObjectPtr<AActor>& Feeder : Pending.Feeders)
    {
        if (!IsStanding(Feeder.Get()))
        {
            OutFeeders.clear();
            BwResetPendingMergeBatch(Pending);
            return "A tower is gone.";
        }
        OutFeeders.push_back(Feeder.Get());
    }
    BwResetPendingMergeBatch(Pending);
    bOutComplete = true;
    return FString();
}
