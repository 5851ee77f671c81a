/*
 * Merges towers into tall hat stacks and checks three ways of getting them: BwHatShowcase called
 * directly, the -BwHatShowcase switch that lays out two rows, and -BwHatTowerAt that puts single
 * stacks at given places. The switch tests run a match on a game instance with a theme subsystem,
 * because the game mode holds its check of the stacks until a theme has been on for a while. They
 * put a theme on, tick frames of a tenth of a second and read the outcome from the log and from
 * the game mode's records and times.
 */
#include "Match/BwHatShowcase.h"

#include "BwMatchTestWorld.h"
#include "BwThemeStartupWait.h"
#include "Containers/Ticker.h"
#include "Engine/GameInstance.h"
#include "Engine/ScreenshotRequest.h"
#include "Match/BwRecordHooksSetup.h"
#include "Materials/BasicShapes.h"
#include "Materials/StaticMesh.h"
#include "Misc/App.h"
#include "Rules/BwTowerDefinition.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/BwThemedNames.h"
#include "UObject/Enum.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>

TEST(BwHatShowcase, ThreeMergesLeaveOnlyTheirResultMadeOfTheKindsInTurn)
{
    FBwMatchTestWorld Match;
    TArray<FBwTowerSpec> Kinds;
    for (size_t Index = 0; Index < 4 && Index < Match.Rules->Towers.size(); ++Index)
    {
        Kinds.push_back(Match.Rules->Towers[Index]->Spec);
    }
    // Kinds[3] is read below, so the test has to stop here if the rules hold fewer than four
    // towers.
    ASSERT_EQ(Kinds.size(), 4u);
    const BwHatShowcase Showcase(*Match.GameMode, Kinds);

    ABwTowerBase* const Impure = Showcase.MergeThrice(2, false);
    ASSERT_NE(Impure, nullptr);
    // Nobody has moved the result yet, so it still stands at the depth where the merging is done,
    // far below the ground.
    EXPECT_EQ(Impure->GetActorLocation().Z, -100000.0);
    // The registry can still list towers that are being destroyed, so they are left out of the
    // count.
    const auto Live = [&Match]
    {
        int32 Standing = 0;
        for (const ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(Match.GetWorld()))
        {
            Standing += Tower->IsActorBeingDestroyed() ? 0 : 1;
        }
        return Standing;
    };
    EXPECT_EQ(Live(), 1);
    // Each merge adds one to the generation, so three merges give 3.
    EXPECT_EQ(Impure->Spec.Generation, 3);
    // Kind 2's impure partners are kinds 3, 0 and 1, in that order.
    TArray<EBwTowerRole> Parts;
    for (const FBwMergedPart& Part : Impure->Spec.MergedParts)
    {
        Parts.push_back(Part.Role);
    }
    // The tower's own kind comes first, then the partner of merge n is kind (2 + n) % 4, which
    // gives 3, 0 and 1. The order of the parts matters, not just which kinds are in.
    EXPECT_EQ(Parts, TArray<EBwTowerRole>({Kinds[2].Look, Kinds[3].Look, Kinds[0].Look, Kinds[1].Look}));

    // With one kind, pure and impure are the same.
    const BwHatShowcase Single(*Match.GameMode, {Kinds[0]});
    ABwTowerBase* const Pure = Single.MergeThrice(0, true);
    ABwTowerBase* const AlsoPure = Single.MergeThrice(0, false);
    ASSERT_NE(Pure, nullptr);
    ASSERT_NE(AlsoPure, nullptr);
    EXPECT_EQ(Pure->Spec.DisplayName.ToString(), AlsoPure->Spec.DisplayName.ToString());
    EXPECT_EQ(Pure->Spec.Recipe, AlsoPure->Spec.Recipe);
    // An index past the end of the kinds gives null, not a tower of some other kind.
    EXPECT_EQ(Single.MergeThrice(5, true), nullptr);
}

namespace BwHatShowcaseTestPrivate
{
// Every look dressed as the engine cube, seated on its top.
UBwThemeDataAsset* MakeCubeTheme()
{
    // The theme is returned as a bare pointer, so the caller has to hold it in a strong pointer to
    // keep it from garbage collection.
    UBwThemeDataAsset* const Theme = NewObject<UBwThemeDataAsset>();
    Theme->DisplayName = FText::FromString("Cubes");
    FBwTowerVisuals Cube;
    Cube.Mesh = TSoftObjectPtr<UObject>(LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cube));
    // The bound is included, so the look with the highest value is dressed too. The counter is an
    // int64 because that is what GetMaxEnumValue returns.
    for (int64 Look = 0; Look <= StaticEnum<EBwTowerRole>()->GetMaxEnumValue(); ++Look)
    {
        Theme->TowerVisuals[static_cast<EBwTowerRole>(Look)] = Cube;
    }
    return Theme;
}

// A showcase match whose game instance has a theme subsystem, with no theme on yet.
struct FShowcase
{
    explicit FShowcase(const FString& CommandLine = "-BwHatShowcase",
                       TFunction<void(UBwGameRules&)> EditRules = nullptr)
        : GameInstance(MakeGameInstance()), Match(MakeSetUp(GameInstance.Get(), CommandLine, std::move(EditRules)))
    {
    }
    static UGameInstance* MakeGameInstance()
    {
        UGameInstance* const Made = NewObject<UGameInstance>();
        // Init creates the instance's subsystems. Without it Themes() would dereference a null
        // theme subsystem.
        Made->Init();
        return Made;
    }
    static FBwMatchSetUp MakeSetUp(UGameInstance* const Instance, const FString& CommandLine,
                                   TFunction<void(UBwGameRules&)> EditRules)
    {
        FBwMatchSetUp SetUp;
        SetUp.CommandLine = CommandLine;
        SetUp.GameInstance = Instance;
        SetUp.EditRules = std::move(EditRules);
        return SetUp;
    }
    UBwThemeSubsystem& Themes() const { return *GameInstance->GetSubsystem<UBwThemeSubsystem>(); }
    // Counts the log lines that contain the text, so a piece from the middle of a line is enough.
    int32 Lines(const char* const Text) const { return Match.Log.Count(ELogVerbosity::Log, Text); }
    // Real seconds of frames of a tenth each.
    void Wait(const double Seconds) { Match.TickFrames(static_cast<int32>(Seconds * 10.0 + 0.5), 0.1f); }

    // Members are built in the order they are declared, so the instance has to stand before Match,
    // whose setup reads it. They are destroyed in reverse, so the match is gone before its
    // instance and themes are let go.
    TStrongObjectPtr<UGameInstance> GameInstance;
    TStrongObjectPtr<UBwThemeDataAsset> Theme{MakeCubeTheme()};
    // Also called Cubes, so a switch between the two is a change of asset and not of name.
    TStrongObjectPtr<UBwThemeDataAsset> OtherTheme{MakeCubeTheme()};
    FBwMatchTestWorld Match;
};
} // namespace BwHatShowcaseTestPrivate

using BwHatShowcaseTestPrivate::FShowcase;

TEST(BwHatShowcase, EveryKindButTheEarnersStandsInTwoRowsByTheRoutesMiddle)
{
    FShowcase Showcase;
    const ABwGameMode& GameMode = *Showcase.Match.GameMode;
    int32 Kinds = 0;
    // Counts the kinds as the showcase does: empty entries and towers with the Income trait are
    // left out.
    for (const TObjectPtr<UBwTowerDefinition>& Kind : Showcase.Match.Rules->Towers)
    {
        Kinds += Kind && !Kind->Spec.HasTrait(EBwTrait::Income) ? 1 : 0;
    }
    // Records[2] is read below, and with two records a kind it exists only from the second kind
    // on.
    ASSERT_GT(Kinds, 1);
    ASSERT_EQ(GameMode.HatShowcaseRecords.size(), static_cast<size_t>(2 * Kinds));
    EXPECT_EQ(Showcase.Lines(*FString::Printf("HatShowcase: %d kinds, each merged three times pure and impure, by "
                                              "the route's middle; checking them once the theme is on.",
                                              Kinds)),
              1);
    // A record's place on the ground. The height is dropped, so that uneven terrain doesn't add to
    // the distances.
    const auto Plan = [](const FBwHatShowcaseRecord& Record)
    {
        const FVector At = Record.Tower->GetActorLocation();
        return FVector(At.X, At.Y, 0.0);
    };
    FVector Middle = FVector::ZeroVector;
    for (const FBwHatShowcaseRecord& Record : GameMode.HatShowcaseRecords)
    {
        // Has to come before Plan, which dereferences the tower.
        ASSERT_TRUE(Record.Tower.IsValid());
        // Each place is divided by the number of records before it is added, so the sum ends as
        // the mean of the places, which is the middle of the layout.
        Middle += Plan(Record) / static_cast<double>(GameMode.HatShowcaseRecords.size());
        EXPECT_EQ(Record.Tower->Spec.Generation, 3);
    }
    const TArray<FBwHatShowcaseRecord>& Records = GameMode.HatShowcaseRecords;
    // The records go kind by kind, the pure stack before the impure one: 0 and 1 are the first
    // kind, 2 is the pure stack of the second.
    EXPECT_TRUE(Records[0].bPure);
    EXPECT_FALSE(Records[1].bPure);
    EXPECT_NEAR((Plan(Records[0]) - Plan(Records[1])).Size(), 450.0, 1e-3) << "pure and impure of a kind";
    EXPECT_NEAR((Plan(Records[0]) - Plan(Records[2])).Size(), 450.0, 1e-3) << "one kind and the next";
    const ABwEnemyPath* const Path = GameMode.EnemyPath;
    const FVector Centre = BwPathMiddle(*Path);
    EXPECT_NEAR((Middle - FVector(Centre.X, Centre.Y, 0.0)).Size(), 0.0, 1e-3) << "centred on the route's middle";
}

TEST(BwHatShowcase, OnlyEarnersLayNothingOut)
{
    const auto OnlyEarners = [](UBwGameRules& Rules)
    {
        // Drops empty entries as well, so that nothing but earners remains.
        std::erase_if(Rules.Towers, [](const TObjectPtr<UBwTowerDefinition>& Kind)
                      { return !Kind || !Kind->Spec.HasTrait(EBwTrait::Income); });
    };
    FShowcase Showcase("-BwHatShowcase", OnlyEarners);
    // With no earner in the rules the list would be empty, and the checks below would pass without
    // showing that earners are skipped.
    ASSERT_FALSE(Showcase.Match.Rules->Towers.empty()) << "the shipped rules have an earner";
    EXPECT_TRUE(Showcase.Match.GameMode->HatShowcaseRecords.empty());
    EXPECT_EQ(Showcase.Lines("HatShowcase:"), 0);
}

TEST(BwHatShowcase, StacksAreCheckedASecondAfterTheThemeIsOn)
{
    FShowcase Showcase;
    ABwGameMode& GameMode = *Showcase.Match.GameMode;
    // Taken now because the check empties the records.
    const int32 Laid = static_cast<int32>(GameMode.HatShowcaseRecords.size());
    Showcase.Wait(2.0);
    // A CheckTime of 0 means that no check is due.
    EXPECT_EQ(GameMode.CheckTime, 0.0) << "no theme, no wait";
    // Only the tower goes. Its record stays in the list, and the check has to pass over it.
    GameMode.HatShowcaseRecords[0].Tower->Destroy();

    Showcase.Themes().SetActiveTheme(Showcase.Theme.Get());
    // Wait(0.6) ticks int32(0.6 * 10 + 0.5) = 6 frames of 0.1 s. After the second wait 1.2 s have
    // gone by since the first theme but only 0.6 s since the other one, which is short of the
    // second needed.
    Showcase.Wait(0.6);
    Showcase.Themes().SetActiveTheme(Showcase.OtherTheme.Get());
    Showcase.Wait(0.6);
    EXPECT_EQ(Showcase.Lines("stacks sit flush"), 0) << "the switch started the wait over";
    // This brings the time under the second theme to 1.2 s, so the check has run.
    Showcase.Wait(0.6);
    EXPECT_TRUE(GameMode.HatShowcaseRecords.empty());
    EXPECT_EQ(Showcase.Lines(": PASS, "), Laid - 1) << "every stack left sits flush; the destroyed one is skipped";
    // Both numbers are Laid - 1: the destroyed stack is missing from the total as well as from the
    // flush ones. With 10 laid out, the line reads 9 of 9.
    EXPECT_EQ(Showcase.Lines(
                  *FString::Printf("HatShowcase: %d of %d stacks sit flush on the theme Cubes (", Laid - 1, Laid - 1)),
              1);
    // The closing bracket tells the verdict on the whole showcase from the lines of single stacks,
    // which have a comma after PASS.
    EXPECT_EQ(Showcase.Lines("): PASS."), 1);
    EXPECT_EQ(GameMode.QuitTime, 0.0) << "without the quit switch the game goes on";
}

TEST(BwHatShowcase, WithNoTowerLeftTheVerdictFailsAndTheQuitSwitchClosesTheGame)
{
    FShowcase Showcase("-BwHatShowcase -BwHatShowcaseQuit");
    ABwGameMode& GameMode = *Showcase.Match.GameMode;
    for (const FBwHatShowcaseRecord& Record : GameMode.HatShowcaseRecords)
    {
        Record.Tower->Destroy();
    }
    Showcase.Themes().SetActiveTheme(Showcase.Theme.Get());
    Showcase.Wait(1.5);
    // Nothing was left to measure, and 0 of 0 counts as a failure, so an empty showcase can't pass
    // unnoticed.
    EXPECT_EQ(Showcase.Lines("HatShowcase: 0 of 0 stacks sit flush on the theme "), 1);
    EXPECT_EQ(Showcase.Lines("): FAIL."), 1);
    EXPECT_TRUE(FScreenshotRequest::IsScreenshotRequested());
    EXPECT_FALSE(FScreenshotRequest::ShouldShowUI());
    // The request belongs to the whole process and would still be there for later tests.
    FScreenshotRequest::Reset();
    EXPECT_GT(GameMode.QuitTime, 0.0);
    // The verdict fell about 1 s into the wait of 1.5 s, so after these 2.5 s some 3 s have passed
    // since and the game is still open. One second more takes it past the delay.
    Showcase.Wait(2.5);
    EXPECT_FALSE(IsEngineExitRequested());
    Showcase.Wait(1.0);
    EXPECT_EQ(Showcase.Lines("HatShowcase: closing the game."), 1);
    EXPECT_TRUE(IsEngineExitRequested());
    // The exit request is process-wide too, and later tests would find the engine closing.
    ClearEngineExitRequest();
}

TEST(BwHatShowcase, HatTowersStackTheKindsCountedOrNamedAtTheirPlaces)
{
    // Entries are split by semicolons, each an X, a Y and then either a number of merges or tower
    // names joined by plus signs. The second entry has only two parts and puts up nothing.
    FShowcase Showcase("-BwHatTowerAt=1200,-300,3;100,200;-800,400,Frost+Nobody+marksman;0,0,4");
    EXPECT_TRUE(UBwTowerRegistry::GetTowers(Showcase.Match.GetWorld()).empty()) << "waiting for the game's theme";
    BwWaitForStartUpTheme(*Showcase.GameInstance);
    // The stand is put up on the tick after the theme is in force.
    FTSTicker::GetCoreTicker().Tick(0.0f);
    EXPECT_NE(Showcase.Themes().ActiveTheme, nullptr);
    TArray<const UBwTowerDefinition*> Kinds;
    // The stacks are made of these kinds in this order, so the expected parts can be read from the
    // list by index.
    for (const TObjectPtr<UBwTowerDefinition>& Kind : Showcase.Match.Rules->Towers)
    {
        if (Kind && !Kind->Spec.HasTrait(EBwTrait::Income))
        {
            Kinds.push_back(Kind.Get());
        }
    }
    ASSERT_GE(Kinds.size(), 5u);
    TArray<const ABwTowerBase*> Stacks;
    for (const ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(Showcase.Match.GetWorld()))
    {
        if (!Tower->IsActorBeingDestroyed())
        {
            Stacks.push_back(Tower);
        }
    }
    // The checks below take a stack by its index and count on the registry keeping the order of
    // the entries: 0 is the one at 1200, 1 the named one, 2 the one with four merges.
    ASSERT_EQ(Stacks.size(), 3u) << "three entries with three parts; every tower on the way is gone";
    const auto Roles = [](const ABwTowerBase& Tower)
    {
        TArray<EBwTowerRole> Parts;
        for (const FBwMergedPart& Part : Tower.Spec.MergedParts)
        {
            Parts.push_back(Part.Role);
        }
        return Parts;
    };
    // Three merges: the first four kinds in turn, put on the ground at the place.
    EXPECT_EQ(Roles(*Stacks[0]), TArray<EBwTowerRole>({Kinds[0]->Spec.Look, Kinds[1]->Spec.Look, Kinds[2]->Spec.Look,
                                                       Kinds[3]->Spec.Look}));
    EXPECT_EQ(Stacks[0]->GetActorLocation().X, 1200.0);
    EXPECT_EQ(Stacks[0]->GetActorLocation().Y, -300.0);
    // Well above the depth of -100000 where stacks are merged, so the finished one was moved up.
    EXPECT_GT(Stacks[0]->GetActorLocation().Z, -1000.0);
    // An unknown name is warned about and left out, and the rest of its entry still counts: two
    // known names make one merge.
    EXPECT_EQ(Showcase.Match.Log.Count(ELogVerbosity::Warning, "HatTower: no tower called 'Nobody'."), 1);
    EXPECT_EQ(Stacks[1]->Spec.Generation, 1) << "Frost and Marksman, by their names in any case";
    EXPECT_EQ(Showcase.Lines("overlapping, "), 3);
    EXPECT_EQ(Showcase.Lines("at (-800, 400)."), 1);
    // A fifth place is a multiple of four: the first kind leading with what the four merged so far lead with.
    const TArray<EBwTowerRole> Five = Roles(*Stacks[2]);
    ASSERT_EQ(Five.size(), 5u);
    // Stacks[0] is made of the same first four kinds, so its primary trait is the one the last
    // stack had before its fourth merge.
    const TOptional<EBwTrait> Leading = Stacks[0]->Spec.GetPrimaryTrait();
    const auto Matching = std::find_if(Kinds.begin(), Kinds.end(),
                                       [&Leading](const UBwTowerDefinition* const Kind)
                                       { return Kind->Spec.GetPrimaryTrait() == Leading; });
    // When no kind leads with that trait, the first kind takes the place.
    const UBwTowerDefinition* const Expected = Matching != Kinds.end() ? *Matching : Kinds[0];
    EXPECT_EQ(Five[4], Expected->Spec.Look);
    EXPECT_EQ(Showcase.Lines(*FString::Printf("HatTower: %s with %d hats (",
                                              *BwGetTowerDisplayName(Stacks[2]->Spec, Stacks[2]),
                                              static_cast<int32>(Stacks[2]->Spec.Hats.size()))),
              1);
}
