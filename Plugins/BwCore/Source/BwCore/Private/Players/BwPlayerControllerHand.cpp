// The player's hand: the tower (or combination) about to be built, its level and way, where it would go with the
// ghost and the verdict there, the savings rules that decide between building and saving, and the world click.

#include "Players/BwPlayerController.h"

#include "BwLog.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "Players/BwBuildCosts.h"
#include "Players/BwGameState.h"
#include "Players/BwKeyBindings.h"
#include "Players/BwMatchHud.h"
#include "Players/BwPlayerState.h"
#include "Players/BwTakeOutOption.h"
#include "Profile/BwComboSpec.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Text/Text.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "TowerNumbers/BwNumberText.h"
#include "TowerNumbers/BwTowerNames.h"
#include "WorldActors/BwBuildGhost.h"
#include "WorldActors/BwFoliage.h"
#include "WorldActors/BwTowerBase.h"

#include <cmath>

namespace BwPlayerControllerHandPrivate
{
// What a person in a watched game is told when they pick something to build.
constexpr const char* WatchingBuild = "You're watching: the AI players build.";

// An index outside the rules' list gives null, and -1 (an empty hand) is one of those, so callers
// can pass BuildTowerIndex unchecked and read null as nothing to build.
const UBwTowerDefinition* FindDefinition(const ABwGameState* State, const int32 Index)
{
    if (!State || !State->Rules || Index < 0 || Index >= static_cast<int32>(State->Rules->Towers.size()))
    {
        return nullptr;
    }
    return State->Rules->Towers[Index];
}

// MakeHandSavingFor hands this on with the level in hand. ChangeBuildLevel doesn't read it: there
// the gold at hand sets the limit.
constexpr int32 SavingLevelCap = 1000;
} // namespace BwPlayerControllerHandPrivate

// Picking the tower already in hand puts it away, so a bar key works as a toggle. The focus and
// extractor modes end even when the pick is then refused.
void ABwPlayerController::PickTowerToBuild(const int32 TowerIndex)
{
    using namespace BwPlayerControllerHandPrivate;
    bFocusMarkMode = false;
    bExtractPickMode = false;
    // A combination keeps its first part in BuildTowerIndex. With {3, 5} in hand, picking tower 3
    // would look like a second press and empty the hand, so the index goes back to -1 first.
    if (!BuildComboParts.empty())
    {
        BuildComboParts.clear();
        BuildTowerIndex = -1;
    }
    // The level and way belong to the tower they were chosen for; another index starts again at
    // level 1 with no way.
    if (TowerIndex != BuildTowerIndex)
    {
        BuildLevel = 1;
        BuildBranch = -1;
    }
    if (const ABwGameState* const State = BwGetGameState(GetWorld()))
    {
        if (State->bWatching)
        {
            ShowMessage(WatchingBuild);
            return;
        }
        // An index of -1 finds no definition, so emptying the hand passes these refusals by.
        if (const UBwTowerDefinition* const Definition = FindDefinition(State, TowerIndex))
        {
            if (Definition->bEndlessOnly && !State->bEndless)
            {
                ShowMessage(FString::Printf("%s is only in endless mode.", *Definition->Spec.DisplayName.ToString()));
                return;
            }
            if (!State->IsTowerAvailable(Definition))
            {
                ShowMessage(FString::Printf("%s isn't in this puzzle.", *Definition->Spec.DisplayName.ToString()));
                return;
            }
        }
    }
    if (TowerIndex == BuildTowerIndex)
    {
        BuildTowerIndex = -1;
        return;
    }
    BuildTowerIndex = TowerIndex;
    // With -1 nothing new is held, so a merge or move under way is left alone.
    if (TowerIndex == -1)
    {
        return;
    }
    // A tower in hand and a moving tower must not coexist: the ghost would show the hand's tower
    // while HandleWorldClick, which looks at MovingTower first, moved the other.
    ClearMergeState();
    CancelMoveState();
}

// The checks all come before the first change, so a refused combination leaves the hand, the merge
// and the move as they were.
void ABwPlayerController::PickComboToBuild(const TArray<int32>& Parts)
{
    using namespace BwPlayerControllerHandPrivate;
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (!State || !State->Rules || Parts.size() < 2 || !FindDefinition(State, Parts.front()))
    {
        return;
    }
    if (State->bWatching)
    {
        ShowMessage(WatchingBuild);
        return;
    }
    for (const int32 Part : Parts)
    {
        const UBwTowerDefinition* const Definition = FindDefinition(State, Part);
        if (Definition && Definition->bEndlessOnly && !State->bEndless)
        {
            ShowMessage("That combo has a tower that's only in endless mode.");
            return;
        }
    }
    ClearMergeState();
    CancelMoveState();
    // The first part stands in as the index, so tests for BuildTowerIndex != -1 count a
    // combination as something in hand. Code that needs the difference looks at BuildComboParts
    // first.
    BuildTowerIndex = Parts.front();
    BuildLevel = 1;
    BuildBranch = -1;
    BuildComboParts = Parts;
    UBwThemeDataAsset* const Theme = BwGetActiveTheme(this);
    // Worked out once per pick and kept, as the placement check and ghost read it every frame.
    // Without a theme the spec is made with no naming rules.
    BuildComboSpec = BwComboSpec(Parts, *State->Rules, Theme ? &Theme->GetNamingRules() : nullptr).Spec;
    ShowMessage(FString::Printf("Placing %s (%s gold): it goes where a Beacon beam runs.",
                                *BuildComboSpec.DisplayName.ToString(),
                                *BwWholeNumberString(static_cast<double>(BwSumTowerCosts(Parts, State->Rules)))));
}

// Moves the level of the single tower in hand. Going up has to pass the way and gold checks below;
// going down is always allowed, to level 1 at the lowest.
void ABwPlayerController::ChangeBuildLevel(const int32 Delta)
{
    using namespace BwPlayerControllerHandPrivate;
    if (IsInMode() || BuildTowerIndex == -1)
    {
        return;
    }
    if (!BuildComboParts.empty())
    {
        ShowMessage("A combo from the list goes down at level 1.");
        return;
    }
    // At level 1 a step of -1 gives max(1, 0), so the level stays at 1.
    const int32 NewLevel = std::max(1, BuildLevel + Delta);
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (Delta > 0 && State && State->Rules)
    {
        if (const UBwTowerDefinition* const Definition = FindDefinition(State, BuildTowerIndex))
        {
            const FBwTowerSpec& Spec = Definition->Spec;
            const int32 Ways = static_cast<int32>(Spec.Branches.size());
            // With a BranchTier of 3, going from level 2 to 3 needs a way picked first. This comes
            // ahead of the gold check because the price is taken from the spec of the chosen way.
            if (Ways >= 2 && Spec.BranchTier > 1 && NewLevel >= Spec.BranchTier &&
                (BuildBranch < 0 || BuildBranch >= Ways))
            {
                ShowMessage(FString::Printf("Pick a way for %s first (%s).", *Spec.DisplayName.ToString(),
                                            *BwKeyNameFor(FName("BuildBranch"))));
                return;
            }
            // This is the price of placing the tower at the new level, reckoned as in
            // GetBuildPrice, and not just the step from the present level.
            const int64 Price = Spec.AtTier(NewLevel, BuildBranch).GetCostToTier(NewLevel, State->Rules);
            if (GetSpendableGold() < Price)
            {
                ShowMessage("Not enough gold for the next level.");
                return;
            }
        }
    }
    BuildLevel = NewLevel;
}

// Chooses the next way for the tower in hand. A combination, or a tower with fewer than two ways,
// has nothing to cycle.
void ABwPlayerController::CycleBuildBranch()
{
    using namespace BwPlayerControllerHandPrivate;
    const UBwTowerDefinition* const Definition = FindDefinition(BwGetGameState(GetWorld()), BuildTowerIndex);
    if (IsInMode() || !Definition || !BuildComboParts.empty() || Definition->Spec.Branches.size() < 2)
    {
        return;
    }
    const int32 Ways = static_cast<int32>(Definition->Spec.Branches.size());
    // With three ways the key goes -1, 0, 1, 2 and back to 0. An index left out of range also
    // starts at 0, so the Branches lookup below stays within the list.
    BuildBranch = BuildBranch < 0 || BuildBranch >= Ways ? 0 : (BuildBranch + 1) % Ways;
    const FString Name = Definition->Spec.DisplayName.ToString();
    const FString Way = Definition->Spec.Branches[BuildBranch].Name.ToString();
    // Below the branching level the spec carries no chosen way yet. The pick is still remembered
    // in BuildBranch, and the message names the level from which it counts.
    if (GetSpecInHand().ChosenBranch == -1)
    {
        ShowMessage(FString::Printf("%s goes the %s way if placed at %s or higher.", *Name, *Way,
                                    *Definition->Spec.LevelLabel(Definition->Spec.BranchTier)));
        return;
    }
    ShowMessage(FString::Printf("Placing %s the %s way.", *Name, *Way));
}

// BuildLevel, BuildBranch and BuildComboSpec may keep old values: the next tower picked differs
// from -1 and resets the first two, and the spec is read only while BuildComboParts has entries.
void ABwPlayerController::CancelBuild()
{
    BuildTowerIndex = -1;
    BuildComboParts.clear();
    PutAwayRow();
}

// The combination is looked at first, since BuildTowerIndex then names only its first part. An
// empty hand gives a default spec, so callers that care test the hand themselves.
FBwTowerSpec ABwPlayerController::GetSpecInHand() const
{
    if (!BuildComboParts.empty())
    {
        return BuildComboSpec;
    }
    if (const UBwTowerDefinition* const Definition =
            BwPlayerControllerHandPrivate::FindDefinition(BwGetGameState(GetWorld()), BuildTowerIndex))
    {
        return Definition->Spec.AtTier(BuildLevel, BuildBranch);
    }
    return FBwTowerSpec();
}

// Asks the spec and not BuildBranch, because a way picked below the branching level isn't in
// effect yet. Requests then send -1 in its place.
bool ABwPlayerController::HasBranchInHand() const
{
    return BuildTowerIndex != -1 && GetSpecInHand().ChosenBranch != -1;
}

// An empty hand or missing rules cost 0. A combination costs the sum of its parts, a single tower
// its price up to the level in hand.
int64 ABwPlayerController::GetBuildPrice() const
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (!State || !State->Rules)
    {
        return 0;
    }
    if (!BuildComboParts.empty())
    {
        return BwSumTowerCosts(BuildComboParts, State->Rules);
    }
    if (!BwPlayerControllerHandPrivate::FindDefinition(State, BuildTowerIndex))
    {
        return 0;
    }
    return GetSpecInHand().GetCostToTier(BuildLevel, State->Rules);
}

// Before the game state has arrived this is 0, so anything with a price counts as too dear.
int64 ABwPlayerController::GetSpendableGold() const
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    return State ? State->GetGoldFor(PlayerState.Get()) : 0;
}

// Describes the hand as a savings entry, used both to send a new one and to compare with the first
// in the queue. An empty hand gives a default entry.
FBwSavingFor ABwPlayerController::MakeHandSavingFor() const
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (BuildTowerIndex == -1 || !State || !State->Rules)
    {
        return FBwSavingFor();
    }
    if (!BuildComboParts.empty())
    {
        return BwMakeComboSavingFor(BuildComboParts);
    }
    return BwMakeBuildSavingFor(State->Rules, BuildTowerIndex, BuildLevel, HasBranchInHand() ? BuildBranch : -1,
                                BwPlayerControllerHandPrivate::SavingLevelCap);
}

// Decides whether a click builds or saves. At a price of 300, 250 gold means saving; 500 gold
// means building, unless the queue already holds something, in which case this tower queues as
// well.
bool ABwPlayerController::MustSaveForHand() const
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    return State && !State->bSandbox && !State->bWatching && BuildTowerIndex != -1 &&
           (!GetSavingQueue().empty() || GetSpendableGold() < GetBuildPrice());
}

// The same rule as for the hand, applied to a tower's next level at the price of the given way. A
// tower without a next level never needs saving for.
bool ABwPlayerController::MustSaveForUpgrade(const ABwTowerBase* Tower, const int32 Way) const
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    return State && !State->bSandbox && !State->bWatching && Tower && Tower->HasSpec() && Tower->HasNextLevel() &&
           (!GetSavingQueue().empty() || GetSpendableGold() < Tower->GetNextLevelCost(Way));
}

// True when the savings goal at the front is something other than the hand: a level-up, an entry
// without a tower, or one that doesn't match MakeHandSavingFor. The goal test must stay ahead of
// front(), which needs an entry in the queue.
bool ABwPlayerController::IsSavingForHand() const
{
    if (BuildTowerIndex == -1 || !HasSavingGoal())
    {
        return false;
    }
    const FBwSavingFor& First = GetSavingQueue().front();
    return First.bLevelUp || First.TowerIndex == -1 || !First.Matches(MakeHandSavingFor());
}

// Only a move that costs at least 1 gold can be blocked, and only while there is a savings goal.
// Placing a part taken out of a tower is exempt.
bool ABwPlayerController::IsMoveBlockedBySavings(const ABwTowerBase* Tower) const
{
    return !(bTakingApart && MovingTower.IsValid()) && Tower && Tower->GetMoveCost() >= 1 && HasSavingGoal();
}

// A dragged row is judged by the tower in hand, otherwise the moving tower decides; with neither,
// nothing is being set aside.
bool ABwPlayerController::IsSettingSavingsAside() const
{
    if (bDraggingRow)
    {
        return IsSavingForHand();
    }
    const ABwTowerBase* const Moving = MovingTower.Get();
    return Moving && IsMoveBlockedBySavings(Moving);
}

// Names the first entry of the queue with its price and the gold at hand, so an empty queue has to
// return before entry 0 is read.
void ABwPlayerController::ShowSavingsBlock()
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const ABwPlayerState* const Player = BwGetPlayerState(this);
    if (!State || !State->Rules || !Player || GetSavingQueue().empty())
    {
        return;
    }
    const FBwSavingList& List = Player->SavingQueue;
    ShowMessage(BwSavingBlockedText(List.DescribeItem(0, State->Rules, this), GetSpendableGold(),
                                    List.GetPrice(0, State->Rules)));
    // Copied after the ShowMessage call, so it holds MessageTime as that call left it.
    SavingBlockTime = MessageTime;
    PlayInterfaceSound(FName("Interface.Denied"));
}

// The key has two uses: with something in hand it queues that for the spot under the pointer, and
// with an empty hand it crosses off the first entry.
void ABwPlayerController::OnSaveForPressed()
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    if (IsInMode() || !State || State->bWatching)
    {
        return;
    }
    if (BuildTowerIndex != -1)
    {
        // PointerSpot is the verdict of the latest UpdateHoverAndPlacement. It is empty when
        // nothing could be checked, for example over another tower.
        if (!bCursorOnMap || !PointerSpot)
        {
            ShowMessage("Point at the ground where it should go.");
            return;
        }
        if (PointerSpot->Result != EBwPlacement::Ok)
        {
            ShowMessage(FString::Printf("Can't build there: %s.", *BwPlacementText(PointerSpot->Result).ToString()));
            return;
        }
        // Unlike a world click this doesn't ask MustSaveForHand, so the key saves for a tower even
        // when the gold would cover it now.
        const FBwSavingFor Entry = MakeHandSavingFor();
        ServerSaveFor(PointerSpot->Location, Entry.TowerIndex, Entry.Level, Entry.Branch, Entry.ComboParts);
        return;
    }
    const TArray<FBwSavingFor>& Queue = GetSavingQueue();
    if (Queue.empty())
    {
        ShowMessage(FString::Printf("Pick a tower on the bar, then %s saves for it where you point.",
                                    *BwKeyNameFor(FName("SaveFor"))));
        return;
    }
    // The host crosses off by an entry's Id (0 would be the last entry): the first entry goes by its own.
    ServerCancelSaving(Queue.front().Id);
    ShowMessage("Crossed off.");
}

// Works out what is under the pointer and whether the hand or the moving tower may stand there.
// HandleWorldClick, OnSaveForPressed and the ghost rely on the results, so a click acts on the
// verdict found here.
void ABwPlayerController::UpdateHoverAndPlacement(const ABwGameState* const State)
{
    using namespace BwPlayerControllerHandPrivate;
    // Everything is emptied first, so a frame without a pointer or a hit leaves no verdict from an
    // earlier frame to click on.
    HoveredTower.Reset();
    HoveredFoliage.Reset();
    bCursorOnMap = false;
    WallOffCheck = FBwWallOffCheck();
    PointerSpot.reset();
    UWorld* const World = GetWorld();
    FVector2D Mouse;
    FHitResult Hit;
    const bool bPointer = GetPointerPosition(Mouse);
    // Without a pointer (a headless game) the HUD is not asked where it is.
    const IBwMatchHud* const Hud = bPointer ? BwMatchHudOf(*this) : nullptr;
    // The report prompt's note is a text entry: while it is open the pointer is off the world, as under a menu.
    const bool bTraced = bPointer && !IsInModeOrReportOpen() && !(Hud && Hud->IsPointOverWindow(Mouse)) &&
                         GetHitResultAtScreenPosition(Mouse, ECC_Visibility, false, Hit);
    // Set by a real hit or, further down, by a forced location; the placement check needs one of
    // the two.
    bool bIntoWorld = bTraced;
    FVector HitPoint = Hit.ImpactPoint;
    if (bTraced)
    {
        // Cast gives null for an actor of another class, so a hit on bare ground leaves both
        // empty.
        AActor* const Actor = Hit.GetActor();
        HoveredTower = Cast<ABwTowerBase>(Actor);
        HoveredFoliage = Cast<ABwFoliage>(Actor);
        RefineHoveredTower();
    }
    // A forced location replaces the pointer's and drops the hovered tower, which would otherwise
    // stop the placement check as covered ground.
    if (ForcedBuildLocation)
    {
        if (!ForcedBuildTowerName.IsEmpty())
        {
            // A single tower by name: a combination in hand goes, as any pick of one tower drops it.
            BuildComboParts.clear();
            BuildTowerIndex = BwFindTowerNamed(State ? State->Rules.Get() : nullptr, ForcedBuildTowerName);
            if (BuildTowerIndex == -1)
            {
                UE_LOG(LogBwCore, Warning, "No tower of the rules is called %s: the hand stays empty.",
                       *ForcedBuildTowerName);
            }
            // Emptied so the name is looked up once; later frames keep the forced location but
            // leave the hand to other changes.
            ForcedBuildTowerName.Empty();
        }
        HitPoint = *ForcedBuildLocation;
        HoveredTower.Reset();
        bIntoWorld = true;
    }
    // The scripted merge preview's partner stands in for the tower under the pointer.
    if (MergeSourceTower.IsValid() && MergePreviewPartner.IsValid())
    {
        HoveredTower = MergePreviewPartner;
    }
    if (bIntoWorld)
    {
        FVector Ground = HitPoint;
        FVector Origin;
        FVector Direction;
        // The ray must not run level with the ground, or the division by Direction.Z below would
        // blow up. When any of these tests fails, the plain hit point is the ground.
        if (bTraced && !ForcedBuildLocation && (HoveredTower.IsValid() || HoveredFoliage.IsValid()) &&
            CursorGroundPoint &&
            DeprojectScreenPositionToWorld(static_cast<float>(Mouse.X), static_cast<float>(Mouse.Y), Origin,
                                           Direction) &&
            std::fabs(Direction.Z) > 1e-8)
        {
            // Over a tower or foliage the ground point slides along at the height it had.
            const double Along = (CursorGroundPoint->Z - Origin.Z) / Direction.Z;
            // From a height of 1000 with Direction.Z at -0.5 and the ground at 0, Along is 2000.
            // Zero or less would put the point at or behind the camera, so the hit point is kept.
            if (Along > 0.0)
            {
                Ground = Origin + Direction * Along;
            }
        }
        CursorGroundPoint = Ground;
    }
    // A level the purse no longer covers steps down, one a frame.
    if (BuildTowerIndex != -1 && BuildLevel > 1 && GetSpendableGold() < GetBuildPrice())
    {
        // Level 1 is the floor: a tower too dear even there stays in hand, and MustSaveForHand
        // turns its click into saving. Combinations don't come here, as they are held at level 1.
        --BuildLevel;
    }
    // The hand goes before a moving tower. Left unset, there is nothing to place, so no check runs
    // and no ghost shows.
    TOptional<FBwTowerSpec> Spec;
    if (!BuildComboParts.empty())
    {
        Spec = BuildComboSpec;
    }
    else if (FindDefinition(State, BuildTowerIndex))
    {
        Spec = GetSpecInHand();
    }
    else if (const ABwTowerBase* const Moving = MovingTower.Get(); Moving && Moving->HasSpec())
    {
        // While a tower is being taken apart, the part coming out is what needs a place, not the
        // whole tower.
        Spec = bTakingApart ? TakeApartPlan.Part : Moving->Spec;
    }
    UBwPlacementSubsystem* const Placement = World ? World->GetSubsystem<UBwPlacementSubsystem>() : nullptr;
    // Over another tower no check runs, so PointerSpot stays empty and the click can select that
    // tower. The moving tower itself doesn't count as another.
    const bool bOverOtherTower = HoveredTower.IsValid() && HoveredTower != MovingTower;
    if (bIntoWorld && Spec && State && State->Rules && Placement && !bOverOtherTower)
    {
        FBwPlacementCheck Check = Placement->CheckPlacement(State->Rules, *Spec, HitPoint, MovingTower.Get());
        // This rule and the beam rule below are asked only while the result is still Ok, so an
        // earlier refusal keeps its own reason.
        if (Check.Result == EBwPlacement::Ok && bTakingApart && !ClearsTakenApartTower(Check.Location))
        {
            Check.Result = EBwPlacement::Overlaps;
        }
        if (Check.Result == EBwPlacement::Ok && !BuildComboParts.empty() &&
            !Placement->IsSpotInBeaconBeam(State->Rules, *Spec, Check.Location))
        {
            Check.Result = EBwPlacement::NotInBeam;
        }
        // A refused spot still counts as on the map; the ghost can then show the refusal and the
        // click can say why.
        bCursorOnMap = Check.Result != EBwPlacement::OffMap;
        if (Check.Result == EBwPlacement::Ok)
        {
            // Other results keep the default check made at the top of the method, which gives no
            // stale warning for a spot that can't be used.
            WallOffCheck = Placement->CheckWallOff(*Spec, {Check.Location}, MovingTower.Get());
        }
        PointerSpot = Check;
    }
    // Spawned at the first need and then kept, hidden or shown. If the spawn gives nothing, the
    // next frame tries again.
    if (!Ghost && World && (Spec || BuildTowerIndex != -1))
    {
        Ghost = World->SpawnActor<ABwBuildGhost>();
    }
    if (!Ghost)
    {
        return;
    }
    if (bCursorOnMap && Spec && PointerSpot && !bDraggingRow)
    {
        const bool bMoveBlocked = MovingTower.IsValid() && IsMoveBlockedBySavings(MovingTower.Get());
        // The ghost also asks that the spot reaches the path, while HandleWorldClick goes by
        // Result alone.
        const bool bOk = PointerSpot->Result == EBwPlacement::Ok && PointerSpot->bReachesPath && !bMoveBlocked;
        // A rise in the cut-off count warns, for example from 2 to 3, while an unchanged count
        // doesn't. With savings queued it also warns that a click would save and not build.
        const bool bWarn = WallOffCheck.CutOffBefore < WallOffCheck.CutOffAfter ||
                           (BuildTowerIndex != -1 && !GetSavingQueue().empty() && MustSaveForHand());
        Ghost->ShowTower(*Spec, PointerSpot->Location, bOk, bWarn);
    }
    else
    {
        Ghost->SetActorHiddenInGame(true);
    }
}

// The part must stand beyond move reach of the rest, which stays at the tower's own place. With no
// moving tower there is nothing to clear.
bool ABwPlayerController::ClearsTakenApartTower(const FVector& Spot) const
{
    const ABwTowerBase* const Tower = MovingTower.Get();
    if (!Tower)
    {
        return true;
    }
    return BwIsBeyondMoveReach(TakeApartPlan.Part, TakeApartPlan.Rest, Spot, Tower->GetActorLocation());
}

// One click has one taker, tried in this order: a running move or take-apart, a merge, selecting a
// tower, then building or saving. Changing the order changes what a click does when several could
// apply.
void ABwPlayerController::HandleWorldClick()
{
    if (bFocusMarkMode || bExtractPickMode)
    {
        return;
    }
    if (ABwTowerBase* const Moving = MovingTower.Get())
    {
        // A click on the moving tower itself calls the move off, and this comes before the spot is
        // looked at.
        if (Moving == HoveredTower.Get())
        {
            KeepTowerAsItIs();
            return;
        }
        // No verdict, as over another tower, does nothing and keeps the move going, so the player
        // can click elsewhere.
        if (!PointerSpot)
        {
            return;
        }
        if (PointerSpot->Result != EBwPlacement::Ok)
        {
            ShowMessage(FString::Printf("Can't %s it there: %s.", bTakingApart ? "place" : "move",
                                        *BwPlacementText(PointerSpot->Result).ToString()));
            return;
        }
        if (IsMoveBlockedBySavings(Moving))
        {
            ShowSavingsBlock();
            return;
        }
        // The warning goes first: a listen host refuses at once, and its refusal must be the line that stays.
        if (const FText Warning = BwWallOffWarningText(WallOffCheck); !Warning.IsEmpty())
        {
            ShowMessage(Warning.ToString() + ".");
        }
        if (bTakingApart)
        {
            ServerExtractTower(Moving, TakeApartPart, PointerSpot->Location);
        }
        else
        {
            ServerMoveTower(Moving, PointerSpot->Location);
        }
        // Dropped last, because the requests above still read the part and the spot.
        CancelMoveState();
        return;
    }
    if (MergeSourceTower.IsValid())
    {
        ClickWhileMerging(HoveredTower.Get());
        return;
    }
    ABwTowerBase* Tower = HoveredTower.Get();
    // With an empty hand a near miss may still mean a tower, so the towers under the cursor are
    // tried. Foliage that was hit keeps the click for itself.
    if (!Tower && BuildTowerIndex == -1)
    {
        FVector2D Mouse;
        if (!HoveredFoliage.IsValid() && GetPointerPosition(Mouse))
        {
            const TArray<ABwTowerBase*> Under = TowersUnderCursor(Mouse, nullptr);
            Tower = Under.empty() ? nullptr : Under.front();
        }
        if (!Tower)
        {
            // A click that finds no tower clears the selection and picks the foliage under the
            // pointer, or none over bare ground.
            SelectedTower.Reset();
            MultiSelection.clear();
            PickedFoliage = HoveredFoliage;
            return;
        }
    }
    if (!Tower)
    {
        if (!PointerSpot)
        {
            return;
        }
        if (PointerSpot->Result != EBwPlacement::Ok)
        {
            ShowMessage(FString::Printf("Can't build there: %s.", *BwPlacementText(PointerSpot->Result).ToString()));
            // The foliage in the way becomes the picked one, just as if it had been clicked with
            // an empty hand.
            PickedFoliage = PointerSpot->BlockingFoliage;
            return;
        }
        if (const FText Warning = BwWallOffWarningText(WallOffCheck); !Warning.IsEmpty())
        {
            ShowMessage(Warning.ToString() + ".");
        }
        if (MustSaveForHand())
        {
            const FBwSavingFor Entry = MakeHandSavingFor();
            ServerSaveFor(PointerSpot->Location, Entry.TowerIndex, Entry.Level, Entry.Branch, Entry.ComboParts);
            return;
        }
        // Only the parts are sent, without a level or way: a combination in hand is always at
        // level 1.
        if (!BuildComboParts.empty())
        {
            ServerBuildCombo(PointerSpot->Location, BuildComboParts);
            return;
        }
        // A way not yet in effect goes out as -1. The hand isn't emptied here, so the next click
        // can place another of the same tower.
        ServerBuildTower(PointerSpot->Location, BuildTowerIndex, BuildLevel, HasBranchInHand() ? BuildBranch : -1);
        return;
    }
    ClickTowerToSelect(Tower);
}
