// What this player is about to build or merge, told to the host for the teammates; the teammates' intents as
// ghosts on this machine (a tower in hand where they point, or the row they drag), and everyone's savings spots.

#include "Players/BwPlayerController.h"

#include "BwLog.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "Hash/Crc.h"
#include "Hash/TypeHash.h"
#include "Math/MathUtility.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Players/BwRows.h"
#include "Players/BwSavingList.h"
#include "Profile/BwInterfaceSettings.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Theme/BwThemedNames.h"
#include "WorldActors/BwBuildGhost.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>
#include <cmath>

namespace BwPlayerControllerIntentsPrivate
{
// Both intervals are in seconds of real time: at most five intents a second go to the host, and
// the saving markers are rebuilt at most four times a second.
constexpr double IntentInterval = 0.2;
constexpr double SavingMarkersInterval = 0.25;
constexpr float GhostEaseSpeed = 12.0f;
constexpr double GroundTraceTop = 50000.0;
constexpr double GroundTraceBottom = -50000.0;

// An index of -1 or past the end gives null, as do missing rules, so callers can pass on an index
// from another player and test just the result.
const UBwTowerDefinition* DefinitionAt(const UBwGameRules* Rules, const int32 Index)
{
    return Rules && Index >= 0 && Index < static_cast<int32>(Rules->Towers.size()) ? Rules->Towers[Index].Get()
                                                                                   : nullptr;
}

bool MovedFar(const FVector& A, const FVector& B, const double Limit)
{
    // Each axis is compared on its own, so the limit describes a box around B and not a distance.
    return std::abs(A.X - B.X) > Limit || std::abs(A.Y - B.Y) > Limit || std::abs(A.Z - B.Z) > Limit;
}

uint32 HashRounded(const FVector& Point, uint32 Hash)
{
    for (const double Coordinate : {Point.X, Point.Y, Point.Z})
    {
        Hash = HashCombine(Hash, GetTypeHash(static_cast<int64>(std::llround(Coordinate))));
    }
    return Hash;
}

void DestroyGhost(ABwBuildGhost* const Ghost)
{
    if (Ghost)
    {
        Ghost->Destroy();
    }
}
} // namespace BwPlayerControllerIntentsPrivate

// Fills in at most one of three cases: a tower at the pointer, a dragged row, or a merge. If none
// applies, the intent keeps its defaults, which tells the others that there is nothing to show.
FBwPlayerIntent ABwPlayerController::MakeIntent() const
{
    FBwPlayerIntent Intent;
    // A combo in hand does not count as a tower in hand here, so its parts are not announced.
    const bool bInHand = BuildTowerIndex != -1 && BuildComboParts.empty();
    const bool bRow = bInHand && bDraggingRow && !RowPlan.Spots.empty();
    const auto InHand = [this, &Intent]
    {
        Intent.BuildTowerIndex = BuildTowerIndex;
        Intent.BuildLevel = BuildLevel;
        // The branch is named only if the spec in hand has really chosen one; otherwise -1 goes
        // out whatever BuildBranch holds.
        Intent.BuildBranch = GetSpecInHand().ChosenBranch == -1 ? -1 : BuildBranch;
    };
    if (bInHand && bCursorOnMap && PointerSpot && !bDraggingRow)
    {
        InHand();
        Intent.Location = PointerSpot->Location;
        // A spot that can be built on still counts as invalid if the tower would not reach the
        // path from there.
        Intent.bValid = PointerSpot->Result == EBwPlacement::Ok && PointerSpot->bReachesPath;
    }
    else if (bRow)
    {
        InHand();
        Intent.Location = RowPlan.Spots.back().Location;
    }
    else if (MergeSourceTower.IsValid())
    {
        Intent.MergeSource = MergeSourceTower.Get();
        // The partner is null while no tower is hovered, so teammates may get a source alone.
        Intent.MergePartner = HoveredTower.Get();
    }
    if (bRow)
    {
        // bRow guarantees at least one spot, so Count is 1 or more and Count - 1 is a valid index.
        // A longer plan is cut to the first BwMostRowSpots spots, and RowLast is then the last
        // spot kept.
        const int32 Count = std::min<int32>(static_cast<int32>(RowPlan.Spots.size()), BwMostRowSpots);
        Intent.RowCount = static_cast<uint8>(Count);
        Intent.RowFirst = RowPlan.Spots.front().Location;
        Intent.RowLast = RowPlan.Spots[Count - 1].Location;
        TArray<uint8> Looks = BwRowSpotLooks(RowPlan);
        // The looks must cover exactly Count spots, because the receiver checks them against
        // RowCount before drawing a row. Padding with 0 leaves such a spot hidden there.
        Looks.resize(Count, 0);
        Intent.RowLooks = BwPackRowLooks(Looks);
    }
    return Intent;
}

// Sends this player's intent when it has changed, then rebuilds the list of remote ghosts from the
// players' current intents. Ghosts are carried over from the old lists where possible, and
// whatever is left behind is destroyed at the end.
void ABwPlayerController::UpdateIntentAndGhosts(const ABwGameState* const State, const float DeltaSeconds)
{
    using namespace BwPlayerControllerIntentsPrivate;
    UWorld* const World = GetWorld();
    if (!World)
    {
        return;
    }
    const double Now = World->GetRealTimeSeconds();
    if (Now >= NextIntentTime)
    {
        const FBwPlayerIntent Intent = MakeIntent();
        if (!BwIntentsMatch(Intent, LastSentIntent))
        {
            LastSentIntent = Intent;
            ServerSetIntent(Intent);
        }
        // The timer moves on even when nothing was sent, so the intent is built and compared once
        // per interval and not every frame.
        NextIntentTime = Now + IntentInterval;
    }

    const UBwGameRules* const Rules = State ? State->Rules.Get() : nullptr;
    const ABwPlayerState* const Me = BwGetPlayerState(this);
    TArray<FBwRemoteGhost> Kept;
    TArray<TObjectPtr<ABwBuildGhost>> KeptActors;
    // Both sides are lists in place, so the players are read where they are, not copied every frame.
    static const TArray<TObjectPtr<APlayerState>> NoPlayers;
    // Without a game state the loop runs over nothing, both kept lists stay empty and the cleanup
    // below removes every ghost.
    for (const TObjectPtr<APlayerState>& Entry : State ? State->PlayerArray : NoPlayers)
    {
        ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry.Get());
        const FBwPlayerIntent* const Intent = Player && Player != Me ? &Player->Intent : nullptr;
        const UBwTowerDefinition* const Definition = Intent ? DefinitionAt(Rules, Intent->BuildTowerIndex) : nullptr;
        if (!Definition)
        {
            // The old record, if there is one, keeps its player, which marks it for the cleanup
            // below.
            continue;
        }
        const auto Found = std::find_if(RemoteGhosts.begin(), RemoteGhosts.end(),
                                        [Player](const FBwRemoteGhost& Old) { return Old.Player.Get() == Player; });
        FBwRemoteGhost Record;
        ABwBuildGhost* Ghost = nullptr;
        if (Found != RemoteGhosts.end())
        {
            Record = std::move(*Found);
            // RemoteGhosts and RemoteGhostActors run in parallel: the same index belongs to the
            // same player in both.
            Ghost = RemoteGhostActors[Found - RemoteGhosts.begin()].Get();
            // Clearing the player marks the old record as taken over. Otherwise the cleanup would
            // destroy row ghosts that the new record now uses.
            Found->Player.Reset();
        }
        else
        {
            Record.Player = Player;
            // A new ghost starts at its target, so it does not glide in from the origin.
            Record.Location = Intent->Location;
        }
        const FBwTowerSpec Spec = Definition->Spec.AtTier(Intent->BuildLevel, Intent->BuildBranch);
        if (!Ghost)
        {
            Ghost = World->SpawnActor<ABwBuildGhost>();
            UE_LOG(LogBwCore, Log, "Showing %s's ghost: %s at level %d, (%.0f, %.0f).", *Player->GetPlayerName(),
                   *BwGetTowerDisplayName(Spec, this), Intent->BuildLevel, Intent->Location.X, Intent->Location.Y);
        }
        // Each frame covers DeltaSeconds * 12 of the remaining way: a fifth at 60 frames a second,
        // all of it once a frame takes a twelfth of a second or longer.
        Record.Location = FMath::VInterpTo(Record.Location, Intent->Location, DeltaSeconds, GhostEaseSpeed);
        const FLinearColor Colour = BwPlayerColour(Rules->PlayerColors, Player->ColorIndex);
        // The count and the packed looks come from another machine, so they must agree before a
        // row is drawn. If they don't, the player gets the single ghost instead.
        if (Intent->RowCount != 0 && Intent->RowCount <= BwMostRowSpots &&
            BwRowLooksMatchCount(Intent->RowLooks, Intent->RowCount))
        {
            UpdateRemoteRowGhosts(Record, *Intent, Spec, Colour, DeltaSeconds);
            if (Ghost)
            {
                Ghost->SetActorHiddenInGame(true);
            }
        }
        else
        {
            for (const TWeakObjectPtr<ABwBuildGhost>& RowGhost : Record.RowGhosts)
            {
                if (RowGhost.IsValid())
                {
                    RowGhost->SetActorHiddenInGame(true);
                }
            }
            Record.RowGhostsUsed = 0;
            // -1 makes the next row count as first seen. It then starts at its own ends and is
            // drawn even if its hash equals the old one, which matters because its ghosts have
            // just been hidden.
            Record.RowCount = -1;
            if (Ghost)
            {
                Ghost->ShowTowerFor(Spec, Record.Location, Colour, Intent->bValid);
            }
        }
        Kept.push_back(std::move(Record));
        // Pushed even when the spawn failed and Ghost is null, to keep both lists in step. The
        // spawn is tried again next frame.
        KeptActors.push_back(Ghost);
    }
    for (size_t Index = 0; Index < RemoteGhostActors.size(); ++Index)
    {
        ABwBuildGhost* const Old = RemoteGhostActors[Index].Get();
        if (Old && std::find(KeptActors.begin(), KeptActors.end(), Old) == KeptActors.end())
        {
            Old->Destroy();
            UE_LOG(LogBwCore, Log, "A player's ghost is gone.");
        }
        // A record not taken over above still names its player: its row ghosts go with it.
        if (Index < RemoteGhosts.size() && RemoteGhosts[Index].Player.IsValid())
        {
            for (const TWeakObjectPtr<ABwBuildGhost>& RowGhost : RemoteGhosts[Index].RowGhosts)
            {
                DestroyGhost(RowGhost.Get());
            }
        }
    }
    RemoteGhosts = std::move(Kept);
    RemoteGhostActors = std::move(KeptActors);
}

// Eases the two ends of the row and places the spots between them. The costly parts are skipped
// when they can be: ground traces run only when the target moves, and ghosts are redrawn only when
// the hash changes.
void ABwPlayerController::UpdateRemoteRowGhosts(FBwRemoteGhost& GhostState, const FBwPlayerIntent& Intent,
                                                const FBwTowerSpec& Spec, const FLinearColor& Colour,
                                                const float DeltaSeconds)
{
    using namespace BwPlayerControllerIntentsPrivate;
    UWorld* const World = GetWorld();
    const int32 Count = Intent.RowCount;
    const FVector First = Intent.RowFirst;
    const FVector Last = Intent.RowLast;
    const bool bFirstSeen = GhostState.RowCount < 0;
    if (bFirstSeen)
    {
        GhostState.SmoothFirst = First;
        GhostState.SmoothLast = Last;
    }
    else
    {
        GhostState.SmoothFirst = FMath::VInterpTo(GhostState.SmoothFirst, First, DeltaSeconds, GhostEaseSpeed);
        GhostState.SmoothLast = FMath::VInterpTo(GhostState.SmoothLast, Last, DeltaSeconds, GhostEaseSpeed);
    }
    // The new ends are compared with those of the last trace, not of the last frame, so many tiny
    // moves still add up to a new trace.
    if (bFirstSeen || Count != GhostState.RowCount || MovedFar(First, GhostState.TargetFirst, 0.5) ||
        MovedFar(Last, GhostState.TargetLast, 0.5))
    {
        GhostState.SpotHeights.clear();
        for (int32 Index = 0; Index < Count; ++Index)
        {
            const FVector Spot = BwRowPoint(First, Last, Count, Index);
            FHitResult Hit;
            const bool bHit =
                World && World->LineTraceSingleByChannel(Hit, FVector(Spot.X, Spot.Y, GroundTraceTop),
                                                         FVector(Spot.X, Spot.Y, GroundTraceBottom), ECC_Visibility);
            // Where the trace hits nothing, the height interpolated along the row is used.
            GhostState.SpotHeights.push_back(bHit ? Hit.ImpactPoint.Z : Spot.Z);
        }
        GhostState.TargetFirst = First;
        GhostState.TargetLast = Last;
    }
    GhostState.RowCount = Count;

    // The eased ends go in rounded, so redrawing stops once the row has settled to the nearest
    // unit.
    uint32 Hash = HashRounded(GhostState.SmoothLast, HashRounded(GhostState.SmoothFirst, 0));
    // Index and count share one number: tower 3 in a row of 5 gives 3 + 4096 * 5 = 20483.
    // Different pairs stay apart while the index is below 4096.
    Hash = HashCombine(Hash, GetTypeHash(Intent.BuildTowerIndex + 4096 * Count));
    Hash = HashCombine(Hash, FCrc::MemCrc32(Intent.RowLooks.data(), static_cast<int64>(Intent.RowLooks.size())));
    for (const float Channel : {Colour.R, Colour.G, Colour.B, Colour.A})
    {
        Hash = HashCombine(Hash, GetTypeHash(std::max(Channel, 0.0f)));
    }
    if (!bFirstSeen && Hash == GhostState.RowHash)
    {
        return;
    }
    GhostState.RowHash = Hash;
    // The pool only grows; ghosts beyond Count are hidden below and reused by a longer row. A
    // failed spawn still adds an entry, so the loop ends, and the null is skipped later.
    while (World && static_cast<int32>(GhostState.RowGhosts.size()) < Count)
    {
        GhostState.RowGhosts.push_back(World->SpawnActor<ABwBuildGhost>());
    }
    GhostState.RowGhostsUsed = Count;
    for (int32 Index = 0; Index < static_cast<int32>(GhostState.RowGhosts.size()); ++Index)
    {
        ABwBuildGhost* const RowGhost = GhostState.RowGhosts[Index].Get();
        if (!RowGhost)
        {
            continue;
        }
        const uint8 Look = BwGetTwoBitCell(Intent.RowLooks, Count, Index);
        if (Index >= Count || Look == 0)
        {
            RowGhost->SetActorHiddenInGame(true);
            continue;
        }
        FVector Spot = BwRowPoint(GhostState.SmoothFirst, GhostState.SmoothLast, Count, Index);
        // The height belongs to the target spot while X and Y are still easing, so no trace is
        // needed while the row glides.
        Spot.Z = GhostState.SpotHeights[Index];
        RowGhost->ShowTowerFor(Spec, Spot, Colour, Look == 2);
    }
}

// Rebuilds the markers from all players' saving queues, this player's own included, and reuses the
// ghosts of entries that are still queued.
void ABwPlayerController::UpdateSavingMarkers()
{
    using namespace BwPlayerControllerIntentsPrivate;
    UWorld* const World = GetWorld();
    if (!World || World->GetRealTimeSeconds() < NextSavingMarkersTime)
    {
        return;
    }
    NextSavingMarkersTime = World->GetRealTimeSeconds() + SavingMarkersInterval;
    const ABwGameState* const State = BwGetGameState(World);
    const UBwGameRules* const Rules = State ? State->Rules.Get() : nullptr;
    TArray<FBwSavingMarker> Kept;
    // With the match won or lost, or without rules, Kept stays empty and all markers are removed
    // below.
    if (Rules && State->Phase != EBwMatchPhase::Won && State->Phase != EBwMatchPhase::Lost)
    {
        for (const TObjectPtr<APlayerState>& Entry : State->PlayerArray)
        {
            ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry.Get());
            if (!Player)
            {
                continue;
            }
            for (const FBwSavingFor& Saving : Player->GetSavingQueue())
            {
                // Only towers yet to be built get a marker; saving for a level-up is passed over.
                if (Saving.bLevelUp || !DefinitionAt(Rules, Saving.TowerIndex))
                {
                    continue;
                }
                const auto Found = std::find_if(SavingMarkers.begin(), SavingMarkers.end(),
                                                [Player, &Saving](const FBwSavingMarker& Marker)
                                                { return Marker.Player.Get() == Player && Marker.Id == Saving.Id; });
                FBwSavingMarker Marker;
                if (Found != SavingMarkers.end())
                {
                    Marker = *Found;
                    // The ghost now belongs to the copy. If the old marker still held it, the last
                    // loop would destroy a ghost that is in use.
                    Found->Ghost.Reset();
                }
                Marker.Player = Player;
                Marker.Id = Saving.Id;
                if (!Marker.Ghost.IsValid())
                {
                    Marker.Ghost = World->SpawnActor<ABwBuildGhost>();
                    // A ghost that was destroyed elsewhere is replaced here, and the new one has
                    // to be drawn again.
                    Marker.bShown = false;
                }
                // A marker is drawn once per ghost and then left alone. If the spawn failed,
                // bShown stays false and the next pass tries again.
                if (!Marker.bShown && Marker.Ghost.IsValid())
                {
                    Marker.Ghost->ShowTowerPreview(BwGetSavingForSpec(Saving, Rules, this), Saving.Location,
                                                   BwPlayerColour(Rules->PlayerColors, Player->ColorIndex));
                    Marker.bShown = true;
                }
                Kept.push_back(Marker);
            }
        }
    }
    // The markers not taken over above still hold their ghosts.
    for (const FBwSavingMarker& Old : SavingMarkers)
    {
        DestroyGhost(Old.Ghost.Get());
    }
    SavingMarkers = std::move(Kept);
}
