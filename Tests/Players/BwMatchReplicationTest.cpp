// What the joiner of a real match sees of it, and what it can ask the host to do.
#include "AudioDevice.h"
#include "BwMatchPairTest.h"
#include "BwTestSpots.h"
#include "Components/AudioComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "LogCapture.h"
#include "Match/BwRecordHooksSetup.h"
#include "Match/Waves/BwMatchWaves.h"
#include "Misc/CommandLine.h"
#include "Particles/NiagaraComponent.h"
#include "Particles/NiagaraSystem.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwAchievementTracker.h"
#include "Profile/BwComboKeys.h"
#include "Profile/BwComboSpec.h"
#include "Profile/BwRecordHooks.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Sound/SoundWave.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/WeakObjectPtr.h"
#include "WorldActors/Audio/BwSoundSources.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerLooksSubsystem.h"
#include "WorldActors/BwTowerRegistry.h"
#include "WorldActors/Effects/BwEffectsSubsystem.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <utility>

namespace BwMatchReplicationTest
{
using MatchReplicationTest = BwMatchPairTest::FBwMatchPair;

// A spot beside L_Meadow's route where a tower of the spec may stand, at least Away from Other.
FVector FindSpot(const UWorld* World, const UBwGameRules* Rules, const FBwTowerSpec& Spec, const FVector& Other,
                 const double Away, const ABwTowerBase* Ignore)
{
    // ADD_FAILURE marks the test as failed but lets it go on, since gtest's ASSERT macros can't be
    // used in a function that returns a value. After a failed search the caller gets whatever is
    // in Spot and the test runs to its end with it.
    FVector Spot = FVector::ZeroVector;
    if (!BwFindTestSpot(World, Rules, Spec, Other, Away, Ignore, Spot))
    {
        ADD_FAILURE() << "no spot for " << *Spec.DisplayName.ToString();
    }
    return Spot;
}

// The match with the hooks the game installs at start-up (merged towers are made with them).
class JoinerActionsTest : public BwMatchPairTest::FBwMatchPair
{
protected:
    void SetUp() override
    {
        // The hooks are shared by the whole process. std::exchange keeps the old ones and leaves
        // empty ones in their place, so that the install below starts from nothing an earlier test
        // set.
        SavedRecords = std::exchange(BwRecordHooks(), FBwRecordHooks());
        SavedTracker = std::exchange(BwAchievementHooks(), FBwAchievementHooks());
        BwInstallRecordHooks();
        // The tests here append their own -BwWear switch to this copy, so it is taken before any
        // of them runs, and TearDown restores it.
        SavedCommandLine = FCommandLine::Get();
        // The base SetUp comes last, so that the match is hosted and joined with the hooks already
        // in place.
        FBwMatchPair::SetUp();
    }
    void TearDown() override
    {
        // gtest calls TearDown even when an ASSERT in SetUp fails, so the command line and hooks
        // go back then too. The fixture is made anew for each test, which is why the saved hooks
        // can be moved out of it.
        FCommandLine::Set(SavedCommandLine);
        BwRecordHooks() = std::move(SavedRecords);
        BwAchievementHooks() = std::move(SavedTracker);
        FBwMatchPair::TearDown();
    }
    // The host's copy of the joiner's player state, which is what the host's towers name as owner.
    // The joiner's own copy is a different object, reached with BwGetPlayerState(Joiner).
    ABwPlayerState* JoinerOnHost() const { return BwGetPlayerState(Pair.JoinerControllerOnHost()); }
    ABwPlayerState* HostPlayer() const
    {
        for (TActorIterator<APlayerController> It(Pair.HostWorld()); It; ++It)
        {
            // The host's world holds a controller for the joiner as well; only the host's own one
            // is local there.
            if (It->IsLocalController())
            {
                return BwGetPlayerState(*It);
            }
        }
        return nullptr;
    }
    // A combo of the rules' first two kinds for the owner, standing beside the route.
    ABwTowerBase* SpawnCombo(ABwPlayerState* Owner, const FVector& Away) const
    {
        // The rules need towers of at least two roles, because Firsts is indexed without a check.
        // The combo stands at least 1500 from Away, which keeps two combos of one test apart.
        const UBwGameRules* const Rules = GameMode->LoadedRules;
        const TArray<int32> Firsts = BwFirstTowerOfEachRole(*Rules);
        const FBwLevelledTower Combo = BwComboSpec({Firsts[0], Firsts[1]}, *Rules);
        const FVector Where = FindSpot(Pair.HostWorld(), Rules, Combo.Spec, Away, 1500.0, nullptr);
        return GameMode->SpawnTower(Combo.Spec, nullptr, Where, Owner, 1, -1, Combo.Cost, true);
    }

    FBwRecordHooks SavedRecords;
    FBwAchievementHooks SavedTracker;
    FString SavedCommandLine;
};
} // namespace BwMatchReplicationTest

using BwMatchReplicationTest::JoinerActionsTest;

using BwMatchReplicationTest::MatchReplicationTest;

TEST_F(MatchReplicationTest, TheJoinerSeesTheWaveTheGoldTheLivesAndTheHostsTowers)
{
    HostState->SetGold(777);
    HostState->SetLives(13);
    // An empty string means the tower was built; otherwise the text is the reason, which the
    // assert prints.
    const FString Refusal = GameMode->TryBuildTower(nullptr, FirstSpot(), 0, 1, -1);
    ASSERT_TRUE(Refusal.IsEmpty()) << *Refusal;
    GameMode->GetWaves().CallNextWave(nullptr);
    const ABwGameState* const Seen = JoinerState();
    // The phase and the tower may arrive in different frames, so the wait ends only when both are
    // there.
    ASSERT_TRUE(
        Pair.TickUntil([&] { return Seen->Phase == EBwMatchPhase::WaveInProgress && !JoinerTowers().empty(); }, 300));
    // The gold is compared with what the host has now and not with 777, as the build and the wave
    // come after it was set.
    EXPECT_EQ(Seen->Gold, HostState->Gold);
    EXPECT_EQ(Seen->Lives, 13);
    EXPECT_EQ(Seen->WaveNumber, 1);
    ASSERT_EQ(JoinerTowers().size(), 1u);
    const ABwTowerBase* const Tower = JoinerTowers().front();
    EXPECT_EQ(Tower->Spec.DisplayName.ToString(), GameMode->LoadedRules->Towers[0]->Spec.DisplayName.ToString());
    // 3000 is the X of FirstSpot; a difference of up to 1 is accepted.
    EXPECT_NEAR(Tower->GetActorLocation().X, 3000.0, 1.0);

    // Both players' records reach the joiner, its own among them.
    ASSERT_TRUE(Pair.TickUntil([&] { return Seen->PlayerArray.size() == HostState->PlayerArray.size(); }));
    // Looked up through the joiner's controller, so this is the joiner's own copy of its record.
    // The name comes from the "?Name=Joiner" the fixture joins with.
    const ABwPlayerState* const Own = BwGetPlayerState(Joiner);
    ASSERT_NE(Own, nullptr);
    EXPECT_EQ(Own->GetPlayerName(), "Joiner");
}

TEST_F(MatchReplicationTest, TheHostBuildsWhatTheJoinerAsksAndRefusesWhatItCannotAfford)
{
    HostState->SetGold(150);
    const int64 Cost = GameMode->LoadedRules->Towers[0]->Spec.Cost;
    // The request below can only succeed if 150 pays for the first tower; a dearer one would make
    // the wait run out with no hint why.
    ASSERT_LE(Cost, 150);
    // Called on the joiner's controller but carried out by the host, so nothing has changed when
    // the call returns. The result shows only after the pair has ticked.
    Joiner->ServerBuildTower(FirstSpot(), 0, 1, -1);
    ASSERT_TRUE(Pair.TickUntil([this] { return !JoinerTowers().empty(); }));
    EXPECT_EQ(HostState->Gold, 150 - Cost);
    const ABwTowerBase* const Built = UBwTowerRegistry::GetTowers(Pair.HostWorld()).front();
    // Built is the host's actor, so its owner is compared with the host's copy of the joiner's
    // player state.
    EXPECT_EQ(Built->GetOwningPlayer(), BwGetPlayerState(Pair.JoinerControllerOnHost()));

    FLogCapture Log;
    // One gold short of the price, so a cost of 100 would leave 99. The second request names
    // another spot, so that the tower already standing at FirstSpot can't be the reason for the
    // refusal.
    HostState->SetGold(Cost - 1);
    Joiner->ServerBuildTower(FVector(-3500.0, 680.0, 0.0), 0, 1, -1);
    // The wait relies on Message being empty until now: the successful build before must not have
    // written one.
    ASSERT_TRUE(Pair.TickUntil([this] { return !Joiner->Message.IsEmpty(); }));
    EXPECT_TRUE(Joiner->Message.StartsWith("Not enough gold: ")) << *Joiner->Message;
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Refused Joiner's build request: Not enough gold: "), 1);
    EXPECT_EQ(UBwTowerRegistry::GetTowers(Pair.HostWorld()).size(), 1u);
}

TEST_F(MatchReplicationTest, ASpecChangedOnALiveTowerReachesTheJoiner)
{
    ASSERT_TRUE(GameMode->TryBuildTower(nullptr, FirstSpot(), 0, 1, -1).IsEmpty());
    ASSERT_TRUE(Pair.TickUntil([this] { return !JoinerTowers().empty(); }));
    ABwTowerBase* const OnHost = UBwTowerRegistry::GetTowers(Pair.HostWorld()).front();
    // A copy, so that the live tower keeps its old spec until Setup is given the changed one.
    FBwTowerSpec Changed = OnHost->Spec;
    Changed.DisplayName = FText::FromString("Renamed");
    Changed.Stats.Range += 100.0f;
    // Owner and money spent are passed back unchanged, so the spec is the one thing that differs.
    OnHost->Setup(Changed, OnHost->GetOwningPlayer(), OnHost->TotalSpent);
    ASSERT_TRUE(Pair.TickUntil([this] { return JoinerTowers().front()->Spec.DisplayName.ToString() == "Renamed"; }));
    // No tick lies between seeing the new name and this check, so the name and the range have to
    // arrive together.
    EXPECT_FLOAT_EQ(JoinerTowers().front()->Spec.Stats.Range, Changed.Stats.Range);
}

TEST_F(MatchReplicationTest, TheJoinersControllerKnowsItsTowersAndTheRulesTowersByName)
{
    ASSERT_TRUE(GameMode->TryBuildTower(nullptr, FirstSpot(), 0, 1, -1).IsEmpty());
    // Set after the host's own build, so that the joiner's build has the full 1000 to draw on
    // whatever the first one cost.
    HostState->SetGold(1000);
    Joiner->ServerBuildTower(FVector(-3500.0, 680.0, 0.0), 0, 1, -1);
    ASSERT_TRUE(Pair.TickUntil([this] { return JoinerTowers().size() == 2; }));
    int32 Mine = 0;
    for (const ABwTowerBase* const Tower : JoinerTowers())
    {
        Mine += Joiner->IsTowerMineToUse(Tower) ? 1 : 0;
    }
    // The joiner's own tower, and the one nobody owns.
    EXPECT_EQ(Mine, 2);
    const FString First = GameMode->LoadedRules->Towers[0]->Spec.DisplayName.ToString();
    // The lower-case name has to find the tower too, so the lookup ignores case.
    EXPECT_EQ(Joiner->FindTowerDefinitionIndex(First.ToLower()), 0);
    // The answer has one entry for each name, in the order asked, with -1 for a name the rules
    // don't have.
    EXPECT_EQ(Joiner->FindTowerDefinitionIndices({First, "No such tower"}), (TArray<int32>{0, -1}));
}

TEST_F(JoinerActionsTest, AJoinerWearsItsHatAndTowerLookOnTheHostAndItsTowersShowTheHat)
{
    struct FCase
    {
        // The hat stands before the slash and the tower look after it. A half left out means
        // "None", and it also clears what was worn: the second case expects no hat although the
        // first one put on a top hat.
        const char* Wear;
        const char* Hat;
        const char* Look;
    };
    const FCase Cases[] = {
        {"-BwWear=TopHat", "TopHat", "None"},
        {"-BwWear=/PartyHatTower", "None", "PartyHatTower"},
        {"-BwWear=WizardHat/PartyHatTower", "WizardHat", "PartyHatTower"},
    };
    for (const FCase& Case : Cases)
    {
        // Each case starts again from the saved command line, so that the switch of the case
        // before doesn't stay on it.
        FCommandLine::Set(SavedCommandLine + " " + Case.Wear);
        Joiner->SendWornCosmetics();
        const FName Hat(Case.Hat);
        const FName Look(Case.Look);
        ASSERT_TRUE(Pair.TickUntil(
            [&] { return JoinerOnHost()->Cosmetics.Hat == Hat && JoinerOnHost()->Cosmetics.TowerLook == Look; }))
            << Case.Wear;
        // What the host keeps reaches the joiner's own copy too.
        ASSERT_TRUE(Pair.TickUntil([&] { return BwGetPlayerState(Joiner)->Cosmetics.Hat == Hat; })) << Case.Wear;
    }

    // The host keeps only what the catalogue knows, and a prestige within its limit.
    FBwCosmetics Claim;
    // The claim goes straight to the host without the command line, and each field is judged by
    // itself: the unknown hat is dropped, the banner is kept, and the prestige of 5000 is cut to
    // 1000.
    Claim.Hat = FName("CrownOfEverything");
    Claim.Banner = FName("Tinkerer");
    Claim.Prestige = 5000;
    Joiner->ServerSetCosmetics(Claim);
    // The banner is the field that gets through, so it shows that the claim has arrived. The last
    // case left a WizardHat on, so finding no hat afterwards means the host cleared it.
    ASSERT_TRUE(Pair.TickUntil([&] { return JoinerOnHost()->Cosmetics.Banner == FName("Tinkerer"); }));
    EXPECT_TRUE(JoinerOnHost()->Cosmetics.Hat.IsNone());
    EXPECT_EQ(JoinerOnHost()->Cosmetics.Prestige, 1000);

    // A top hat on the joiner's tower, on both machines.
    FCommandLine::Set(SavedCommandLine + " -BwWear=TopHat");
    Joiner->SendWornCosmetics();
    ASSERT_TRUE(Pair.TickUntil([&] { return JoinerOnHost()->Cosmetics.Hat == FName("TopHat"); }));
    const FBwTowerSpec& First = GameMode->LoadedRules->Towers[0]->Spec;
    ASSERT_NE(GameMode->SpawnTower(First, nullptr, FirstSpot(), JoinerOnHost(), 1, -1, First.Cost, true), nullptr);
    // The actor can be there before its spec is, so the wait asks for both.
    ASSERT_TRUE(Pair.TickUntil([this] { return JoinerTowers().size() == 1 && JoinerTowers()[0]->HasSpec(); }));
    // Both worlds live in this process, each with its own looks subsystem. Update is called by
    // hand so that the count is current when it is read.
    for (UWorld* const World : {Pair.HostWorld(), Pair.JoinerWorld()})
    {
        UBwTowerLooks* const Looks = UBwTowerLooks::Get(World);
        ASSERT_NE(Looks, nullptr);
        Looks->Update();
        EXPECT_GT(Looks->CountHatInstances(), 0) << *World->GetName();
    }
}

TEST_F(JoinerActionsTest, AJoinerTakesAPartOutOfItsMergedTowerThroughTheHostButNotOutOfAnothers)
{
    // The point is so far off that the distance of 1500 rules out no spot on the map. The second
    // combo is then kept away from the first.
    ABwTowerBase* const Mine = SpawnCombo(JoinerOnHost(), FVector(1e9, 1e9, 0.0));
    ABwTowerBase* const Theirs = SpawnCombo(HostPlayer(), Mine->GetActorLocation());
    ASSERT_NE(Theirs, nullptr);
    ASSERT_TRUE(Pair.TickUntil([this] { return JoinerTowers().size() == 2; }));
    // The joiner can only name actors of its own world in a request, so the host's two towers are
    // matched to their copies there.
    ABwTowerBase* const MineThere = Pair.FindOnJoiner<ABwTowerBase>(Mine);
    ABwTowerBase* const TheirsThere = Pair.FindOnJoiner<ABwTowerBase>(Theirs);
    ASSERT_NE(MineThere, nullptr);
    ASSERT_NE(TheirsThere, nullptr);
    ASSERT_TRUE(Pair.TickUntil([&] { return MineThere->HasSpec() && TheirsThere->HasSpec(); }));
    // SpawnCombo merges Firsts[0] and Firsts[1], so this kind is a part of both combos. The
    // request names it by its look, as a byte.
    const TArray<int32> Firsts = BwFirstTowerOfEachRole(*GameMode->LoadedRules);
    const FBwTowerSpec& Part = GameMode->LoadedRules->Towers[Firsts[1]]->Spec;
    const uint8 Kind = static_cast<uint8>(Part.Look);
    // Mine is passed as the tower to ignore, since the extraction takes it off the board.
    const FVector PieceSpot = BwMatchReplicationTest::FindSpot(Pair.HostWorld(), GameMode->LoadedRules, Part,
                                                               Mine->GetActorLocation(), 400.0, Mine);

    // With no kills left to wait for, an uncharged extractor can't be what refuses the first
    // request, which is about the other player's tower.
    JoinerOnHost()->SetExtractKillsToGo(0);
    FLogCapture Log;
    Joiner->ServerExtractTower(TheirsThere, Kind, PieceSpot);
    ASSERT_TRUE(Pair.TickUntil([this] { return !Joiner->Message.IsEmpty(); }));
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Refused Joiner's extract request: "), 1);
    EXPECT_FALSE(Theirs->IsActorBeingDestroyed());

    // The merged tower goes (and may be collected while the frames run).
    const TWeakObjectPtr<ABwTowerBase> Merged(Mine);
    Joiner->ServerExtractTower(MineThere, Kind, PieceSpot);
    // There were two towers. The merged one goes, and the piece and the remainder come, which
    // makes three.
    ASSERT_TRUE(Pair.TickUntil([this] { return UBwTowerRegistry::GetTowers(Pair.HostWorld()).size() == 3; }));
    // Mine must not be used once the frames have run, as its object may be gone; the weak pointer
    // can tell.
    EXPECT_TRUE(!Merged.IsValid() || Merged->IsActorBeingDestroyed());
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Joiner took "), 1);
    // The piece and what is left are the joiner's, and its extractor charges again.
    for (const ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(Pair.HostWorld()))
    {
        if (Tower != Theirs)
        {
            EXPECT_EQ(Tower->GetOwningPlayer(), JoinerOnHost());
        }
    }
    // The count was set to 0 above, so the full number from the rules shows that the extraction
    // started it again.
    EXPECT_EQ(JoinerOnHost()->ExtractKillsToGo, GameMode->LoadedRules->Powers.ExtractKills);
    ASSERT_TRUE(Pair.TickUntil([this] { return JoinerTowers().size() == 3; }));
}

TEST_F(JoinerActionsTest, ABuildTheJoinerAsksForIsHeardAndSeenOnItsOwnMachine)
{
    // The joiner's theme has the build's sound and effect; the sounds are heard on SDL's dummy driver.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The driver's name has to be in the environment before the device starts.
    ASSERT_TRUE(FAudioDevice::StartMainDevice());
    // Whatever the test finds, the next ones start with no device, no theme and no sound sources.
    struct FPutBack
    {
        // The destructor also runs when a failed ASSERT returns early. The world belongs to the
        // fixture's Pair, which outlives the test's body, so the pointer still holds then.
        UWorld* World;
        ~FPutBack()
        {
            // The sources first: they point at this test's theme, which is gone by now, and clearing the active
            // theme makes the audio ask them again.
            FBwSoundSources::Get() = FBwSoundSources();
            if (UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(World))
            {
                Themes->SetActiveTheme(nullptr);
            }
            FAudioDevice::StopMainDevice();
        }
    } PutBack{Pair.JoinerWorld()};
    USoundWave* const Beep = LoadObject<USoundWave>(nullptr, "/Game/Tests/Audio/S_TestBeep.S_TestBeep");
    ASSERT_NE(Beep, nullptr);
    // The strong pointers keep the system and the theme from being collected while the frames run.
    // The theme's own soft pointers would not.
    TStrongObjectPtr<UNiagaraSystem> Sparks(NewObject<UNiagaraSystem>());
    Sparks->Emitters = {FNiagaraEmitterSpec()};
    TStrongObjectPtr<UBwThemeDataAsset> Theme(NewObject<UBwThemeDataAsset>());
    Theme->Sounds[FName("Game.Build")] = TSoftObjectPtr<UObject>(Beep);
    Theme->Effects[FName("Game.Build")] = TSoftObjectPtr<UObject>(Sparks.Get());
    UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(Pair.JoinerWorld());
    ASSERT_NE(Themes, nullptr);
    Themes->SetActiveTheme(Theme.Get());
    FBwSoundSources& Sources = FBwSoundSources::Get();
    // Both functions hold a reference to the local Theme, and the second returns a pointer into
    // its map. They may be used only while Theme lives, which is why PutBack replaces the sources.
    Sources.ActiveTheme = [&Theme]() -> const UObject* { return Theme.Get(); };
    Sources.FindThemeSound = [&Theme](const FName Key) -> const FSoftObjectPtr*
    {
        const auto Found = Theme->Sounds.find(Key);
        return Found != Theme->Sounds.end() ? &Found->second : nullptr;
    };

    HostState->SetGold(1000);
    Joiner->ServerBuildTower(FirstSpot(), 0, 1, -1);
    // Host and joiner share one process and one transient package, so a matching sound alone
    // proves nothing: its world must be the joiner's.
    const auto HeardThere = [this, Beep]
    {
        TArray<UObject*> Objects;
        GetObjectsWithOuter(GetTransientPackage(), Objects, false);
        return std::any_of(Objects.begin(), Objects.end(),
                           [this, Beep](UObject* const Object)
                           {
                               const UAudioComponent* const Sound = Cast<UAudioComponent>(Object);
                               return IsValid(Sound) && Sound->Sound.Get() == Beep &&
                                      Sound->GetSoundWorld() == Pair.JoinerWorld();
                           });
    };
    const UBwEffectsSubsystem* const Effects = UBwEffectsSubsystem::Get(Pair.JoinerWorld());
    ASSERT_NE(Effects, nullptr);
    const auto SeenThere = [Effects, &Sparks]
    {
        // Sparks is made by this test alone, so a live effect with that asset can only come from
        // the theme set above.
        return std::any_of(Effects->OneOffEffects.begin(), Effects->OneOffEffects.end(),
                           [&Sparks](const FBwTrackedEffect& Tracked)
                           { return Tracked.Component.IsValid() && Tracked.Component->GetAsset() == Sparks.Get(); });
    };
    // Both are checked in the same frame, so the sound and the effect have to be alive together.
    EXPECT_TRUE(Pair.TickUntil([&] { return HeardThere() && SeenThere(); }));
    EXPECT_EQ(JoinerTowers().size(), 1u);
}
