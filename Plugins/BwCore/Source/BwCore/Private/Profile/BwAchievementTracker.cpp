/*
 * Polls the match through the installed hooks and turns what it sees into earned achievements,
 * stored bests and discovered combos. Each look first gathers facts from the towers into the
 * component's counters and sets, then UpdateBests measures the achievements of the rules against
 * them, and a finished match has its bests saved. NoteDeed feeds the same counters from outside
 * the look. Awards and new combos are saved to the profile at once, while bests wait in GameBests
 * until SaveProgress. HUD notices follow only after a successful save.
 */
#include "Profile/BwAchievementTracker.h"

#include "BwLog.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Math/MathUtility.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Profile/BwAchievementProgress.h"
#include "Profile/BwComboKeys.h"
#include "Profile/BwComboSpec.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwAchievementTypes.h"
#include "Rules/BwGameRules.h"
#include "TowerNumbers/BwFusionTable.h"
#include "TowerNumbers/BwSignatureFusion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace BwAchievementTrackerPrivate
{
constexpr float CheckSeconds = 0.5f;

// Automated runs and self tests earn nothing, unless the run is the achievement test itself.
bool TracksOnThisCommandLine()
{
    const FString CommandLine = FCommandLine::Get();
    // Tested first, so the achievement test tracks even when an automation switch is also given.
    if (FParse::Param(CommandLine, "BwAchievementTest"))
    {
        return true;
    }
    // SelfTest is searched for as plain text in any letter case, so a longer argument that
    // contains it also turns tracking off.
    return !FParse::Param(CommandLine, "BwAutoPlay") && !FParse::Param(CommandLine, "BwBotAsHost") &&
           !FParse::Param(CommandLine, "BwAutoPlayAll") && !CommandLine.Contains("SelfTest", ESearchCase::IgnoreCase);
}

int32 RoundedAmount(const FBwAchievement& Achievement)
{
    // Rounds to the nearest whole number but never below 1: 2.5 gives 3, and 0 gives 1.
    // SignatureTower relies on this when it subtracts 1 to get a table row.
    return FMath::Max(FMath::TruncToInt32(std::floor(Achievement.Amount + 0.5f)), 1);
}

bool IsMerged(const FBwTrackedTower& Tower)
{
    return Tower.Spec.Generation > 0;
}

bool IsMergedBy(const FBwTrackedTower& Tower, const APlayerState& Player)
{
    return std::find(Tower.MergedByPlayers.begin(), Tower.MergedByPlayers.end(), &Player) !=
           Tower.MergedByPlayers.end();
}

FText NameOf(const FBwAchievement& Achievement)
{
    // The id stands in for a missing display name, so that the toast has a title.
    return Achievement.DisplayName.IsEmpty() ? FText::FromString(Achievement.Id.ToString()) : Achievement.DisplayName;
}
} // namespace BwAchievementTrackerPrivate

FBwAchievementHooks& BwAchievementHooks()
{
    // Built on the first call, so hooks can be installed at start-up in whatever order their
    // owners run. All trackers share this one set.
    static FBwAchievementHooks Hooks;
    return Hooks;
}

UBwAchievementTracker::UBwAchievementTracker()
{
    PrimaryComponentTick.bCanEverTick = true;
    PrimaryComponentTick.bStartWithTickEnabled = true;
}

void UBwAchievementTracker::BeginPlay()
{
    Super::BeginPlay();
    const APlayerController* const Controller = GetOwner<APlayerController>();
    // On a host the controllers of remote players exist too; the local check leaves those players
    // to the trackers on their own machines.
    bTracking = Controller && Controller->IsLocalController() && BwAchievementTrackerPrivate::TracksOnThisCommandLine();
    // With the tick off, LookAtMatch is never reached, so this one switch keeps the component
    // idle.
    SetComponentTickEnabled(bTracking);
}

void UBwAchievementTracker::EndPlay(const EEndPlayReason::Type Reason)
{
    // The last chance to store bests when the player leaves before the match ends. It returns at
    // once if nothing is waiting.
    SaveProgress();
    Super::EndPlay(Reason);
}

void UBwAchievementTracker::TickComponent(const float DeltaTime, const ELevelTick TickType,
                                          FActorComponentTickFunction* const ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    CheckCountdown -= DeltaTime;
    if (CheckCountdown > 0.0f)
    {
        return;
    }
    // Starts again from the full interval instead of carrying the overshoot over, so a two-second
    // hitch leads to one look, not four. The countdown begins at 0, which makes the first tick
    // look at once.
    CheckCountdown = BwAchievementTrackerPrivate::CheckSeconds;
    LookAtMatch();
}

void UBwAchievementTracker::LookAtMatch()
{
    const APlayerController* const Controller = GetOwner<APlayerController>();
    const APlayerState* const Player = Controller ? Controller->GetPlayerState<APlayerState>() : nullptr;
    const UWorld* const World = GetWorld();
    // The player state may not be there yet; the next look simply tries again.
    if (!Player || !World)
    {
        return;
    }
    if (const auto& GetTowers = BwAchievementHooks().GetTowers)
    {
        for (const FBwTrackedTower& Tower : GetTowers(*World))
        {
            // A tower whose spec has no traits is passed over and counts for nothing.
            if (!Tower.Spec.Traits.empty())
            {
                LookAtTower(Tower, *Player);
            }
        }
    }
    // Must come after the towers, so that an achievement reached by a tower seen in this look is
    // awarded now and its progress is part of the save below.
    UpdateBests();
    const TOptional<FBwTrackedMatch> Match = GetMatch();
    // This holds on every look after the end, but SaveProgress returns early unless a best has
    // risen since the last save.
    if (Match && (Match->Phase == EBwMatchPhase::Won || Match->Phase == EBwMatchPhase::Lost))
    {
        SaveProgress();
    }
}

void UBwAchievementTracker::LookAtTower(const FBwTrackedTower& Tower, const APlayerState& Player)
{
    using namespace BwAchievementTrackerPrivate;
    const bool bOwned = Tower.OwningPlayer == &Player;
    const bool bHelped = IsMergedBy(Tower, Player);
    const bool bMerged = IsMerged(Tower);
    // The owner counts as one and each entry in MergedByPlayers as one, and the total must reach
    // three: an owner and two entries qualify, an owner and one entry do not.
    if (bMerged && (bOwned || bHelped) &&
        (Tower.OwningPlayer ? 1 : 0) + static_cast<int32>(Tower.MergedByPlayers.size()) > 2)
    {
        bPotluck = true;
    }
    if (bOwned)
    {
        if (bMerged)
        {
            bMadeMerge = true;
            NoteMergedTower(Tower);
        }
        else
        {
            // A set, because the same tower is seen again on each look. Ids are never removed, so
            // a tower that is later sold, lost or merged still counts as built.
            BuiltTowerIds.insert(Tower.SimId);
        }
        // Rank, tier and damage are taken from owned towers only. A tower the player merely helped
        // to merge adds its fusions and combo, but no bests.
        BestMegaRank = FMath::Max(BestMegaRank, Tower.Spec.MegaRank);
        BestTier = FMath::Max(BestTier, Tower.Tier);
        BestTowerDamage = FMath::Max(BestTowerDamage, Tower.TotalDamage);
    }
    else if (bMerged && bHelped)
    {
        NoteMergedTower(Tower);
    }
}

// Asks the hook afresh on each call and keeps nothing, so a caller should hold on to one result if
// its checks must agree with each other.
TOptional<FBwTrackedMatch> UBwAchievementTracker::GetMatch() const
{
    const UWorld* const World = GetWorld();
    const auto& Hook = BwAchievementHooks().GetMatch;
    return World && Hook ? Hook(*World) : TOptional<FBwTrackedMatch>();
}

void UBwAchievementTracker::UpdateBests()
{
    using namespace BwAchievementTrackerPrivate;
    const TOptional<FBwTrackedMatch> Match = GetMatch();
    // Sandbox games and watched games neither raise bests nor award anything. The achievement list
    // comes from the rules, so without them there is nothing to measure.
    if (!Match || !Match->Rules || Match->bSandbox || Match->bWatching)
    {
        return;
    }
    const UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    for (const FBwAchievement& Achievement : Match->Rules->Achievements)
    {
        if (BwAchievementShowsProgress(Achievement.Kind))
        {
            const float Progress = GetProgress(Achievement);
            // Creates the entry at 0 on first use, so progress of 0 never marks the bests as
            // unsaved. The stored value only rises.
            float& Best = GameBests[Achievement.Id];
            if (Progress > Best)
            {
                Best = Progress;
                bBestsSaved = false;
            }
        }
        // Having no points is what marks an achievement as not yet earned. This works because
        // Award gives at least one point, and it keeps later looks from awarding it again.
        if (IsConditionMet(Achievement) && Profile->GetAchievementPoints(Achievement.Id) < 1)
        {
            Award(Achievement);
        }
    }
}

void UBwAchievementTracker::Award(const FBwAchievement& Achievement)
{
    // One or two skill points, three or four for a hard one.
    const int32 Points = (Achievement.bHard ? 3 : 1) + std::rand() % 2;
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    Profile->AddEarnedAchievement(Achievement.Id, Points);
    // The toast comes after the save, so the player isn't told of an award that failed to reach
    // the disk.
    if (!UBwPlayerProfile::Save(Profile))
    {
        UE_LOG(LogBwCore, Warning, "Achievements: couldn't save the profile after earning %s.",
               *Achievement.Id.ToString());
        return;
    }
    UE_LOG(LogBwCore, Log, "Achievement earned: %s (+%d skill points).", *Achievement.Id.ToString(), Points);
    APlayerController* const Controller = GetOwner<APlayerController>();
    if (Controller && BwAchievementHooks().ShowAchievementToast)
    {
        BwAchievementHooks().ShowAchievementToast(*Controller, BwAchievementTrackerPrivate::NameOf(Achievement),
                                                  Achievement.Description, Points);
    }
}

void UBwAchievementTracker::SaveProgress()
{
    if (bBestsSaved)
    {
        return;
    }
    // A failed save is not tried again in this game.
    bBestsSaved = true;
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    bool bRose = false;
    for (const auto& [Id, Best] : GameBests)
    {
        // An earned achievement needs no stored best any more.
        if (Profile->GetAchievementPoints(Id) < 1)
        {
            // The |= makes the call for every entry. A short-circuiting || would stop raising the
            // remaining bests after the first one that rose.
            bRose |= Profile->RaiseAchievementBest(Id, Best);
        }
    }
    // The profile is written only if at least one stored best went up.
    if (bRose && !UBwPlayerProfile::Save(Profile))
    {
        UE_LOG(LogBwCore, Warning, "Achievements: couldn't save the profile with this game's progress.");
    }
}

// Only counts. The next UpdateBests turns the counters into progress, marks the bests as unsaved
// and awards what was reached.
void UBwAchievementTracker::NoteDeed(const uint8 Deed)
{
    FoliageCleared += Deed == static_cast<uint8>(EBwDeed::ClearedFoliage) ? 1 : 0;
    BossesDefeated += Deed == static_cast<uint8>(EBwDeed::DefeatedBoss) ? 1 : 0;
}

float UBwAchievementTracker::GetProgress(const FBwAchievement& Achievement) const
{
    switch (Achievement.Kind)
    {
    case EBwAchievementKind::ReachWave:
    {
        const TOptional<FBwTrackedMatch> Match = GetMatch();
        // Matches BwAchievementProgress, which also takes only endless waves from the scoreboard.
        return Match && Match->bEndless ? static_cast<float>(Match->WaveNumber) : 0.0f;
    }
    case EBwAchievementKind::BuildTowers:
        return static_cast<float>(BuiltTowerIds.size());
    case EBwAchievementKind::MegaMerge:
        return static_cast<float>(BestMegaRank);
    case EBwAchievementKind::TowerDamage:
        return BestTowerDamage;
    case EBwAchievementKind::ClearFoliage:
        return static_cast<float>(FoliageCleared);
    case EBwAchievementKind::DefeatBoss:
        return static_cast<float>(BossesDefeated);
    case EBwAchievementKind::LevelTower:
        return static_cast<float>(BestTier);
    default:
        return 0.0f;
    }
}

bool UBwAchievementTracker::IsConditionMet(const FBwAchievement& Achievement) const
{
    using namespace BwAchievementTrackerPrivate;
    // Without a match nothing is met, not even the conditions below that read only the tracker's
    // own state.
    const TOptional<FBwTrackedMatch> Match = GetMatch();
    if (!Match)
    {
        return false;
    }
    // Winning achievements are for games with an end; an endless game never satisfies them,
    // whatever its phase.
    const bool bWon = Match->Phase == EBwMatchPhase::Won && !Match->bEndless;
    switch (Achievement.Kind)
    {
    case EBwAchievementKind::WinQuick:
        return bWon;
    case EBwAchievementKind::WinQuickHard:
        return bWon && Match->Rules && Match->bAtLeastHard;
    case EBwAchievementKind::WinQuickFlawless:
        return bWon && Match->Leaks == 0;
    case EBwAchievementKind::Merge:
        return bMadeMerge;
    case EBwAchievementKind::SignatureTower:
    {
        // The amount counts table rows from 1, while fusion ids start at 0: an amount of 3 asks
        // for id 2.
        const int32 Row = RoundedAmount(Achievement) - 1;
        // Ids are uint8, so the range check must come before the cast. Without it an amount of 257
        // would give row 256, wrap to 0 and match the first fusion.
        return Row >= 0 && Row <= 255 && FusionIdsMade.contains(static_cast<uint8>(Row));
    }
    case EBwAchievementKind::Potluck:
        return bPotluck;
    default:
        // Compares the unrounded progress and goal. Kinds that don't count toward an amount are
        // refused here, since GetProgress returns 0 for them and a goal of 0 would otherwise be
        // met.
        return BwAchievementShowsProgress(Achievement.Kind) &&
               GetProgress(Achievement) >= BwAchievementGoal(Achievement);
    }
}

void UBwAchievementTracker::NoteMergedTower(const FBwTrackedTower& Tower)
{
    // The insert doubles as the test for a first sighting. The tower comes by on each look, but
    // its fusions and combo are read once per simulation id.
    if (!MergedTowerIdsSeen.insert(Tower.SimId).second)
    {
        return;
    }
    for (const FBwFusionRow& Row : BwFusionTable())
    {
        // No break after a match, because one tower may carry several fusions. This runs before
        // the combo checks, so a combo known from earlier games still counts toward this game's
        // signature achievements.
        if (BwSpecHasFusion(Tower.Spec, Row.Id))
        {
            FusionIdsMade.insert(Row.Id);
        }
    }
    const FString Key = BwComboKey(Tower.Spec);
    if (Key.IsEmpty())
    {
        return;
    }
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    // False for a combo the profile already has; only a new one goes on to the save and the
    // notice.
    if (!Profile->AddCombo(Key))
    {
        return;
    }
    if (!UBwPlayerProfile::Save(Profile))
    {
        UE_LOG(LogBwCore, Warning, "Combos: couldn't save the profile after making %s.", *Key);
        return;
    }
    UE_LOG(LogBwCore, Log, "Combos: made %s (%s) for the first time (%d made).", *Key, *Tower.DisplayName.ToString(),
           static_cast<int32>(Profile->Combos.size()));
    APlayerController* const Controller = GetOwner<APlayerController>();
    if (Controller && BwAchievementHooks().AddKnownCombo)
    {
        BwAchievementHooks().AddKnownCombo(*Controller, Key);
    }
    // The list already contains the new key by now, and ShowComboNotice depends on skipping it.
    ShowComboNotice(Tower, Key, Profile->Combos);
}

void UBwAchievementTracker::ShowComboNotice(const FBwTrackedTower& Tower, const FString& Key,
                                            const TArray<FString>& Combos)
{
    const TOptional<FBwTrackedMatch> Match = GetMatch();
    APlayerController* const Controller = GetOwner<APlayerController>();
    const auto& Show = BwAchievementHooks().ShowComboDiscovered;
    if (!Match || !Match->Rules || !Controller || !Show)
    {
        return;
    }
    const UBwGameRules& Rules = *Match->Rules;
    const TOptional<TArray<int32>> Towers = BwParseComboKey(Key, Rules);
    // A key that doesn't parse under these rules, or one with more than three roles, gets no
    // notice, though it stays in the profile.
    if (!Towers || BwComboRoleCount(*Towers, Rules) > 3)
    {
        return;
    }
    // A signature tower is new unless another combo the player made carries the same fusion.
    const FBwFusionRow* const Fusion = BwFindFusion(Tower.Spec);
    bool bNewSignature = Fusion != nullptr;
    // Stops at the first other combo with the same fusion. With no fusion the loop never starts,
    // which is what makes reading Fusion->Id below valid.
    for (size_t Index = 0; bNewSignature && Index < Combos.size(); ++Index)
    {
        // The new key is left unset, or it would match its own fusion and no signature tower would
        // ever be new. Keys that don't parse are passed over the same way.
        const TOptional<TArray<int32>> Other =
            Combos[Index] == Key ? TOptional<TArray<int32>>() : BwParseComboKey(Combos[Index], Rules);
        const FBwFusionRow* const OtherFusion = Other ? BwFindFusion(BwComboSpec(*Other, Rules).Spec) : nullptr;
        bNewSignature = !(OtherFusion && OtherFusion->Id == Fusion->Id);
    }
    Show(*Controller, Tower.Spec.DisplayName, bNewSignature, BwCountCombos(Combos, Rules), BwPossibleComboCount(Rules));
}
