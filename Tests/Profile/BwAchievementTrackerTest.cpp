/*
 * Runs an achievement tracker in a small test world where the fixture supplies the match and the
 * towers and collects the notices, through hooks. A test sets Rules, Match and Towers, calls Look
 * so that the tracker ticks, then reads the tracker's state, the collected texts and the saved
 * profile. The hooks are put in before the tracker is registered, and a test that starts from a
 * stored profile saves it before its first look.
 */
#include "Profile/BwAchievementTracker.h"

#include "BwProfileTestFolder.h"
#include "Engine/TestWorld.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "LogCapture.h"
#include "Profile/BwAchievementProgress.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwProfileStore.h"
#include "Profile/BwRecordHooks.h"
#include "Rules/BwAchievementTypes.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <utility>

namespace BwAchievementTrackerTestPrivate
{
FBwAchievement Achievement(const char* Id, const EBwAchievementKind Kind, const float Amount = 1.0f,
                           const bool bHard = false)
{
    FBwAchievement Made;
    Made.Id = Id;
    Made.Kind = Kind;
    Made.Amount = Amount;
    Made.bHard = bHard;
    return Made;
}

FBwTowerTrait Trait(const EBwTrait Kind, const EBwTraitTier Tier)
{
    FBwTowerTrait Made;
    Made.Trait = Kind;
    Made.Tier = Tier;
    return Made;
}

// A world with a local player controller whose tracker watches the match and the towers the test sets.
class BwAchievementTrackerTest : public FBwProfileTest
{
protected:
    void SetUp() override
    {
        FBwProfileTest::SetUp();
        FBwAchievementHooks Hooks;
        // The hooks capture the fixture and read its members when called, so a test can change
        // Match or Towers between two looks without setting the hooks again.
        Hooks.GetMatch = [this](const UWorld&) { return Match; };
        Hooks.GetTowers = [this](const UWorld&) { return Towers; };
        Hooks.ShowAchievementToast = [this](APlayerController&, const FText& Name, const FText&, const int32 Points)
        { Toasts.push_back(FString::Printf("%s +%d", *Name.ToString(), Points)); };
        Hooks.ShowComboDiscovered = [this](APlayerController&, const FText& Name, const bool bSignature,
                                           const int32 Found, const int32 Possible)
        {
            Notices.push_back(
                FString::Printf("%s %s %d/%d", *Name.ToString(), bSignature ? "signature" : "combo", Found, Possible));
        };
        Hooks.AddKnownCombo = [this](APlayerController&, const FString& Key) { KnownCombos.push_back(Key); };
        // The hooks are shared by the whole process, so the old ones are kept for TearDown. Left
        // in place, these would point at a destroyed fixture in the next test.
        SavedHooks = std::exchange(BwAchievementHooks(), Hooks);
        Match.emplace();
        Match->Rules = Rules.Get();
        Player = World->SpawnActor<APlayerState>();
        Tracker = MakeTracker(Player);
    }
    void TearDown() override
    {
        // The world ends first, while its trackers can still reach the fixture through the hooks.
        // Only then are the old hooks put back and the actors collected.
        World.Destroy(EEndPlayReason::LevelTransition);
        BwAchievementHooks() = std::move(SavedHooks);
        CollectGarbage();
        FBwProfileTest::TearDown();
    }

    // A local player controller with its player state and a tracker that has begun play.
    UBwAchievementTracker* MakeTracker(APlayerState* State)
    {
        APlayerController* const Controller = World->SpawnActor<APlayerController>();
        // Set before the component is registered, so that the tracker finds its player when it
        // begins play.
        Controller->PlayerState = State;
        UBwAchievementTracker* const Made = NewObject<UBwAchievementTracker>(Controller);
        Made->RegisterComponent();
        return Made;
    }
    // Generation 0 stands for a tower as built, a higher one for the result of a merge. A null
    // owner makes a tower that belongs to nobody.
    FBwTrackedTower Tower(const int32 SimId, const APlayerState* Owner, const int32 Generation = 0)
    {
        FBwTrackedTower Made;
        Made.SimId = SimId;
        Made.OwningPlayer = Owner;
        Made.Spec.Generation = Generation;
        Made.Spec.Traits = {Trait(EBwTrait::Crit, EBwTraitTier::Primary)};
        return Made;
    }
    // Half a second of play in two frames (a world frame is at most 0.4 s): one look at the match.
    void Look(const int32 Times = 1) { World.TickFrames(2 * Times, 0.25f); }

    FTestWorld World;
    TStrongObjectPtr<UBwGameRules> Rules{NewObject<UBwGameRules>()};
    TOptional<FBwTrackedMatch> Match;
    TArray<FBwTrackedTower> Towers;
    TArray<FString> Toasts;
    TArray<FString> Notices;
    TArray<FString> KnownCombos;
    FBwAchievementHooks SavedHooks;
    APlayerState* Player = nullptr;
    UBwAchievementTracker* Tracker = nullptr;
};
} // namespace BwAchievementTrackerTestPrivate

using namespace BwAchievementTrackerTestPrivate;

TEST_F(BwAchievementTrackerTest, AutomatedRunsAndOtherOwnersTrackNothing)
{
    struct FCase
    {
        const char* Switches;
        bool bTracking;
    };
    // Automated play turns tracking off, and -BwAchievementTest turns it on again even together
    // with -BwAutoPlay.
    const FCase Cases[] = {
        {"", true},
        {"-BwAutoPlay", false},
        {"-BwAutoPlay -BwAchievementTest", true},
        {"-BwBotAsHost", false},
        {"-BwAutoPlayAll", false},
        {"-BwMergeSELFTEST", false},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Switches);
        // The switches are set before a new tracker is made, because each tracker has made its
        // choice by the time it is registered. The one from SetUp is not used here.
        UseSwitches(Case.Switches);
        const UBwAchievementTracker* const Made = MakeTracker(Player);
        EXPECT_EQ(Made->bTracking, Case.bTracking);
        EXPECT_EQ(Made->IsComponentTickEnabled(), Case.bTracking);
    }
    // The owner is an actor but no player controller, so there is no local player to track for.
    AActor* const NotAController = World->SpawnActor<APlayerState>();
    UBwAchievementTracker* const OnAnActor = NewObject<UBwAchievementTracker>(NotAController);
    OnAnActor->RegisterComponent();
    EXPECT_FALSE(OnAnActor->bTracking);
}

TEST_F(BwAchievementTrackerTest, GoalsRoundCountsButNotDamage)
{
    using enum EBwAchievementKind;
    // Counted goals become whole numbers of at least 1: 4.5 towers become 5, 0.2 becomes 1, and
    // wave 12.5 becomes 13.
    EXPECT_EQ(BwAchievementGoal(Achievement("A", BuildTowers, 4.5f)), 5.0f);
    EXPECT_EQ(BwAchievementGoal(Achievement("A", BuildTowers, 0.2f)), 1.0f);
    // Damage keeps its fraction, as 250.5 shows, but shares the lower limit of 1.
    EXPECT_EQ(BwAchievementGoal(Achievement("A", TowerDamage, 0.5f)), 1.0f);
    EXPECT_EQ(BwAchievementGoal(Achievement("A", TowerDamage, 250.5f)), 250.5f);
    EXPECT_EQ(BwAchievementGoal(Achievement("A", ReachWave, 12.5f)), 13.0f);
    EXPECT_EQ(BwAchievementGoal(Achievement("A", ReachWave, 0.0f)), 1.0f);
    // A merge is done or not done, so its goal is 1 whatever Amount says.
    EXPECT_EQ(BwAchievementGoal(Achievement("A", Merge, 10.0f)), 1.0f);
}

TEST_F(BwAchievementTrackerTest, TowersOnceOwnedKeepCountingAfterAMerge)
{
    Rules->Achievements = {Achievement("Build3", EBwAchievementKind::BuildTowers, 3.0f)};
    Towers = {Tower(1, Player), Tower(2, Player), Tower(3, nullptr)};
    Towers[2].Spec.Traits.clear();
    Look();
    // Tower 2 went into tower 1, which keeps its SimId and is now of generation 1. The tracker
    // must remember both ids, so the count stays at 2 of 3 though one tower is left.
    Towers = {Tower(1, Player, 1)};
    Look();
    EXPECT_EQ(Tracker->BuiltTowerIds, (TSet<int32>{1, 2}));
    EXPECT_TRUE(Tracker->bMadeMerge);
    EXPECT_EQ(Tracker->GameBests["Build3"], 2.0f);
    EXPECT_TRUE(Toasts.empty());
    // A third id, 4, brings the count to 3 and earns the achievement, although towers 1 and 2 are
    // no longer on the map.
    Towers = {Tower(4, Player)};
    Look();
    EXPECT_EQ(UBwPlayerProfile::Get()->GetAchievementPoints("Build3") >= 1, true);
    ASSERT_EQ(Toasts.size(), 1u);
    // An achievement that isn't hard gives 1 or 2 points here, and the test leaves open which.
    EXPECT_TRUE(Toasts[0] == "Build3 +1" || Toasts[0] == "Build3 +2") << *Toasts[0];
}

TEST_F(BwAchievementTrackerTest, ATowerOfThreePlayersIsEveryonesPotluck)
{
    APlayerState* const Second = World->SpawnActor<APlayerState>();
    APlayerState* const Third = World->SpawnActor<APlayerState>();
    UBwAchievementTracker* const SecondTracker = MakeTracker(Second);
    UBwAchievementTracker* const ThirdTracker = MakeTracker(Third);
    FBwTrackedTower Shared = Tower(7, Player, 1);
    // The owner counts along with those who merged it, so this tower has two players, one short of
    // a potluck.
    Shared.MergedByPlayers = {Second};
    Towers = {Shared};
    // The three trackers share one world, so a single look ticks them all.
    Look();
    EXPECT_FALSE(Tracker->bPotluck);
    EXPECT_FALSE(SecondTracker->bPotluck);
    Towers[0].SimId = 8;
    // Player owns it and Second and Third merged it, which makes three. The flag goes to each of
    // them, not just to the owner.
    Towers[0].MergedByPlayers = {Second, Third};
    Look();
    EXPECT_TRUE(Tracker->bPotluck);
    EXPECT_TRUE(SecondTracker->bPotluck);
    EXPECT_TRUE(ThirdTracker->bPotluck);
    EXPECT_FALSE(SecondTracker->bMadeMerge) << "helping a merge is not owning a merged tower";
}

TEST_F(BwAchievementTrackerTest, QuickWinsNeedTheirConditions)
{
    using enum EBwAchievementKind;
    Rules->Achievements = {Achievement("Win", WinQuick), Achievement("Hard", WinQuickHard, 1.0f, true),
                           Achievement("Clean", WinQuickFlawless)};
    // The game is won but endless and with 2 leaks, so at first none of the three may be earned.
    Match->Phase = EBwMatchPhase::Won;
    Match->Leaks = 2;
    Match->bEndless = true;
    Look();
    EXPECT_TRUE(Toasts.empty()) << "an endless game is no quick win";
    Match->bEndless = false;
    Look();
    // Dropping the endless flag is enough for Win alone: the game isn't hard yet, and the 2 leaks
    // rule out Clean.
    ASSERT_EQ(Toasts.size(), 1u);
    EXPECT_TRUE(Toasts[0].StartsWith("Win +"));
    Match->bAtLeastHard = true;
    Match->Leaks = 0;
    Look();
    // Three and not four, since Win was earned in the look before and isn't given again. The new
    // toasts follow the order of the rules.
    ASSERT_EQ(Toasts.size(), 3u);
    // A hard achievement gives 3 or 4 points, against 1 or 2 for the others.
    EXPECT_TRUE(Toasts[1] == "Hard +3" || Toasts[1] == "Hard +4") << *Toasts[1];
    EXPECT_TRUE(Toasts[2].StartsWith("Clean +"));
}

TEST_F(BwAchievementTrackerTest, AnAchievementWithPointsIsNotEarnedTwice)
{
    Rules->Achievements = {Achievement("Win", EBwAchievementKind::WinQuick),
                           Achievement("Zeroed", EBwAchievementKind::WinQuick)};
    UBwPlayerProfile* const Profile = NewObject<UBwPlayerProfile>();
    // Win already has points and so counts as earned. Zeroed has an entry with 0 points, which
    // doesn't count and leaves it open to be earned.
    Profile->Achievements = {{"Win", 2, FDateTime()}, {"Zeroed", 0, FDateTime()}};
    ASSERT_TRUE(UBwPlayerProfile::Save(Profile));
    Match->Phase = EBwMatchPhase::Won;
    FLogCapture Log;
    // The second look finds the same won game, so earning Zeroed twice would show in the toasts
    // and in the log.
    Look(2);
    const UBwPlayerProfile* const After = UBwPlayerProfile::Get();
    // The earned Zeroed is added at the end as a new entry, after the two stored ones. The old
    // entry with 0 points doesn't take the points.
    ASSERT_EQ(After->Achievements.size(), 3u);
    EXPECT_EQ(After->Achievements[0].Points, 2);
    EXPECT_TRUE(After->Achievements[2].Id == FName("Zeroed"));
    EXPECT_GE(After->Achievements[2].Points, 1);
    EXPECT_EQ(Toasts.size(), 1u);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Achievement earned: Zeroed (+"), 1);
}

TEST_F(BwAchievementTrackerTest, SandboxAndWatchedGamesRecordNothing)
{
    Rules->Achievements = {Achievement("Win", EBwAchievementKind::WinQuick),
                           Achievement("Boss", EBwAchievementKind::DefeatBoss, 1.0f)};
    // One boss defeat would meet the goal of 1, and the won phase below would meet the other, so
    // the game's kind is the sole reason that nothing is earned.
    Tracker->NoteDeed(1);
    Match->Phase = EBwMatchPhase::Won;
    // The first round is a sandbox game that isn't watched, the second a watched game that is no
    // sandbox, so each flag has to stop the recording by itself.
    for (const bool bSandbox : {true, false})
    {
        Match->bSandbox = bSandbox;
        Match->bWatching = !bSandbox;
        Look();
    }
    EXPECT_TRUE(Toasts.empty());
    EXPECT_TRUE(Tracker->GameBests.empty());
    // Ending the world gives the tracker its last chance to save, and it must leave the profile
    // without bests even then.
    World.Destroy(EEndPlayReason::Quit);
    EXPECT_TRUE(UBwPlayerProfile::Get()->AchievementBests.empty());
}

TEST_F(BwAchievementTrackerTest, TheGamesBestsReachTheProfileOnceWhenItEnds)
{
    Rules->Achievements = {Achievement("Wave30", EBwAchievementKind::ReachWave, 30.0f),
                           Achievement("Bosses", EBwAchievementKind::DefeatBoss, 5.0f),
                           Achievement("Earned", EBwAchievementKind::ClearFoliage, 9.0f)};
    UBwPlayerProfile* const Profile = NewObject<UBwPlayerProfile>();
    // The stored best of 3 bosses is above what this game will reach, and Earned already has its
    // point, so neither may change when the game's bests are saved.
    Profile->AchievementBests = {{"Bosses", 3.0f}};
    Profile->Achievements = {{"Earned", 1, FDateTime()}};
    ASSERT_TRUE(UBwPlayerProfile::Save(Profile));
    Match->bEndless = true;
    Match->WaveNumber = 12;
    // Deed 1 is a boss defeated and deed 0 foliage cleared. Deed 7 is neither and must change no
    // count.
    Tracker->NoteDeed(1);
    Tracker->NoteDeed(0);
    Tracker->NoteDeed(7);
    EXPECT_EQ(Tracker->BossesDefeated, 1);
    EXPECT_EQ(Tracker->FoliageCleared, 1);
    Look();
    // The bests stay in the tracker while the game runs, and the phase change to Lost below is
    // what brings them into the profile.
    EXPECT_FALSE(Tracker->bBestsSaved);

    Match->Phase = EBwMatchPhase::Lost;
    Look();
    const UBwPlayerProfile* const After = UBwPlayerProfile::Get();
    // 12 of the 30 waves earn nothing but are kept as progress.
    EXPECT_EQ(After->GetAchievementBest("Wave30"), 12.0f);
    EXPECT_EQ(After->GetAchievementBest("Bosses"), 3.0f) << "a lower game best leaves the stored one";
    EXPECT_EQ(After->GetAchievementBest("Earned"), 0.0f) << "an earned achievement keeps its stored best";

    // The file's time is read after the first save. A direct SaveProgress, two more looks and the
    // end of the world could each write again, and an unchanged time shows that none did.
    const FDateTime Stamp = IFileManager::Get().GetTimeStamp(FBwProfileStore::SavePath("BwPlayerProfile"));
    Tracker->SaveProgress();
    Look(2);
    World.Destroy(EEndPlayReason::Quit);
    EXPECT_EQ(IFileManager::Get().GetTimeStamp(FBwProfileStore::SavePath("BwPlayerProfile")), Stamp)
        << "nothing new, nothing saved";
}

TEST_F(BwAchievementTrackerTest, AMergedTowersComboIsKeptTheFirstTimeWithItsNotice)
{
    // Kinds of four roles, a Chain already carrying Crit and Burn, and a merge that joins the kinds' traits.
    const auto MakeKind = [](const EBwTowerRole Look, const TArray<EBwTrait>& Kinds)
    {
        UBwTowerDefinition* const Made = NewObject<UBwTowerDefinition>();
        Made->Spec.Look = Look;
        for (const EBwTrait Kind : Kinds)
        {
            Made->Spec.Traits.push_back(
                Trait(Kind, Made->Spec.Traits.empty() ? EBwTraitTier::Primary : EBwTraitTier::Secondary));
        }
        return Made;
    };
    using enum EBwTowerRole;
    Rules->Towers = {MakeKind(SingleTarget, {EBwTrait::Crit}), MakeKind(Burn, {EBwTrait::Burn}),
                     MakeKind(Poison, {EBwTrait::Poison}), MakeKind(Chain, {EBwTrait::Crit, EBwTrait::Burn})};
    Rules->Achievements = {Achievement("Plague", EBwAchievementKind::SignatureTower, 5.0f)};
    // The merge is replaced by one that keeps the leader's spec and appends the feeder's traits,
    // so the results depend on the kinds above alone. Chain with Crit and Burn, fed with Poison,
    // gives Crit, Burn and Poison, the same three traits that Plaguefire carries.
    const auto SavedMerge =
        std::exchange(BwRecordHooks().MergeTowerSpecs,
                      [](const FBwLevelledTower& Leader, const FBwLevelledTower& Feeder, const FBwMergeRules&,
                         const FBwNamingRules*, const FBwLevelRules*)
                      {
                          FBwTowerSpec Spec = Leader.Spec;
                          Spec.Traits.insert(Spec.Traits.end(), Feeder.Spec.Traits.begin(), Feeder.Spec.Traits.end());
                          return Spec;
                      });
    const auto Plaguefire = [this](const int32 SimId, const TArray<EBwTowerRole>& Recipe)
    {
        FBwTrackedTower Made = Tower(SimId, Player, 1);
        Made.Spec.Traits = {Trait(EBwTrait::Crit, EBwTraitTier::Primary),
                            Trait(EBwTrait::Burn, EBwTraitTier::Secondary),
                            Trait(EBwTrait::Poison, EBwTraitTier::Tertiary)};
        Made.Spec.Recipe = Recipe;
        // The two names differ on purpose, to tell who uses which: the notice shows the spec's
        // name and the log the tower's own, themed one.
        Made.Spec.DisplayName = FText::FromString("Plaguefire");
        Made.DisplayName = FText::FromString("Themed Plaguefire");
        return Made;
    };
    Towers = {Plaguefire(5, {Poison, Chain})};
    FLogCapture Log;
    Look(3);
    // The fusion's id is 4 while the achievement asks for Amount 5, so Amount is one above the
    // row.
    EXPECT_TRUE(Tracker->FusionIdsMade.contains(4));
    // The recipe lists Poison before Chain, but the stored key is Chain+Poison, so the key doesn't
    // follow the recipe's order.
    EXPECT_EQ(UBwPlayerProfile::Get()->Combos, (TArray<FString>{"Chain+Poison"}));
    EXPECT_EQ(
        Log.Count(ELogVerbosity::Log, "Combos: made Chain+Poison (Themed Plaguefire) for the first time (1 made)."), 1)
        << "once, however often the tower is looked at";
    EXPECT_EQ(KnownCombos, (TArray<FString>{"Chain+Poison"}));
    EXPECT_EQ(Notices, (TArray<FString>{"Plaguefire signature 1/14"}));
    EXPECT_EQ(Toasts.size(), 1u) << "the signature tower's achievement (row 4, Amount 5) is earned";

    // The same fusion through another combo is a new combo, not a new signature tower.
    Towers = {Plaguefire(6, {Poison, SingleTarget, Burn})};
    Look();
    EXPECT_EQ(Notices, (TArray<FString>{"Plaguefire signature 1/14", "Plaguefire combo 2/14"}));

    // A combo of four roles is kept but not announced.
    Towers = {Plaguefire(7, {Poison, SingleTarget, Burn, Chain})};
    Look();
    // The checks above are EXPECTs, which carry on after a failure, so this line is reached. A
    // failed ASSERT before it would return early and leave the test's merge in place for later
    // tests.
    BwRecordHooks().MergeTowerSpecs = SavedMerge;
    EXPECT_EQ(Notices.size(), 2u);
    // The third combo is in the profile although the number of notices stayed at 2.
    EXPECT_EQ(UBwPlayerProfile::Get()->Combos.size(), 3u);
}
