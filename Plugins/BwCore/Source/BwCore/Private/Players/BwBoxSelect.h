#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector2D.h"
#include "Text/String.h"

#include <span>

// What a box dragged over the map does at its release. The numbers are the HUD's box modes.
enum class EBwBoxKind : uint8
{
    // The player's own towers become the selection.
    Select = 0,
    // Every tower in the box, teammates' too (Shift held): the box ends in the tower picker.
    Pick = 1,
    // The player's towers join the merge being set up.
    Merge = 2,
};

// What a box adds, as the HUD's summary counts it.
enum class EBwBoxOutcome : uint8
{
    Nothing = 0,
    OnlyBase = 1,
    AllIn = 2,
    Some = 3,
};

// A tower the box may take: its place in the drag's candidate list, its screen point, and whether it is the
// player's (or nobody's).
struct FBwBoxCandidate
{
    int32 Id = 0;
    double X = 0.0;
    double Y = 0.0;
    bool bMine = false;
};

// The towers of one box.
struct FBwBoxSelection
{
    // Every candidate in the box, once each, nearest the press first.
    TArray<int32> Ids;
    // Those the release adds.
    TArray<int32> NewIds;
    // Merge boxes: the candidates already in the merge, and whether the merge's first tower is inside.
    int32 AlreadyIn = 0;
    bool bHasBase = false;
    EBwBoxOutcome Outcome = EBwBoxOutcome::Nothing;
};

// Whether P lies in the box with corners A and B, given in any order; the edges belong to the box, and a NaN
// coordinate is never inside.
bool BwIsPointInBox(FVector2D A, FVector2D B, FVector2D P);

// The box spanned by Press and Release (edges included) over the candidates: every one for Pick, else the
// player's own; for Merge, BaseId and AlreadyIds are counted, not added.
FBwBoxSelection BwBoxSelect(const TArray<FBwBoxCandidate>& Candidates, FVector2D Press, FVector2D Release,
                            EBwBoxKind Kind, int32 BaseId, std::span<const int32> AlreadyIds);

// The message for a box that adds nothing; empty when it adds something.
FString BwCheckBoxMerge(const FBwBoxSelection& Box, EBwBoxKind Kind);

// What the box says beside the pointer while it is dragged: its towers to pick from, to add to the merge, or in it.
FString BwBoxSelectCountText(const FBwBoxSelection& Box, EBwBoxKind Kind);
