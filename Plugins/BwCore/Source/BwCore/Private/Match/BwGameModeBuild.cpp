/*
 * Turns build and upgrade requests into towers and payments, for a single tower, a combo of
 * several towers, or a row of either. A build runs through its checks in a fixed order: general
 * refusals, what may be built, saving holds, gold, then placement. Only after the tower has
 * spawned is the gold taken, so a refused or failed build costs nothing. The build handlers answer
 * with an empty string on success and with the text to show the player otherwise. A row calls the
 * single handlers once per spot, so each spot is checked and paid for on its own.
 */
#include "BwLog.h"
#include "Diagnostics/BwBalanceLog.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Match/BwGameMode.h"
#include "Match/Purses/BwPurses.h"
#include "Match/Savings/BwSavings.h"
#include "Players/BwBuildCosts.h"
#include "Players/BwGameState.h"
#include "Players/BwMergeTowerList.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerState.h"
#include "Players/BwSavingList.h"
#include "Profile/BwComboKeys.h"
#include "Profile/BwComboSpec.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwLevelRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwNumberText.h"
#include "WorldActors/BwTowerBase.h"

#include <algorithm>

namespace BwGameModeBuildPrivate
{
// The limit itself is allowed: 40 parts pass and 41 are refused.
constexpr int32 MostComboParts = 40;

// The first refusals every build handler shares; empty when building may go on.
FString CheckCanBuild(const ABwGameMode& GameMode, const AController* Controller)
{
    if (FString Refusal = GameMode.GetWatchRefusal(Controller); !Refusal.IsEmpty())
    {
        return Refusal;
    }
    // The handlers use LoadedRules and the game state without testing them again, so this check
    // has to come before anything else they do.
    if (!GameMode.LoadedRules || !GameMode.GetBwGameState())
    {
        return "The game has no rules loaded, so nothing can be built.";
    }
    return GameMode.GetMatchOverRefusal();
}

// The level a build is made at: at most 1000 and at least 1; a tower that branches, asked for without a way,
// stops below its branch point.
int32 CapLevel(const FBwTowerSpec& Spec, const int32 Level, const int32 Branch)
{
    // With BranchTier 4, two branches and no way chosen, a request for level 6 gives 3, the last
    // level before the split. With BranchIndex 1 the same request gives 6.
    int32 Cap = BwMostTowerLevel;
    const bool bValidBranch = Branch >= 0 && Branch < static_cast<int32>(Spec.Branches.size());
    // BranchTier has to be above 1 here, which keeps the cap from falling below level 1.
    if (!bValidBranch && Spec.ChosenBranch == -1 && Spec.BranchTier > 1 && Spec.Branches.size() > 1)
    {
        Cap = Spec.BranchTier - 1;
    }
    // The lower bound is applied last, so a level of 0 or below becomes 1.
    return std::max(std::min(Level, Cap), 1);
}

// The flag is an optional output: a caller that doesn't need it passes null, and nothing is
// written.
void SetFlag(bool* const Flag, const bool bValue)
{
    if (Flag)
    {
        *Flag = bValue;
    }
}

// What every build does once its tower stands: the build event, the payment, the saving crossed off and the
// balance log's line.
void PayForBuild(ABwGameMode& GameMode, AController* const Controller, const ABwTowerBase& Tower,
                 const FVector& Location, ABwPlayerState* const PurseOwner, const int64 Cost,
                 const FBwSavingFor& Planned, const int32 Wave)
{
    GameMode.SendGameEvent("Game.Build", Location);
    // AddGold takes a signed amount, so spending is passed as a negative. PurseOwner may be null,
    // the case in which the handlers measure the price against the game state's gold.
    GameMode.GetPurses().AddGold(PurseOwner, -Cost, EBwGoldSource::Spending);
    GameMode.GetSavings().NoteSavingBought(Controller, Planned);
    if (UBwBalanceLog* const BalanceLog = UBwBalanceLog::Get(&GameMode))
    {
        BalanceLog->WriteBuildEvent(Tower, Controller, Cost, Wave);
    }
}
} // namespace BwGameModeBuildPrivate

// Builds one tower and returns an empty string, or returns why it couldn't. bOutShortOfGold
// becomes true only for the gold refusal, which is how TryBuildRow tells an empty purse from a bad
// spot.
FString ABwGameMode::TryBuildTower(AController* Controller, const FVector& Location, const int32 TowerIndex,
                                   const int32 Level, const int32 BranchIndex, bool* bOutShortOfGold)
{
    using namespace BwGameModeBuildPrivate;
    // Cleared before the first return, so a refusal for another reason can't leave an old true
    // behind.
    SetFlag(bOutShortOfGold, false);
    const FString Refusal = CheckCanBuild(*this, Controller);
    if (!Refusal.IsEmpty())
    {
        return Refusal;
    }
    // The index is checked before it reaches the array. An index out of range and an empty entry
    // both leave Kind null and share the refusal below.
    const bool bValidIndex = TowerIndex >= 0 && TowerIndex < static_cast<int32>(LoadedRules->Towers.size());
    const UBwTowerDefinition* const Kind = bValidIndex ? LoadedRules->Towers[TowerIndex].Get() : nullptr;
    ABwGameState* const State = GetBwGameState();
    if (!Kind || (Kind->bEndlessOnly && !State->bEndless))
    {
        return "That tower isn't available in this mode.";
    }
    const FString TowerName = BwGetTowerDisplayName(Kind->Spec, this);
    if (!State->IsTowerAvailable(Kind))
    {
        return FString::Printf("%s isn't in this puzzle.", *TowerName);
    }

    // From here on the capped level counts, not the requested one: the saving, the price, the
    // spawn and the messages must agree on it.
    const int32 BuildLevel = CapLevel(Kind->Spec, Level, BranchIndex);
    const FBwSavingFor Planned =
        BwMakeBuildSavingFor(LoadedRules, TowerIndex, BuildLevel, BranchIndex, BwMostTowerLevel);
    // The hold is asked about before gold, so a player who is saving hears that reason first and
    // the short of gold flag stays false. Planned goes along so that the hold can be judged
    // against this very purchase.
    const FString Hold = GetSavings().GetSavingHoldRefusal(Controller, &Planned);
    if (!Hold.IsEmpty())
    {
        return Hold;
    }
    // The branch is applied before pricing, so the cost is that of the chosen way up to
    // BuildLevel, not just of its last level.
    const FBwTowerSpec Spec = Kind->Spec.AtTier(BuildLevel, BranchIndex);
    const int64 Cost = Spec.GetCostToTier(BuildLevel, LoadedRules);
    ABwPlayerState* const PurseOwner = GetPurses().GetPurseOwner(Controller);
    // Without a purse owner the gold on the game state pays. Having exactly the price is enough:
    // 100 gold buys a tower that costs 100.
    if ((PurseOwner ? PurseOwner->Gold : State->Gold) < Cost)
    {
        SetFlag(bOutShortOfGold, true);
        return BuildLevel <= 1 ? FString::Printf("Not enough gold: %s costs %s.", *TowerName,
                                                 *BwWholeNumberString(static_cast<double>(Kind->Spec.Cost)))
                               : FString::Printf("Not enough gold: %s at level %d costs %s.", *TowerName, BuildLevel,
                                                 *BwWholeNumberString(static_cast<double>(Cost)));
    }

    UBwPlacementSubsystem* const Placement = UWorld::GetSubsystem<UBwPlacementSubsystem>(GetWorld());
    const FBwPlacementCheck Check =
        Placement ? Placement->CheckPlacement(LoadedRules, Kind->Spec, Location, nullptr) : FBwPlacementCheck();
    if (Check.Result != EBwPlacement::Ok)
    {
        return FString::Printf("Can't build there: %s.", *BwPlacementText(Check.Result).ToString());
    }
    ABwPlayerState* const Builder = BwGetPlayerState(Controller);
    // The tower goes to the location the placement check gave back, which is also the one used for
    // the build event and the log, rather than to the requested one.
    ABwTowerBase* const Tower =
        SpawnTower(Spec, Kind->TowerClass.Get(), Check.Location, Builder, BuildLevel, BranchIndex, -1, false);
    if (!Tower)
    {
        return "The tower couldn't be built.";
    }

    // This must stay after the null check on the tower, since it takes the gold and crosses off
    // the saving.
    PayForBuild(*this, Controller, *Tower, Check.Location, PurseOwner, Cost, Planned, GetCurrentWaveNumber());
    if (Builder)
    {
        Builder->NoteTowerBuilt(TowerName);
    }
    const FString LevelText = BuildLevel >= 2 ? FString::Printf(" at level %d", BuildLevel) : FString();
    // The way is read from the spawned tower, not from BranchIndex, so the log tells what stands
    // there. An index outside the branches leaves the text out.
    const int32 Way = Tower->Spec.ChosenBranch;
    const FString WayText = Way >= 0 && Way < static_cast<int32>(Tower->Spec.Branches.size())
                                ? ", the " + Tower->Spec.Branches[static_cast<size_t>(Way)].Name.ToString() + " way"
                                : FString();
    UE_LOG(LogBwCore, Log, "%s built %s%s%s at (%.0f, %.0f) (%lld gold left).", *GetActorName(Controller),
           *Kind->Spec.DisplayName.ToString(), *LevelText, *WayText, Check.Location.X, Check.Location.Y,
           static_cast<long long>(PurseOwner ? PurseOwner->Gold : State->Gold));
    return FString();
}

// Follows the same path as TryBuildTower, but the spec, name and price come from the list of
// parts, and the spot must also lie in a beam.
FString ABwGameMode::TryBuildCombo(AController* Controller, const FVector& Location, const TArray<int32>& TowerIndices,
                                   bool* bOutShortOfGold)
{
    using namespace BwGameModeBuildPrivate;
    SetFlag(bOutShortOfGold, false);
    const FString Refusal = CheckCanBuild(*this, Controller);
    if (!Refusal.IsEmpty())
    {
        return Refusal;
    }
    // Only the first tower of each role may be a part. The same index may appear more than once,
    // because each entry is tested by itself.
    const TArray<int32> Firsts = BwFirstTowerOfEachRole(*LoadedRules);
    const auto IsFirstOfRole = [&Firsts](const int32 Index)
    { return std::find(Firsts.begin(), Firsts.end(), Index) != Firsts.end(); };
    // Besides refusing lists that are too short, this vets the indices, and the lookups in Towers
    // further down rely on that.
    if (TowerIndices.size() < 2 || !std::all_of(TowerIndices.begin(), TowerIndices.end(), IsFirstOfRole))
    {
        return "That isn't a combo.";
    }
    if (TowerIndices.size() > MostComboParts)
    {
        return FString::Printf("That combo has %d towers, more than %d can be placed at once: make it by merging.",
                               static_cast<int32>(TowerIndices.size()), MostComboParts);
    }
    ABwGameState* const State = GetBwGameState();
    if (BwHasEndlessOnlyTower(TowerIndices, LoadedRules) && !State->bEndless)
    {
        return "That combo has a tower that's only in endless mode.";
    }
    // A combo is no way round a puzzle's list: each part must be one the puzzle lets be built.
    for (const int32 Index : TowerIndices)
    {
        const UBwTowerDefinition* const Part = LoadedRules->Towers[static_cast<size_t>(Index)].Get();
        if (!State->IsTowerAvailable(Part))
        {
            return FString::Printf("%s isn't in this puzzle.", *BwGetTowerDisplayName(Part->Spec, this));
        }
    }
    const FBwLevelledTower Combo = BwComboSpec(TowerIndices, *LoadedRules, BwGetActiveThemeNamingRules(this));
    const FString ComboName = Combo.Spec.DisplayName.ToString();
    const FBwSavingFor Planned = BwMakeComboSavingFor(TowerIndices);
    const FString Hold = GetSavings().GetSavingHoldRefusal(Controller, &Planned);
    if (!Hold.IsEmpty())
    {
        return Hold;
    }
    // The price comes from the parts' costs, not from the merged spec. The same figure is checked,
    // charged and handed to SpawnTower.
    const int64 Cost = BwSumTowerCosts(TowerIndices, LoadedRules);
    ABwPlayerState* const PurseOwner = GetPurses().GetPurseOwner(Controller);
    if ((PurseOwner ? PurseOwner->Gold : State->Gold) < Cost)
    {
        SetFlag(bOutShortOfGold, true);
        return FString::Printf("Not enough gold: %s costs %s.", *ComboName,
                               *BwWholeNumberString(static_cast<double>(Cost)));
    }

    UBwPlacementSubsystem* const Placement = UWorld::GetSubsystem<UBwPlacementSubsystem>(GetWorld());
    FBwPlacementCheck Check =
        Placement ? Placement->CheckPlacement(LoadedRules, Combo.Spec, Location, nullptr) : FBwPlacementCheck();
    // A combo is a merge made at once, and merges are made in a Beacon's beam.
    if (Check.Result == EBwPlacement::Ok && !Placement->IsSpotInBeaconBeam(LoadedRules, Combo.Spec, Check.Location))
    {
        // Only a spot that passed the ordinary check gets here, so a more basic refusal is never
        // replaced by the beam one.
        Check.Result = EBwPlacement::NotInBeam;
    }
    if (Check.Result != EBwPlacement::Ok)
    {
        return FString::Printf("Can't build there: %s.", *BwPlacementText(Check.Result).ToString());
    }
    // The first part decides which actor class is spawned, so the order of TowerIndices matters
    // even though the spec is made from all of them.
    const UBwTowerDefinition* const First = LoadedRules->Towers[static_cast<size_t>(TowerIndices[0])].Get();
    ABwTowerBase* const Tower = SpawnTower(Combo.Spec, First->TowerClass.Get(), Check.Location,
                                           BwGetPlayerState(Controller), 1, -1, Cost, false);
    if (!Tower)
    {
        return "The tower couldn't be built.";
    }

    PayForBuild(*this, Controller, *Tower, Check.Location, PurseOwner, Cost, Planned, GetCurrentWaveNumber());
    UE_LOG(LogBwCore, Log, "%s built the combo %s (%s) at (%.0f, %.0f) (%lld gold left).", *GetActorName(Controller),
           *ComboName, *BwComboKeyOfTowers(TowerIndices, *LoadedRules), Check.Location.X, Check.Location.Y,
           static_cast<long long>(PurseOwner ? PurseOwner->Gold : State->Gold));
    return FString();
}

// Builds at each location in turn, a combo when ComboParts has entries and a single tower
// otherwise. The row counts as a success once one tower stands; OutBuilt, which may be null, tells
// how many do.
FString ABwGameMode::TryBuildRow(AController* Controller, const TArray<FVector>& Locations, const int32 TowerIndex,
                                 const int32 Level, const int32 BranchIndex, const TArray<int32>& ComboParts,
                                 int32* OutBuilt)
{
    using namespace BwGameModeBuildPrivate;
    // Set at once, so the early returns below report no towers.
    if (OutBuilt)
    {
        *OutBuilt = 0;
    }
    if (Locations.empty())
    {
        return "There's nowhere to build.";
    }
    // A saving hold turns down the whole row before any spot is tried. Without rules this is
    // skipped, and the handlers called in the loop give the refusal.
    if (LoadedRules)
    {
        const FBwSavingFor Planned =
            ComboParts.empty() ? BwMakeBuildSavingFor(LoadedRules, TowerIndex, Level, BranchIndex, BwMostTowerLevel)
                               : BwMakeComboSavingFor(ComboParts);
        const FString Hold = GetSavings().GetSavingHoldRefusal(Controller, &Planned);
        if (!Hold.IsEmpty())
        {
            return Hold;
        }
    }

    int32 Built = 0;
    int32 Refused = 0;
    bool bOutOfGold = false;
    FString FirstRefusal;
    // Gold is spent in list order, so the earlier locations come first when it doesn't stretch to
    // all of them.
    for (const FVector& Location : Locations)
    {
        bool bShortOfGold = false;
        const FString Result = ComboParts.empty()
                                   ? TryBuildTower(Controller, Location, TowerIndex, Level, BranchIndex, &bShortOfGold)
                                   : TryBuildCombo(Controller, Location, ComboParts, &bShortOfGold);
        if (Result.IsEmpty())
        {
            ++Built;
            continue;
        }
        // The next spot would cost the same, so the row ends here. Take five spots where the first
        // is blocked, the second is built and the third lacks gold: Built is 1, Refused is 1, and
        // the last two are never tried.
        if (bShortOfGold)
        {
            // If nothing has been built, lack of gold replaces an earlier refusal about a spot, as
            // it is what stopped the row.
            if (Built == 0)
            {
                FirstRefusal = Result;
            }
            bOutOfGold = true;
            break;
        }
        if (FirstRefusal.IsEmpty())
        {
            FirstRefusal = Result;
        }
        ++Refused;
    }
    if (OutBuilt)
    {
        *OutBuilt = Built;
    }
    const FString RefusedText = Refused > 0 ? FString::Printf(", %d spots refused", Refused) : FString();
    UE_LOG(LogBwCore, Log, "%s built a row: %d of %d towers%s%s.", *GetActorName(Controller), Built,
           static_cast<int32>(Locations.size()), *RefusedText, bOutOfGold ? ", out of gold" : "");
    // Refusals are dropped once something was built; then only the log and OutBuilt show that the
    // row is incomplete.
    return Built > 0 ? FString() : FirstRefusal;
}

// Takes the gold and raises the tower without looking at the purse, so whether the price can be
// paid must be settled before the call.
void ABwGameMode::PayAndLevelUpTower(AController* Controller, ABwTowerBase* Tower, const int64 Cost,
                                     const int32 BranchIndex)
{
    if (!Tower)
    {
        return;
    }
    GetPurses().AddGold(GetPurses().GetPurseOwner(Controller), -Cost, EBwGoldSource::Spending);
    Tower->LevelUp(Cost, BranchIndex);
    if (UBwBalanceLog* const BalanceLog = UBwBalanceLog::Get(this))
    {
        // Written after LevelUp, so the log sees the tower in its upgraded state.
        BalanceLog->WriteUpgradeEvent(*Tower, Controller, Cost, GetCurrentWaveNumber());
    }
}
