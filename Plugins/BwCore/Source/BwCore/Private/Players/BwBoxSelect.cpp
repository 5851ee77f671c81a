/*
 * Works out which towers a dragged box takes and words the result for the player. BwBoxSelect
 * filters the candidates, orders them by distance from the press, then splits them into new ones,
 * ones already in the merge and the base; the outcome follows from that split. The two text
 * functions read only this result and the box kind, so they need the same kind the selection was
 * made with.
 */
#include "Players/BwBoxSelect.h"

#include <algorithm>

namespace BwBoxSelectPrivate
{
// Written as two comparisons each way, not through min and max: std::min(x, NaN) gives x, which would let a NaN
// corner make a box of its other corner's line.
bool IsBetween(const double Value, const double A, const double B)
{
    return (A <= Value && Value <= B) || (B <= Value && Value <= A);
}
} // namespace BwBoxSelectPrivate

bool BwIsPointInBox(const FVector2D A, const FVector2D B, const FVector2D P)
{
    return BwBoxSelectPrivate::IsBetween(P.X, A.X, B.X) && BwBoxSelectPrivate::IsBetween(P.Y, A.Y, B.Y);
}

FBwBoxSelection BwBoxSelect(const TArray<FBwBoxCandidate>& Candidates, const FVector2D Press, const FVector2D Release,
                            const EBwBoxKind Kind, const int32 BaseId, const std::span<const int32> AlreadyIds)
{
    struct FInBox
    {
        double DistanceSquared = 0.0;
        int32 Id = 0;
    };
    TArray<FInBox> Inside;
    for (const FBwBoxCandidate& Candidate : Candidates)
    {
        const bool bIn = BwIsPointInBox(Press, Release, FVector2D(Candidate.X, Candidate.Y));
        if (bIn && (Kind == EBwBoxKind::Pick || Candidate.bMine))
        {
            const double DX = Candidate.X - Press.X;
            const double DY = Candidate.Y - Press.Y;
            Inside.push_back({DX * DX + DY * DY, Candidate.Id});
        }
    }
    // The id breaks ties, so the result doesn't depend on the candidates' order: offsets of 3,4
    // and 5,0 from the press both give 25, and the lower id goes first. The box test has already
    // dropped NaN coordinates, which would upset the comparison.
    std::stable_sort(Inside.begin(), Inside.end(),
                     [](const FInBox& A, const FInBox& B) {
                         return A.DistanceSquared != B.DistanceSquared ? A.DistanceSquared < B.DistanceSquared
                                                                       : A.Id < B.Id;
                     });
    FBwBoxSelection Box;
    for (const FInBox& Entry : Inside)
    {
        // A repeated id keeps its nearest entry, and is counted once in AlreadyIn too.
        if (std::find(Box.Ids.begin(), Box.Ids.end(), Entry.Id) != Box.Ids.end())
        {
            continue;
        }
        Box.Ids.push_back(Entry.Id);
        if (Kind == EBwBoxKind::Merge)
        {
            // Tested before AlreadyIds, so a base that is also listed there isn't counted in
            // AlreadyIn.
            if (Entry.Id == BaseId)
            {
                Box.bHasBase = true;
                continue;
            }
            if (std::find(AlreadyIds.begin(), AlreadyIds.end(), Entry.Id) != AlreadyIds.end())
            {
                ++Box.AlreadyIn;
                continue;
            }
        }
        Box.NewIds.push_back(Entry.Id);
    }
    if (!Box.NewIds.empty())
    {
        Box.Outcome = EBwBoxOutcome::Some;
    }
    else if (!Box.Ids.empty())
    {
        // Only a merge box can hold towers and add none. With base 4, tower 7 already in and both
        // in the box, AlreadyIn is 1 and the outcome is AllIn; OnlyBase needs the base alone.
        Box.Outcome = Box.AlreadyIn > 0 ? EBwBoxOutcome::AllIn : EBwBoxOutcome::OnlyBase;
    }
    return Box;
}

FString BwCheckBoxMerge(const FBwBoxSelection& Box, const EBwBoxKind Kind)
{
    switch (Box.Outcome)
    {
    case EBwBoxOutcome::Nothing:
        if (Kind == EBwBoxKind::Pick)
        {
            return "No towers in the box.";
        }
        return Kind == EBwBoxKind::Merge ? "No tower of yours in the box to add to the merge."
                                         : "No towers of yours in the box.";
    case EBwBoxOutcome::OnlyBase:
        return "The box holds only the tower the others merge into: drag across the towers to add.";
    case EBwBoxOutcome::AllIn:
        // The count leaves the base out, so a box with the base and one other tower still gets the
        // singular.
        return Box.AlreadyIn == 1
                   ? FString("That tower is already in the merge.")
                   : FString::Printf("All %d towers in the box are already in the merge.", Box.AlreadyIn);
    case EBwBoxOutcome::Some:
        break;
    }
    return FString();
}

FString BwBoxSelectCountText(const FBwBoxSelection& Box, const EBwBoxKind Kind)
{
    const int32 Count = static_cast<int32>(Box.Ids.size());
    if (Kind == EBwBoxKind::Merge)
    {
        // Counts what the release adds, not all in the box: five towers, of which one is the base
        // and two are already in, read "2 to add (2 already in)".
        const int32 Adding = static_cast<int32>(Box.NewIds.size());
        switch (Box.Outcome)
        {
        case EBwBoxOutcome::Some:
            return Box.AlreadyIn >= 1 ? FString::Printf("%d to add (%d already in)", Adding, Box.AlreadyIn)
                                      : FString::Printf("%d to add", Adding);
        case EBwBoxOutcome::Nothing:
            return "none to add";
        case EBwBoxOutcome::OnlyBase:
            return "only the base";
        default:
            return "all already in";
        }
    }
    // Select and Pick share the singular; an empty box falls through to "0 towers".
    if (Count == 1)
    {
        return "1 tower";
    }
    return Kind == EBwBoxKind::Pick ? FString::Printf("%d towers to pick from", Count)
                                    : FString::Printf("%d towers", Count);
}
