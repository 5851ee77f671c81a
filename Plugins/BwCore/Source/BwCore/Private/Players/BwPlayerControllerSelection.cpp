// Towers under the pointer and what a click on one does: the pick among stacked towers, selecting one, a kind or
// a Shift-list, the merge set up from the screen, selling and upgrading the selection, moving a tower, and the
// card's picks.

#include "Players/BwPlayerController.h"

#include "BwLog.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "HAL/PlatformTime.h"
#include "Players/BwActionRefusals.h"
#include "Players/BwGameState.h"
#include "Players/BwMergePlanning.h"
#include "Players/BwMergePlanningBatch.h"
#include "Players/BwPendingMergeView.h"
#include "Players/BwPermissions.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwTowerFigures.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwFoliage.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerQueries.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>
#include <utility>

namespace BwPlayerControllerSelectionPrivate
{
// Clicks this close in time on one tower are a double click.
constexpr double DoubleClickSeconds = 0.35;
// A repeat click within this long steps to the next stacked tower; later it starts again.
constexpr double CycleSeconds = 2.5;
// The ray under the cursor that finds towers reaches this far.
constexpr double PickRayLength = 200000.0;
// Requests carry at most this many towers.
constexpr int32 BatchSlice = 500;
// The pick's box grows by this many pixels; the nearest tower gains up to this much score.
constexpr double PickBoxMargin = 4.0;
constexpr float NearestBonus = 0.12f;

// One tower being weighed for the pick. Index is its place in the candidate array when it was
// added, and the pick stack's results are turned back into towers through it, so that array must
// not be sorted or have entries erased in between.
struct FPickCandidate
{
    ABwTowerBase* Tower = nullptr;
    int32 Index = 0;
    // Distance from the pointer to the box's centre in half box sizes: 0 is the centre, 1 the
    // middle of an edge of the grown box.
    float Score = 0.0f;
    // The box's diagonal in pixels, 0 for a tower without a box.
    float Size = 0.0f;
    double CameraDistance = 0.0;
};

// The tower's screen box from the corners of its colliding components' bounds; false when a corner can't be
// projected or the tower has no extent.
bool ProjectTowerBox(const APlayerController& Controller, const ABwTowerBase& Tower, FVector2D& OutMin,
                     FVector2D& OutMax)
{
    TArray<UPrimitiveComponent*> Parts;
    Tower.GetComponents(Parts);
    bool bAny = false;
    FVector Low;
    FVector High;
    for (const UPrimitiveComponent* const Part : Parts)
    {
        // Components without collision are left out, so they can't widen the area in which the
        // tower is picked.
        if (!Part->IsCollisionEnabled())
        {
            continue;
        }
        const FVector Min = Part->GetBounds().Origin - Part->GetBounds().BoxExtent;
        const FVector Max = Part->GetBounds().Origin + Part->GetBounds().BoxExtent;
        // The first colliding part seeds both corners, and bAny says whether they hold a value
        // yet. Later parts can only widen the box.
        Low = bAny ? FVector(std::min(Low.X, Min.X), std::min(Low.Y, Min.Y), std::min(Low.Z, Min.Z)) : Min;
        High = bAny ? FVector(std::max(High.X, Max.X), std::max(High.Y, Max.Y), std::max(High.Z, Max.Z)) : Max;
        bAny = true;
    }
    const FVector Extent = (High - Low) * 0.5;
    if (!bAny || std::max({Extent.X, Extent.Y, Extent.Z}) <= 1e-4)
    {
        return false;
    }
    for (int32 Corner = 0; Corner < 8; ++Corner)
    {
        // The three bits of Corner choose low or high for each axis: Corner 5, binary 101, takes
        // High.X, Low.Y and High.Z.
        const FVector Point((Corner & 1) ? High.X : Low.X, (Corner & 2) ? High.Y : Low.Y,
                            (Corner & 4) ? High.Z : Low.Z);
        FVector2D Screen;
        if (!Controller.ProjectWorldLocationToScreen(Point, Screen))
        {
            // One corner that can't be projected drops the whole box, since the others alone would
            // give a wrong outline. The outputs may be half filled by then, so callers may read
            // them only after a true result.
            return false;
        }
        // Corner 0 seeds the outputs, so the caller needn't set them beforehand.
        OutMin = Corner == 0 ? Screen : FVector2D(std::min(OutMin.X, Screen.X), std::min(OutMin.Y, Screen.Y));
        OutMax = Corner == 0 ? Screen : FVector2D(std::max(OutMax.X, Screen.X), std::max(OutMax.Y, Screen.Y));
    }
    return true;
}

// Compares live pointers, so a null Tower would match an entry whose tower is gone. Callers check
// for null first.
bool Contains(const TArray<TWeakObjectPtr<ABwTowerBase>>& List, const ABwTowerBase* Tower)
{
    return std::any_of(List.begin(), List.end(),
                       [Tower](const TWeakObjectPtr<ABwTowerBase>& Entry) { return Entry.Get() == Tower; });
}
} // namespace BwPlayerControllerSelectionPrivate

// Gathers candidates in three passes: the hint, the towers on the ray, then registered towers
// whose screen box holds the pointer. The order matters twice: a tower counts only by the first
// pass that accepts it, and of two alike the earlier one leads.
TArray<ABwTowerBase*> ABwPlayerController::TowersUnderCursor(const FVector2D& Mouse, ABwTowerBase* HintTower) const
{
    using namespace BwPlayerControllerSelectionPrivate;
    TArray<FPickCandidate> Candidates;
    FVector CameraLocation = FVector::ZeroVector;
    FRotator CameraRotation;
    GetPlayerViewPoint(CameraLocation, CameraRotation);
    // bNear marks a tower already known to be under the pointer, by the hint or the ray. It is
    // accepted even without a screen box, while other towers need the pointer inside theirs.
    const auto Consider = [&](ABwTowerBase* const Tower, const bool bNear)
    {
        if (!Tower || Tower->IsActorBeingDestroyed() || !Tower->HasSpec() ||
            std::any_of(Candidates.begin(), Candidates.end(),
                        [Tower](const FPickCandidate& Candidate) { return Candidate.Tower == Tower; }))
        {
            return;
        }
        FVector2D Min;
        FVector2D Max;
        const bool bBox = ProjectTowerBox(*this, *Tower, Min, Max);
        const bool bInside = bBox && BwPointInPickBox(Mouse, Min, Max, static_cast<float>(PickBoxMargin));
        if (!bNear && !bInside)
        {
            return;
        }
        // A near tower without a box keeps the score 0, as if the pointer were on its centre.
        float Score = 0.0f;
        if (bBox)
        {
            const FVector2D Centre = (Min + Max) * 0.5;
            // For a box from 100 to 140 pixels wide and the pointer at 132, the centre is 120 and
            // the half width 20 + 4 = 24, so DX is 12 / 24 = 0.5. The floor of 1e-8 guards the
            // division.
            const double DX = (Mouse.X - Centre.X) / std::max((Max.X - Min.X) * 0.5 + PickBoxMargin, 1e-8);
            const double DY = (Mouse.Y - Centre.Y) / std::max((Max.Y - Min.Y) * 0.5 + PickBoxMargin, 1e-8);
            Score = static_cast<float>(std::sqrt(DX * DX + DY * DY));
            if (bNear)
            {
                // A tower the ray really met is held to 0.9 even when the pointer is far from its
                // box's centre. Near a corner of the grown box the plain score would reach about
                // 1.41.
                Score = std::min(Score, 0.9f);
            }
        }
        // The size is read before the push, so it is the place this candidate is about to take.
        Candidates.push_back({Tower, static_cast<int32>(Candidates.size()), Score,
                              bBox ? static_cast<float>((Max - Min).Size()) : 0.0f,
                              (Tower->GetActorLocation() - CameraLocation).Size()});
    };
    // The hint goes first, so it is taken as near even if its box can't be projected.
    Consider(HintTower, true);
    FVector Origin;
    FVector Direction;
    const UWorld* const World = GetWorld();
    if (World &&
        DeprojectScreenPositionToWorld(static_cast<float>(Mouse.X), static_cast<float>(Mouse.Y), Origin, Direction))
    {
        TArray<FHitResult> Hits;
        // A multi trace ends at the first blocking hit, so towers behind that one are not in Hits.
        // The pass over the registry below can still find them by their boxes.
        World->LineTraceMultiByChannel(Hits, Origin, Origin + Direction * PickRayLength, ECC_Visibility);
        for (const FHitResult& Hit : Hits)
        {
            Consider(Cast<ABwTowerBase>(Hit.GetActor()), true);
        }
    }
    // Towers accepted above are skipped here as duplicates and keep their near scores.
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        Consider(Tower, false);
    }
    if (Candidates.size() >= 2)
    {
        const auto [Nearest, Farthest] = std::minmax_element(Candidates.begin(), Candidates.end(),
                                                             [](const FPickCandidate& A, const FPickCandidate& B)
                                                             { return A.CameraDistance < B.CameraDistance; });
        const double Near = Nearest->CameraDistance;
        const double Far = Farthest->CameraDistance;
        // With all candidates at about the same distance there is no nearest to favour, and the
        // division below would be by almost zero.
        if (Far - Near > 1e-4)
        {
            for (FPickCandidate& Candidate : Candidates)
            {
                // The bonus falls evenly from the nearest to the farthest, and a lower score is
                // better. With Near 1000 and Far 3000, a tower at 1000 loses 0.12, one at 2000
                // loses 0.06 and one at 3000 nothing.
                Candidate.Score -=
                    static_cast<float>(1.0 - (Candidate.CameraDistance - Near) / (Far - Near)) * NearestBonus;
            }
        }
    }
    // The stack's numbers are the candidates' places here: of two alike, the one found first leads.
    TArray<FBwPickCandidate> Stackable;
    for (const FPickCandidate& Candidate : Candidates)
    {
        Stackable.push_back({Candidate.Index, Candidate.Score, Candidate.Size});
    }
    TArray<ABwTowerBase*> Towers;
    for (const int32 Index : BwTowerPickStack(Stackable, -1))
    {
        Towers.push_back(Candidates[static_cast<size_t>(Index)].Tower);
    }
    return Towers;
}

// Gives the tower a plain click should select and its place in the stack, counted from 1. Without
// a tower or a pointer position the input comes straight back as 1 of 1 and the cycle is
// forgotten.
ABwTowerBase* ABwPlayerController::CycleTowersUnderCursor(ABwTowerBase* Tower, int32& OutCount, int32& OutIndex)
{
    using namespace BwPlayerControllerSelectionPrivate;
    OutCount = 1;
    OutIndex = 1;
    FVector2D Mouse;
    if (!Tower || !GetPointerPosition(Mouse))
    {
        LastCycledTower.Reset();
        return Tower;
    }
    TArray<ABwTowerBase*> Candidates = TowersUnderCursor(Mouse, Tower);
    if (Candidates.empty())
    {
        // The stack can be empty when the tower has no spec or is being destroyed. The clicked
        // tower then stands alone, so front() below is valid.
        Candidates.push_back(Tower);
    }
    OutCount = static_cast<int32>(Candidates.size());
    const double Now = FPlatformTime::Seconds();
    const auto Last = std::find(Candidates.begin(), Candidates.end(), LastCycledTower.Get());
    // A click continues the cycle only if the tower chosen last is still in this stack, is still
    // the single selection, and the pointer hasn't left the spot. Otherwise the front of the stack
    // is chosen.
    const bool bRepeat = LastCycledTower.IsValid() && Last != Candidates.end() && LastCycledTower == SelectedTower &&
                         MultiSelection.empty() && BwIsSameSpot(Mouse, LastCyclePosition);
    ABwTowerBase* Chosen = Candidates.front();
    if (bRepeat)
    {
        const double Since = Now - LastCycleTime;
        if (Since <= DoubleClickSeconds)
        {
            // A fast second click keeps the same tower, because IsDoubleClick must see one tower
            // twice. For a stack A, B, C, clicks at 0 s, 1.0 s and 1.2 s choose A, B and B again,
            // and the last counts as a double click.
            Chosen = *Last;
        }
        else if (Since <= CycleSeconds)
        {
            TArray<int32> Places(Candidates.size());
            std::iota(Places.begin(), Places.end(), 0);
            // The stack is already in order, so the plain places 0, 1, 2 and so on stand for it,
            // and the result is again a place in Candidates.
            Chosen = Candidates[static_cast<size_t>(
                BwNextInPickStack(Places, static_cast<int32>(std::distance(Candidates.begin(), Last))))];
        }
    }
    OutIndex = static_cast<int32>(std::find(Candidates.begin(), Candidates.end(), Chosen) - Candidates.begin()) + 1;
    LastCycleTime = Now;
    LastCyclePosition = Mouse;
    // A lone tower has nothing to step to, so no cycle is remembered for it.
    LastCycledTower = Candidates.size() >= 2 ? Chosen : nullptr;
    return Chosen;
}

// Replaces the tower found by the plain hover with the front of the stack that clicks also use, so
// hover and a first click at the same place agree. A forced cursor point leaves the hover as it
// was.
void ABwPlayerController::RefineHoveredTower()
{
    FVector2D Mouse;
    ABwTowerBase* const Raw = HoveredTower.Get();
    if (!Raw || ForcedCursorScreenPoint || !GetMousePosition(Mouse))
    {
        return;
    }
    const double Now = FPlatformTime::Seconds();
    // The pick is worked out again when the raw tower changes, the pointer has moved more than 2
    // pixels on an axis, 0.1 s have passed or the picked tower is gone. This spares projecting
    // every tower on each call. The stored position changes only on a new pick, so slow drift adds
    // up and still triggers one.
    const bool bStale = HoverCacheRaw.Get() != Raw || std::fabs(Mouse.X - HoverCacheMouse.X) > 2.0 ||
                        std::fabs(Mouse.Y - HoverCacheMouse.Y) > 2.0 || Now - HoverCacheTime > 0.1 ||
                        !HoverCachePick.IsValid();
    if (bStale)
    {
        const TArray<ABwTowerBase*> Under = TowersUnderCursor(Mouse, Raw);
        HoverCacheRaw = Raw;
        HoverCachePick = Under.empty() ? Raw : Under.front();
        HoverCacheMouse = Mouse;
        HoverCacheTime = Now;
    }
    HoveredTower = HoverCachePick;
}

// Two towers are of one kind when their specs' display names match, ignoring case. Only towers
// this player may use are returned, so the given tower itself can be missing from the result.
TArray<ABwTowerBase*> ABwPlayerController::GetSameKindTowers(const ABwTowerBase* Tower, const bool bWholeMap) const
{
    TArray<ABwTowerBase*> Towers;
    if (!Tower || !Tower->HasSpec())
    {
        return Towers;
    }
    int32 Width = 0;
    int32 Height = 0;
    GetViewportSize(Width, Height);
    const FString Name = Tower->Spec.DisplayName.ToString();
    for (ABwTowerBase* const Other : UBwTowerRegistry::GetTowers(this))
    {
        if (!Other->HasSpec() || !Other->Spec.DisplayName.ToString().Equals(Name, ESearchCase::IgnoreCase) ||
            !IsTowerMineToUse(Other))
        {
            continue;
        }
        FVector2D Screen;
        // On screen means that the tower's actor location projects inside the viewport. A tower
        // whose location lies just outside is left out even if part of it shows.
        if (!bWholeMap && (!ProjectWorldLocationToScreen(Other->GetActorLocation(), Screen) || Screen.X < 0.0 ||
                           Screen.Y < 0.0 || Screen.X > Width || Screen.Y > Height))
        {
            continue;
        }
        Towers.push_back(Other);
    }
    return Towers;
}

void ABwPlayerController::SelectSameKind(ABwTowerBase* Tower, const bool bWholeMap)
{
    TArray<ABwTowerBase*> Towers = GetSameKindTowers(Tower, bWholeMap);
    if (const auto It = std::find(Towers.begin(), Towers.end(), Tower); It != Towers.end())
    {
        // Brings the clicked tower to the front and keeps the others in order: A, B, C, D with C
        // clicked becomes C, A, B, D. The front becomes SelectedTower below.
        std::rotate(Towers.begin(), It, std::next(It));
    }
    MultiSelection.assign(Towers.begin(), Towers.end());
    // If no tower qualifies, the clicked one is still selected, with an empty list.
    SelectedTower = Towers.empty() ? Tower : Towers.front();
    ShowMessage(FString::Printf("Selected %d %s%s.", static_cast<int32>(Towers.size()),
                                Tower ? *Tower->Spec.DisplayName.ToString() : "",
                                bWholeMap ? " on the map" : " on screen"));
}

void ABwPlayerController::AddSameKindToMerge(ABwTowerBase* Tower, const bool bWholeMap)
{
    using BwPlayerControllerSelectionPrivate::Contains;
    if (!MergeSourceTower.IsValid() || !Tower)
    {
        return;
    }
    TArray<ABwTowerBase*> Towers = GetSameKindTowers(Tower, bWholeMap);
    const FVector From = Tower->GetActorLocation();
    // Nearest to the clicked tower first. The order lasts, since partners are added in it and
    // ConfirmMerge sends them in it. Towers equally far away keep the registry's order.
    std::stable_sort(Towers.begin(), Towers.end(),
                     [&From](const ABwTowerBase* A, const ABwTowerBase* B)
                     { return (A->GetActorLocation() - From).Size() < (B->GetActorLocation() - From).Size(); });
    int32 Added = 0;
    for (ABwTowerBase* const Other : Towers)
    {
        // The source can't be its own partner, and a partner listed twice would be sent twice.
        if (Other != MergeSourceTower.Get() && !Contains(MergePartners, Other))
        {
            MergePartners.emplace_back(Other);
            ++Added;
        }
    }
    const FString Name = BwGetTowerDisplayName(Tower->Spec, this);
    const char* const Where = bWholeMap ? " on the map" : " on screen";
    if (Added > 0)
    {
        // From here on clicks edit the list instead of merging at once, so the player can still
        // take towers out before confirming.
        bMergeList = true;
        ShowMessage(FString::Printf("Added %d %s%s to the merge (%d in all): Merge now, or click one to remove it.",
                                    Added, *Name, Where, static_cast<int32>(MergePartners.size())));
        return;
    }
    ShowMessage(FString::Printf("Every %s%s is already in the merge.", *Name, Where));
}

// Sends a merge of two towers at once, without a partner list. The check here only serves to
// explain a refusal early. When the game state or its rules aren't there, the request goes out
// without it.
void ABwPlayerController::MergeWithPartner(ABwTowerBase* Source, ABwTowerBase* Partner)
{
    if (!Source || !Partner)
    {
        return;
    }
    // A pair that can't merge is explained here and the set-up stays, so the player can pick another partner.
    if (const ABwGameState* const State = BwGetGameState(GetWorld()); State && State->Rules)
    {
        const FBwMergeRules& Merge = State->Rules->Merge;
        if (const FString Refusal =
                BwCheckMergePair(&Source->SimRecord, &Partner->SimRecord, BwGetBeaconBeams(this, Merge), Merge);
            !Refusal.IsEmpty())
        {
            ShowMessage(Refusal);
            return;
        }
    }
    // Both towers are held as plain pointers here, so clearing the set-up afterwards can't lose
    // the source that was taken from it.
    ServerMergeTowers(Source, Partner);
    CancelMergeSetup();
    SelectedTower.Reset();
}

// Tells whether this click completes a double click and records it for the next call, so it must
// be called just once per click. A null tower is never a double click.
bool ABwPlayerController::IsDoubleClick(const ABwTowerBase* Tower, const bool bForgetAfter)
{
    const double Now = FPlatformTime::Seconds();
    const bool bDouble = Tower && LastClickedTower.Get() == Tower &&
                         Now - LastClickTime < BwPlayerControllerSelectionPrivate::DoubleClickSeconds;
    // With bForgetAfter the tower is forgotten along with the time, so nothing of the finished
    // pair remains.
    LastClickedTower = bDouble && bForgetAfter ? nullptr : const_cast<ABwTowerBase*>(Tower);
    // The time -1 keeps a third fast click from pairing with the second. Clicks at 10.0, 10.2 and
    // 10.3 s give single, double, single, and the third starts a new pair.
    LastClickTime = bDouble ? -1.0 : Now;
    return bDouble;
}

// A click on empty ground comes in as null: a plain one clears the selection, a Shift one leaves
// it alone.
void ABwPlayerController::ClickTowerToSelect(ABwTowerBase* Tower)
{
    CancelBuild();
    int32 Count = 1;
    int32 Index = 1;
    const bool bShift = IsModifierHeld();
    if (bShift)
    {
        // Shift acts on exactly the tower given and ends any cycle, so the next plain click starts
        // at the front of the stack.
        LastCycledTower.Reset();
    }
    else
    {
        // This must run before the double click test, which has to compare the tower chosen from
        // the stack and not the one first hit.
        Tower = CycleTowersUnderCursor(Tower, Count, Index);
    }
    if (IsDoubleClick(Tower, false))
    {
        // A double click replaces the whole selection, including what the first click of a Shift
        // pair has just toggled. Control widens it from the screen to the map.
        SelectSameKind(Tower, IsControlHeld());
    }
    else if (bShift)
    {
        ToggleInSelection(Tower);
    }
    else
    {
        SelectedTower = Tower;
        MultiSelection.clear();
        if (Count >= 2 && Tower)
        {
            ShowMessage(FString::Printf("%s: %d of %d towers here. Click again for the next.",
                                        *BwGetTowerDisplayName(Tower->Spec, this), Index, Count));
        }
    }
    PickedFoliage.Reset();
}

// Handles a click while a merge source is set. In order: empty ground cancels, a Shift double
// click adds the whole kind, an open list is edited, a Shift click adds a partner, and a plain
// click merges.
void ABwPlayerController::ClickWhileMerging(ABwTowerBase* Tower)
{
    if (!Tower)
    {
        CancelMergeSetup();
        return;
    }
    const bool bShift = IsModifierHeld();
    // IsDoubleClick stands last so that only Shift clicks on possible partners are recorded; plain
    // clicks and clicks on the source don't take part in the pair.
    if (bShift && Tower != MergeSourceTower.Get() && IsDoubleClick(Tower, true))
    {
        AddSameKindToMerge(Tower, IsControlHeld());
        return;
    }
    // Once the list is open no click here sends the merge; that needs a separate confirmation.
    if (bMergeList)
    {
        if (Tower != MergeSourceTower.Get())
        {
            AddMergePartner(Tower);
        }
        return;
    }
    if (bShift)
    {
        AddMergePartner(Tower);
        return;
    }
    // With no partners gathered, a plain click names the only partner and the pair is sent
    // straight away.
    if (MergePartners.empty())
    {
        MergeWithPartner(MergeSourceTower.Get(), Tower);
        return;
    }
    // With partners gathered, a plain click adds the last one and sends them all. If it was the
    // source that was clicked, ConfirmMerge drops it from the partners.
    if (!BwPlayerControllerSelectionPrivate::Contains(MergePartners, Tower))
    {
        MergePartners.emplace_back(Tower);
    }
    ConfirmMerge();
}

// A single selection is SelectedTower with an empty MultiSelection; several are the list, with
// SelectedTower set to its front. This method moves between the two forms: with A selected,
// toggling B gives the list A, B, and toggling A then leaves B as a single selection.
void ABwPlayerController::ToggleInSelection(ABwTowerBase* Tower)
{
    if (!Tower)
    {
        return;
    }
    if (MultiSelection.empty() && SelectedTower.Get() == Tower)
    {
        SelectedTower.Reset();
        return;
    }
    if (MultiSelection.empty() && SelectedTower.IsValid())
    {
        // The single tower must enter the list first, or adding the next one would drop it from
        // the selection.
        MultiSelection.push_back(SelectedTower);
    }
    const auto It = std::find_if(MultiSelection.begin(), MultiSelection.end(),
                                 [Tower](const TWeakObjectPtr<ABwTowerBase>& Entry) { return Entry.Get() == Tower; });
    if (It != MultiSelection.end())
    {
        MultiSelection.erase(It);
    }
    else
    {
        MultiSelection.emplace_back(Tower);
    }
    // Towers that are gone are removed before the front is read and the size is tested, so neither
    // can count one of them.
    std::erase_if(MultiSelection, [](const TWeakObjectPtr<ABwTowerBase>& Entry) { return !Entry.IsValid(); });
    SelectedTower = MultiSelection.empty() ? nullptr : MultiSelection.front();
    // The front was read just above, so the last tower stays selected when its list is emptied.
    if (MultiSelection.size() == 1)
    {
        MultiSelection.clear();
    }
}

void ABwPlayerController::TogglePartner(ABwTowerBase* Tower)
{
    const auto It = std::find_if(MergePartners.begin(), MergePartners.end(),
                                 [Tower](const TWeakObjectPtr<ABwTowerBase>& Entry) { return Entry.Get() == Tower; });
    if (It != MergePartners.end())
    {
        MergePartners.erase(It);
    }
    else if (Tower)
    {
        MergePartners.emplace_back(Tower);
    }
}

TArray<ABwTowerBase*> ABwPlayerController::GetSelectedTowers() const
{
    TArray<ABwTowerBase*> Towers;
    GetSelectedTowers(Towers);
    return Towers;
}

// Returns only the list's towers that still exist and have a spec. A single selection isn't in the
// list and gives an empty result, so PreviewMergeAll adds SelectedTower itself.
void ABwPlayerController::GetSelectedTowers(TArray<ABwTowerBase*>& OutTowers) const
{
    OutTowers.clear();
    for (const TWeakObjectPtr<ABwTowerBase>& Entry : MultiSelection)
    {
        if (ABwTowerBase* const Tower = Entry.Get(); Tower && Tower->HasSpec())
        {
            OutTowers.push_back(Tower);
        }
    }
}

// Sells in one or two steps. Up to three towers are sold at once; four or more are stored and wait
// for a second call with bConfirmed, which sells the stored towers and not whatever is selected by
// then.
void ABwPlayerController::SellSelection(const bool bConfirmed)
{
    using BwPlayerControllerSelectionPrivate::BatchSlice;
    TArray<ABwTowerBase*> Candidates;
    if (bConfirmed && bSellConfirmOpen)
    {
        for (const TWeakObjectPtr<ABwTowerBase>& Entry : TowersToSell)
        {
            // The stored pointers are weak, so towers that vanished while the question was open
            // are passed over.
            if (Entry.IsValid())
            {
                Candidates.push_back(Entry.Get());
            }
        }
    }
    else
    {
        Candidates = GetSelectedTowers();
    }
    TArray<ABwTowerBase*> Towers;
    const ABwPlayerState* const Player = BwGetPlayerState(this);
    for (ABwTowerBase* const Tower : Candidates)
    {
        // Permission is tested on the confirming call too, because it may have changed since the
        // question was opened.
        if (BwPermissions::MaySell(Tower, Player))
        {
            Towers.push_back(Tower);
        }
    }
    // Candidates already holds its own copy of the stored towers, so closing the question can't
    // take them away.
    CloseSellConfirm();
    if (Towers.empty())
    {
        ShowMessage("None of these towers are yours to sell.");
        return;
    }
    if (Towers.size() > 3 && !bConfirmed)
    {
        bSellConfirmOpen = true;
        TowersToSell.assign(Towers.begin(), Towers.end());
        return;
    }
    // 1200 towers go out as three requests of 500, 500 and 200.
    for (size_t First = 0; First < Towers.size(); First += BatchSlice)
    {
        const size_t Last = std::min(Towers.size(), First + BatchSlice);
        ServerSellBatch(TArray<ABwTowerBase*>(Towers.begin() + static_cast<std::ptrdiff_t>(First),
                                              Towers.begin() + static_cast<std::ptrdiff_t>(Last)));
    }
    // Reached only when the requests have been sent. While the question is open the selection
    // stays as it is.
    MultiSelection.clear();
    SelectedTower.Reset();
}

// Sends the whole list in slices and keeps the selection, so it can be upgraded again. A saving
// goal stops the batch as a whole, before anything is sent.
void ABwPlayerController::UpgradeSelection(const bool bMax, const int32 Way)
{
    using BwPlayerControllerSelectionPrivate::BatchSlice;
    const TArray<ABwTowerBase*> Towers = GetSelectedTowers();
    if (Towers.empty())
    {
        return;
    }
    if (HasSavingGoal())
    {
        ShowSavingsBlock();
        return;
    }
    for (size_t First = 0; First < Towers.size(); First += BatchSlice)
    {
        const size_t Last = std::min(Towers.size(), First + BatchSlice);
        ServerUpgradeBatch(TArray<ABwTowerBase*>(Towers.begin() + static_cast<std::ptrdiff_t>(First),
                                                 Towers.begin() + static_cast<std::ptrdiff_t>(Last)),
                           bMax, Way);
    }
}

// Decides locally whether to ask for a way, refuse, save or upgrade. A single step then goes
// through a queue that limits how often requests are sent, while an upgrade to the maximum is sent
// at once.
void ABwPlayerController::UpgradeTower(ABwTowerBase* Tower, const int32 Way, const bool bMax)
{
    if (!Tower || !Tower->HasSpec())
    {
        ServerUpgradeTower(Tower, Way, bMax);
        return;
    }
    const FBwTowerSpec& Spec = Tower->Spec;
    const int32 Ways = static_cast<int32>(Spec.Branches.size());
    const bool bAtWayPoint = Spec.IsBranchPointAt(Tower->Tier);
    // At the branch point Way must name a branch. With two branches 0 and 1 go on, while -1 or 2
    // selects the tower and asks the player to choose.
    if (bAtWayPoint && (Way < 0 || Way >= Ways))
    {
        SelectedTower = Tower;
        TArray<FString> Names;
        for (const FBwTowerBranch& Branch : Spec.Branches)
        {
            Names.push_back(Branch.Name.ToString());
        }
        ShowMessage(FString::Printf("%s chooses its way at %s: pick %s on its card.", *Spec.DisplayName.ToString(),
                                    *Spec.LevelLabel(Spec.BranchTier), *FString::Join(Names, " or ")));
        return;
    }
    const ABwPlayerState* const Player = BwGetPlayerState(this);
    const FBwPermission Verdict = BwPermissions::CheckTowerAction(
        bAtWayPoint ? EBwTowerAction::ChooseWay : EBwTowerAction::Upgrade, Tower, Player);
    if (Verdict.IsRefusal())
    {
        // A refusal may carry no message; the upgrade then stops silently.
        if (!Verdict.Message.IsEmpty())
        {
            ShowMessage(Verdict.Message);
        }
        return;
    }
    // The saving request takes the place of the upgrade request; nothing is bought on this path.
    if (MustSaveForUpgrade(Tower, Way))
    {
        ServerSaveForUpgrade(Tower, Way);
        return;
    }
    if (bMax)
    {
        ServerUpgradeTower(Tower, Way, true);
        return;
    }
    // Each pair of tower and way has its own entry, so quick clicks on one tower don't hold up
    // another.
    const auto It = std::find_if(UpgradeQueue.begin(), UpgradeQueue.end(),
                                 [Tower, Way](const FBwQueuedUpgrade& Entry)
                                 { return Entry.Tower.Get() == Tower && Entry.Way == Way; });
    // A new entry is told apart before it is added: adding moves the queue's end.
    const bool bNew = It == UpgradeQueue.end();
    FBwQueuedUpgrade& Entry = bNew ? UpgradeQueue.emplace_back() : *It;
    if (bNew)
    {
        Entry.Tower = Tower;
        Entry.Way = Way;
    }
    const double Now = FPlatformTime::Seconds();
    // A step is sent directly only if none are waiting and the last went out at least 0.1 s ago.
    // After a send at 5.00 s, a click at 5.05 s is counted as waiting, and a later one joins it as
    // long as any are waiting.
    if (Entry.Pending == 0 && Now - Entry.LastSent >= 0.1)
    {
        Entry.LastSent = Now;
        ServerUpgradeTower(Tower, Way, false);
        return;
    }
    // The cap keeps a long burst of clicks from piling up more than 100 waiting steps.
    Entry.Pending = std::min(Entry.Pending + 1, 100);
}

void ABwPlayerController::PickTowerWay(ABwTowerBase* Tower, const int32 Way, const bool bMax)
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const ABwPlayerState* const Player = BwGetPlayerState(this);
    // Only a bot may choose a way while the game is being watched. A missing player state counts
    // as no bot and is refused.
    if (State && State->bWatching && !(Player && Player->IsABot()))
    {
        ShowMessage(BwActionRefusals::Watching);
        return;
    }
    UpgradeTower(Tower, Way, bMax);
}

void ABwPlayerController::SellTower(ABwTowerBase* Tower)
{
    if (Tower)
    {
        BwPermissions::CheckSell(this, Tower);
    }
}

void ABwPlayerController::SetTowerTargeting(ABwTowerBase* Tower, const EBwTargetingMode Mode)
{
    if (Tower)
    {
        ServerSetTargeting(Tower, Mode);
    }
}

// The checks come before anything is cancelled, so a refused move leaves a build or merge in
// progress untouched.
void ABwPlayerController::BeginMoveTower(ABwTowerBase* Tower)
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (!Tower || !Tower->HasSpec())
    {
        return;
    }
    if (State && State->bWatching)
    {
        ShowMessage(BwActionRefusals::Watching);
        return;
    }
    const FBwPermission Verdict = BwPermissions::CheckTowerAction(EBwTowerAction::Move, Tower, BwGetPlayerState(this));
    if (Verdict.IsRefusal())
    {
        if (!Verdict.Message.IsEmpty())
        {
            ShowMessage(Verdict.Message);
        }
        return;
    }
    CancelBuild();
    ClearMergeState();
    // CancelMoveState empties MovingTower, so it must come before the new tower is set. It also
    // clears bTakingApart, which marks this as a plain move.
    CancelMoveState();
    MovingTower = Tower;
    ShowMessage(FString::Printf("Click where %s should go (%s gold)  |  Esc or right-click keeps it here",
                                *BwGetTowerDisplayName(Tower->Spec, this),
                                *FText::AsNumber(Tower->GetMoveCost()).ToString()));
}

// The message reads MovingTower and bTakingApart, so it has to be built before CancelMoveState
// resets them.
void ABwPlayerController::KeepTowerAsItIs()
{
    if (const ABwTowerBase* const Tower = MovingTower.Get(); Tower && Tower->HasSpec())
    {
        ShowMessage(FString::Printf("%s stays %s.", *Tower->Spec.DisplayName.ToString(),
                                    bTakingApart ? "as it is" : "where it is"));
    }
    CancelMoveState();
}

// Moving and taking apart share MovingTower, so both are ended together and no part or plan is
// carried into the next one.
void ABwPlayerController::CancelMoveState()
{
    MovingTower.Reset();
    bTakingApart = false;
    TakeApartPart = 0;
    TakeApartPlan = FBwTakeOutOption();
}

void ABwPlayerController::ClearSelection()
{
    CancelMergeSetup();
    SelectedTower.Reset();
    MultiSelection.clear();
}

void ABwPlayerController::DeselectListedTower(ABwTowerBase* Tower)
{
    // ToggleInSelection would add a tower that isn't selected, so the test makes sure this call
    // can only remove.
    if (Tower && (SelectedTower.Get() == Tower || BwPlayerControllerSelectionPrivate::Contains(MultiSelection, Tower)))
    {
        ToggleInSelection(Tower);
    }
}

void ABwPlayerController::FocusListedTower(ABwTowerBase* Tower)
{
    if (Tower && (SelectedTower.Get() == Tower || BwPlayerControllerSelectionPrivate::Contains(MultiSelection, Tower)))
    {
        // The list keeps its order, so the focused tower need not be its front. The next toggle
        // that leaves a list sets SelectedTower back to the front.
        SelectedTower = Tower;
    }
}

// Without a game state, rules or a tower with a spec the answer is false, so BeginMerge refuses in
// those cases too.
bool ABwPlayerController::IsTowerInBeam(const ABwTowerBase* Tower) const
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (!State || !State->Rules || !Tower || !Tower->HasSpec())
    {
        return false;
    }
    return Tower->StandsInBeam(BwGetBeaconBeams(this, State->Rules->Merge), State->Rules->Merge);
}

void ABwPlayerController::BeginMerge(ABwTowerBase* Tower)
{
    // Both modes end even if the merge is refused below.
    bFocusMarkMode = false;
    bExtractPickMode = false;
    if (!Tower || !Tower->HasSpec())
    {
        return;
    }
    // Any merge already being set up survives this refusal, since nothing of it has been changed
    // yet.
    if (!IsTowerInBeam(Tower))
    {
        ShowMessage(
            FString::Printf("To merge, %s must stand in a Beacon beam.", *BwGetTowerDisplayName(Tower->Spec, this)));
        return;
    }
    CancelBuild();
    CancelMoveState();
    MergeSourceTower = Tower;
    SelectedTower = Tower;
    // The set-up starts without partners and with the list closed. MergeSelection relies on this
    // and fills both in only after this call.
    MergePartners.clear();
    bMergeList = false;
    ForgetMergePreview();
}

// Sends the gathered merge in slices and then clears the set-up and the selection. If the source
// is gone or no live partner remains, nothing is sent and the set-up stays.
void ABwPlayerController::ConfirmMerge()
{
    ABwTowerBase* const Source = MergeSourceTower.Get();
    TArray<ABwTowerBase*> Partners;
    for (const TWeakObjectPtr<ABwTowerBase>& Partner : MergePartners)
    {
        if (Partner.IsValid() && Partner.Get() != Source)
        {
            Partners.push_back(Partner.Get());
        }
    }
    if (!Source || Partners.empty())
    {
        return;
    }
    const int32 Total = static_cast<int32>(Partners.size());
    for (int32 Offset = 0; Offset < Total; Offset += BwMostMergeBatchPartners)
    {
        const int32 End = std::min(Offset + BwMostMergeBatchPartners, Total);
        // Each slice carries its start and the full count, so it can be placed within the whole.
        // If the limit were 100, 250 partners would go out with offsets 0, 100 and 200, each with
        // a total of 250.
        ServerMergeBatch(Source, TArray<ABwTowerBase*>(Partners.begin() + Offset, Partners.begin() + End), Offset,
                         Total);
    }
    const ABwTowerBase* const Card = CardTower.Get();
    // A card open on one of the merging towers is closed below; a card on something else stays.
    const bool bCardMerged =
        Card && (Card == Source || std::find(Partners.begin(), Partners.end(), Card) != Partners.end());
    CancelMergeSetup();
    SelectedTower.Reset();
    MultiSelection.clear();
    if (bCardMerged)
    {
        ResetPickState();
    }
}

// Works out what merging the whole selection would do without changing or sending anything.
// MergeSelection acts on the result.
FBwMergeAllPreview ABwPlayerController::PreviewMergeAll() const
{
    FBwMergeAllPreview Preview;
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (!State || !State->Rules)
    {
        return Preview;
    }
    // Each selected tower as the merge may take it: its permission and whether a pending merge holds it.
    TArray<ABwTowerBase*> Towers = GetSelectedTowers();
    ABwTowerBase* const Selected = SelectedTower.Get();
    // A single selection isn't in the list, so it is added here, at the front. A selected tower
    // already listed isn't added twice.
    if (Selected && Selected->HasSpec() && std::find(Towers.begin(), Towers.end(), Selected) == Towers.end())
    {
        Towers.insert(Towers.begin(), Selected);
    }
    const ABwPlayerState* const Player = BwGetPlayerState(this);
    TArray<FBwSelectedTower> Selection;
    for (ABwTowerBase* const Tower : Towers)
    {
        const FBwPermission Verdict = BwPermissions::CheckTowerAction(EBwTowerAction::Merge, Tower, Player);
        const bool bWaiting = State->FindPendingMergeFor(Tower) != nullptr;
        Selection.push_back({&Tower->SimRecord, Verdict.Kind, Verdict.Message, bWaiting});
    }
    const FBwMergeRules& Merge = State->Rules->Merge;
    FBwMergeSelection Choice =
        BwFindMergePartners(Selection, Selected ? &Selected->SimRecord : nullptr, BwGetBeaconBeams(this, Merge), Merge);
    // These are filled in before the leader is looked up, so the caller can explain a refusal even
    // when no tower can lead.
    Preview.bNeedsBeam = Choice.bNoLeaderInBeam;
    Preview.LeftOut = std::move(Choice.LeftOut);
    Preview.Refusal = std::move(Choice.Refusal);
    ABwTowerBase* const Leader = UBwTowerRegistry::FindTowerOf(Towers, Choice.Leader);
    if (!Leader)
    {
        return Preview;
    }
    // The leader must come first: MergeSelection takes the front as the merge source and the rest
    // as partners.
    Preview.Towers.push_back(Leader);
    for (const FBwSimTower* const Feeder : Choice.Feeders)
    {
        if (ABwTowerBase* const Tower = UBwTowerRegistry::FindTowerOf(Towers, Feeder))
        {
            Preview.Towers.push_back(Tower);
        }
    }
    // The leader isn't a partner: four towers make three partners, and a leader alone gives 0 and
    // can't merge.
    Preview.Partners = static_cast<int32>(Preview.Towers.size()) - 1;
    Preview.bCanMerge = Preview.Partners > 0;
    return Preview;
}

// Sends only a merge whose list is open and has a source and partners; a half-made set-up is left
// as it is.
void ABwPlayerController::ConfirmSelectionMerge()
{
    if (!bMergeList || !MergeSourceTower.IsValid() || MergePartners.empty())
    {
        return;
    }
    ConfirmMerge();
}

// Takes two calls: the first chooses leader and partners and opens the list, the second sends it.
// The player can change the list in between.
void ABwPlayerController::MergeSelection()
{
    // A batch already set up is sent, never chosen again.
    if (bMergeList && MergeSourceTower.IsValid())
    {
        ConfirmSelectionMerge();
        return;
    }
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (!State || !State->Rules)
    {
        return;
    }
    const FBwMergeAllPreview Preview = PreviewMergeAll();
    if (!Preview.bCanMerge)
    {
        ShowMessage(!Preview.Refusal.IsEmpty() ? Preview.Refusal
                                               : FString("Select at least two of your towers to merge them all."));
        return;
    }
    // The old source must be gone before BeginMerge. That call can refuse and leave the source
    // unset, and the test after it recognises the refusal by just that.
    ClearMergeState();
    BeginMerge(Preview.Towers.front());
    if (!MergeSourceTower.IsValid())
    {
        return;
    }
    // Set after BeginMerge, which closes the list. The loop starts at 1 because place 0 is the
    // source.
    bMergeList = true;
    for (size_t Index = 1; Index < Preview.Towers.size(); ++Index)
    {
        MergePartners.emplace_back(Preview.Towers[Index]);
    }
    if (!Preview.LeftOut.empty())
    {
        // The count adds 1 for the source, which isn't among the partners.
        ShowMessage(FString::Printf("Merging %d: left out, %s.", static_cast<int32>(MergePartners.size()) + 1,
                                    *FString::Join(Preview.LeftOut, "; ")));
    }
}

// Ends the set-up only; the selected towers stay selected.
void ABwPlayerController::CancelMergeSetup()
{
    MergeSourceTower.Reset();
    MergePartners.clear();
    bMergeList = false;
    MergePreviewPartner.Reset();
    ForgetMergePreview();
}

// Empties every subject IsCardShown looks at, which closes the card. The pick methods call it
// first so that the card has one subject at a time.
void ABwPlayerController::ResetPickState()
{
    CardTower.Reset();
    CardBarIndex = -1;
    InspectedEnemy.Reset();
    CardEnemyKind.Reset();
    CardSummonTower.Reset();
    CardSummonId = 0;
}

// Null, or an object that is neither tower nor enemy, simply closes the card.
void ABwPlayerController::PickObject(AActor* Object)
{
    ResetPickState();
    if (ABwTowerBase* const Tower = Cast<ABwTowerBase>(Object))
    {
        CardTower = Tower;
    }
    else if (ABwEnemy* const Enemy = Cast<ABwEnemy>(Object))
    {
        InspectedEnemy = Enemy;
    }
}

void ABwPlayerController::PickOther(AActor* Object)
{
    ResetPickState();
    // The cast gives null for anything but an enemy, so a tower passed here closes the card
    // instead of opening one.
    InspectedEnemy = Cast<ABwEnemy>(Object);
}

void ABwPlayerController::PickForecastEnemy(UBwEnemyDefinition* Kind, const float HealthScale, const int32 Wave,
                                            const bool bBoss, const int32 Count)
{
    ResetPickState();
    // ResetPickState doesn't touch this flag or the boss, health, wave and count values below, so
    // each is set anew for every forecast pick.
    bCardIntroducesEnemy = false;
    CardEnemyKind = Kind;
    bCardBoss = bBoss;
    CardHealthScale = HealthScale;
    CardWave = Wave;
    CardGroupCount = Count;
}

void ABwPlayerController::PickBarSlot(const int32 Index)
{
    ResetPickState();
    CardBarIndex = Index;
}

bool ABwPlayerController::IsCardShown() const
{
    // The weak pointers turn invalid when their object is destroyed, so the card goes by itself
    // with its tower or enemy. For the bar, -1 means no slot.
    return CardTower.IsValid() || CardBarIndex != -1 || InspectedEnemy.IsValid() || CardEnemyKind.IsValid() ||
           CardSummonTower.IsValid();
}

ABwFoliage* ABwPlayerController::GetPickedFoliage() const
{
    ABwFoliage* const Foliage = PickedFoliage.Get();
    // A patch already being destroyed counts as gone, though its pointer may still be valid for a
    // moment.
    return Foliage && !Foliage->IsActorBeingDestroyed() ? Foliage : nullptr;
}

void ABwPlayerController::ClearPickedFoliage()
{
    // Once asked for, the patch's window goes; a refusal for the savings keeps it up.
    if (ClearFoliage(GetPickedFoliage()))
    {
        PickedFoliage.Reset();
    }
}

// True means that the request was sent, not that the patch is already cleared.
bool ABwPlayerController::ClearFoliage(ABwFoliage* const Foliage)
{
    if (!Foliage)
    {
        return false;
    }
    const ABwGameState* const State = BwGetGameState(GetWorld());
    // A saving goal only blocks clearing that costs something. With a cost of 0, or no rules at
    // hand, the request goes out despite the goal.
    const bool bCosts = State && State->Rules && State->Rules->Foliage.ClearCost > 0;
    if (bCosts && HasSavingGoal())
    {
        ShowSavingsBlock();
        return false;
    }
    ServerClearFoliage(Foliage);
    return true;
}
