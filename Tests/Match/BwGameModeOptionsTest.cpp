/*
 * Opens match worlds from address strings and checks which modes, seed, tags and requests the game
 * mode ends up with, and which lines it logs on the way. Address() builds a set-up that doesn't
 * start play, so the checks look at what the set-up alone leaves behind. The table tests build a
 * fresh world for each row and print the address when a check fails. The theme test instead hands
 * one game instance to all its worlds, because the active theme is kept in a subsystem of that
 * instance, and it steps the core ticker by hand.
 */
#include "BwMatchTestWorld.h"
#include "BwThemeStartupWait.h"
#include "Containers/Ticker.h"
#include "Engine/GameInstance.h"
#include "Match/BwMatchSave.h"
#include "Misc/App.h"
#include "Players/BwGameState.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"

#include <gtest/gtest.h>

namespace BwGameModeOptionsTestPrivate
{
// All but the address and the start of play keeps its default, so a test that also needs a command
// line or a game instance changes the returned copy.
FBwMatchTestWorld::FSetUp Address(const char* Options)
{
    FBwMatchTestWorld::FSetUp SetUp;
    SetUp.Options = Options;
    SetUp.bStartPlay = false;
    return SetUp;
}

// RunTags is a bit field: a tag's bit is 1 shifted by the tag's enum value, so tags combine with
// |. Comparing RunTags with one constant therefore also proves that no other bit is set.
constexpr int32 EnteredSeed = 1 << static_cast<int32>(EBwRunTag::EnteredSeed);
constexpr int32 MutatorTag = 1 << static_cast<int32>(EBwRunTag::Mutator);
} // namespace BwGameModeOptionsTestPrivate

// Each row states the whole outcome, so an option that spills over into another setting is caught.
// ?Watch alone turns endless on and makes the gold shared income, ?Mode=Quick takes endless back
// but leaves the watching, and ?Watch wins over ?Sandbox. AI=Builder moves the gold to shared
// income without any ?Gold.
TEST(BwGameModeOptions, TheAddressSetsTheGamesOptions)
{
    using namespace BwGameModeOptionsTestPrivate;
    const struct
    {
        const char* Options;
        bool bEndless;
        bool bWatch;
        bool bSandbox;
        EBwGoldMode Gold;
    } Cases[] = {
        {"?Seed=1", false, false, false, EBwGoldMode::Shared},
        {"?Seed=1?Mode=endless", true, false, false, EBwGoldMode::Shared},
        {"?Seed=1?Watch", true, true, false, EBwGoldMode::SharedIncome},
        {"?Seed=1?Watch?Mode=Quick", false, true, false, EBwGoldMode::SharedIncome},
        {"?Seed=1?Watch?Sandbox", true, true, false, EBwGoldMode::SharedIncome},
        {"?Seed=1?Sandbox", false, false, true, EBwGoldMode::Shared},
        {"?Seed=1?Gold=split", false, false, false, EBwGoldMode::Split},
        {"?Seed=1?Gold=SharedIncome", false, false, false, EBwGoldMode::SharedIncome},
        {"?Seed=1?Gold=Nonsense", false, false, false, EBwGoldMode::Shared},
        {"?Seed=1?Gold=shared", false, false, false, EBwGoldMode::Shared},
        {"?Seed=1?AI=Builder", false, false, false, EBwGoldMode::SharedIncome},
    };
    for (const auto& Case : Cases)
    {
        // The options are read while the world is set up, so a row needs a world of its own. Its
        // log is its own as well: the rows after Nonsense expect no warning although that one
        // caused it.
        const FBwMatchTestWorld Match(Address(Case.Options));
        const ABwGameMode& Mode = *Match.GameMode;
        EXPECT_EQ(Mode.bEndless, Case.bEndless) << Case.Options;
        EXPECT_EQ(Mode.bWatch, Case.bWatch) << Case.Options;
        EXPECT_EQ(Mode.bSandbox, Case.bSandbox) << Case.Options;
        EXPECT_EQ(Mode.GoldMode, Case.Gold) << Case.Options;
        // Only a word that is no gold mode is said.
        EXPECT_EQ(Match.Log.Count(ELogVerbosity::Warning, "is not Shared, Split or SharedIncome"),
                  FString(Case.Options).Contains("Nonsense") ? 1 : 0)
            << Case.Options;
    }
    // The loop counts just a fragment of the message; here the full sentence is pinned, with the
    // refused word repeated as it was written.
    const FBwMatchTestWorld Nope(Address("?Seed=1?Gold=Nope"));
    EXPECT_EQ(Nope.Log.Count(ELogVerbosity::Warning, "The address's Gold=Nope is not Shared, Split or SharedIncome: it "
                                                     "is left out and the game's own gold mode is played."),
              1);
}

// A seed in the address sets the EnteredSeed tag; ?Replay keeps the seed and drops the tag. Text
// is read as far as it is a number and held within int32: abc gives 0, 1e9 stops at the e and
// gives 1, and the twenty nines end at 2147483647. Those three warn, while -7 is a whole number in
// range and doesn't.
TEST(BwGameModeOptions, AnEnteredSeedIsTaggedAReplayedOneIsNotAndNoSeedDrawsOne)
{
    using namespace BwGameModeOptionsTestPrivate;
    // A seed read otherwise than written is said.
    const struct
    {
        const char* Options;
        int32 Seed;
        int32 Tags;
        bool bWarned;
    } Cases[] = {
        {"?Seed=42", 42, EnteredSeed, false}, {"?Seed=42?Replay", 42, 0, false},
        {"?Seed=abc", 0, EnteredSeed, true},  {"?Seed=99999999999999999999", 2147483647, EnteredSeed, true},
        {"?Seed=1e9", 1, EnteredSeed, true},  {"?Seed=-7", -7, EnteredSeed, false},
    };
    for (const auto& Case : Cases)
    {
        const FBwMatchTestWorld Match(Address(Case.Options));
        EXPECT_EQ(Match.GameMode->Seed, Case.Seed) << Case.Options;
        EXPECT_EQ(Match.GameMode->RunTags, Case.Tags) << Case.Options;
        // Adding 6 steps over the characters of ?Seed= and leaves the seed as written: ?Seed=1e9
        // must be reported as Seed=1e9 with seed 1 played. A row that expects the warning must
        // therefore hold nothing after its seed.
        EXPECT_EQ(Match.Log.Count(ELogVerbosity::Warning,
                                  FString::Printf("Seed=%s is not a whole number within -2147483648 to 2147483647: "
                                                  "seed %d is played.",
                                                  Case.Options + 6, Case.Seed)),
                  Case.bWarned ? 1 : 0)
            << Case.Options;
    }
    // Without a seed in the address the game draws one from 1 to 2147483646. Nobody entered it, so
    // the tag stays off.
    const FBwMatchTestWorld Drawn(Address(""));
    EXPECT_GE(Drawn.GameMode->Seed, 1);
    EXPECT_LE(Drawn.GameMode->Seed, 2147483646);
    EXPECT_EQ(Drawn.GameMode->RunTags, 0);
}

TEST(BwGameModeOptions, AtTheFixedStepEachGameWithoutASeedDrawsTheNextSeedOfARepeatableStream)
{
    using namespace BwGameModeOptionsTestPrivate;
    // The flag is global to the process and the seeds are drawn during the two set-ups, so it is
    // on just around them. Left on, it would change how later tests draw their seeds.
    FApp::SetUseFixedTimeStep(true);
    const FBwMatchTestWorld First(Address(""));
    const FBwMatchTestWorld Next(Address(""));
    FApp::SetUseFixedTimeStep(false);
    for (const FBwMatchTestWorld* const Match : {&First, &Next})
    {
        EXPECT_GE(Match->GameMode->Seed, 1);
        EXPECT_LE(Match->GameMode->Seed, 2147483646);
        EXPECT_EQ(Match->GameMode->RunTags, 0);
    }
    // A restart with new waves is a new game, not the same one again.
    EXPECT_NE(First.GameMode->Seed, Next.GameMode->Seed);
}

TEST(BwGameModeOptions, DifficultyValuesWrittenWithTildesReadAsColonsAndSkillLevelsAreClamped)
{
    using namespace BwGameModeOptionsTestPrivate;
    const FBwMatchTestWorld Match(
        Address("?Seed=1?Difficulty=Custom?DifficultyValues=EnemyHealth~1.5,WaveGap~0.8?SkillLevel=99999"));
    EXPECT_EQ(Match.GameMode->RequestedDifficulty, "Custom");
    // The tildes become colons and the commas stay, which gives the name:value list that
    // BwParseDifficultyValues() is fed in the theme test below.
    EXPECT_EQ(Match.GameMode->RequestedDifficultyValues, "EnemyHealth:1.5,WaveGap:0.8");
    EXPECT_TRUE(Match.GameMode->bHasRequestedValues);
    // 99999 is cut to the upper limit of 10000. An address without a skill level leaves 0, as the
    // plain game below shows.
    EXPECT_EQ(Match.GameMode->RequestedSkillLevel, 10000);

    const FBwMatchTestWorld Plain(Address("?Seed=1"));
    EXPECT_FALSE(Plain.GameMode->bHasRequestedValues);
    EXPECT_EQ(Plain.GameMode->RequestedSkillLevel, 0);
}

// Each row asks for a special game whose condition isn't met: one warning is logged and an
// ordinary game is set up. The two daily rows break different conditions: AI=Builder brings
// company and turns the gold into shared income, while ?Pure breaks the last one named in the
// message.
TEST(BwGameModeOptions, SpecialGamesThatCannotBeHadAreLoggedAndPlayedAsOrdinaryOnes)
{
    using namespace BwGameModeOptionsTestPrivate;
    const struct
    {
        const char* Options;
        const char* Warning;
    } Cases[] = {
        {"?Seed=1?Continue", "There's no saved game to continue: starting a new one."},
        {"?Seed=1?Puzzle=NoSuchPuzzle", "There's no puzzle called NoSuchPuzzle: an ordinary game."},
        {"?Seed=1?Duel", "?Duel, but the menu handed no ghost over: an ordinary run."},
        {"?Seed=1?Daily=3?AI=Builder?Difficulty=Custom",
         "Not the daily run (a daily is played alone, with shared gold and not pure): an ordinary run with its seed."},
        {"?Seed=1?Daily=3?Pure?Difficulty=Custom",
         "Not the daily run (a daily is played alone, with shared gold and not pure): an ordinary run with its seed."},
    };
    for (const auto& Case : Cases)
    {
        // A profile of its own, so that no match another test saved is there to continue.
        FBwMatchTestWorld::FSetUp SetUp = Address(Case.Options);
        SetUp.CommandLine = "-BwProfileSlot=SpecialGames";
        const FBwMatchTestWorld Match(SetUp);
        EXPECT_EQ(Match.Log.Count(ELogVerbosity::Warning, Case.Warning), 1) << Case.Options;
        EXPECT_EQ(Match.GameMode->ContinueFrom, nullptr) << Case.Options;
        // -1 stands for a game that is no daily. The refused ?Daily=3 must not leave its 3 here,
        // or the run would still carry a day.
        EXPECT_EQ(Match.GameMode->DailyDay, -1) << Case.Options;
        EXPECT_TRUE(Match.GameMode->PuzzleId.IsNone()) << Case.Options;
        EXPECT_TRUE(Match.GameMode->GhostText.IsEmpty()) << Case.Options;
    }
    // A watched game never continues, so it isn't even looked for.
    const FBwMatchTestWorld Watched(Address("?Seed=1?Continue?Watch"));
    // The fragment comes from the warning in the first row above, so a count of 0 shows that no
    // failed search was reported.
    EXPECT_EQ(Watched.Log.Count(ELogVerbosity::Warning, "no saved game"), 0);
}

// The list is filtered against the catalogue: of the four entries the unknown name is dropped and
// the second Confetti is folded into the first, which leaves two.
TEST(BwGameModeOptions, KnownMutatorsAreKeptTaggedAndNamedAndUnknownOnesDropped)
{
    using namespace BwGameModeOptionsTestPrivate;
    const FBwMatchTestWorld Match(Address("?Seed=1?Mutators=Confetti,NoSuchMutator,Confetti,Fatigue"));
    // In the catalogue's order, whatever the address's.
    EXPECT_EQ(Match.GameMode->Mutators, (TArray<FName>{FName("Fatigue"), FName("Confetti")}));
    EXPECT_EQ(Match.GameMode->RunTags, EnteredSeed | MutatorTag);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "Mutators: Fatigue and Confetti (score x1.00)."), 1);

    // The one name given is unknown, so nothing is kept and the Mutator bit stays off: the tag
    // follows the kept list, not the presence of the option.
    const FBwMatchTestWorld None(Address("?Seed=1?Mutators=NoSuchMutator"));
    EXPECT_TRUE(None.GameMode->Mutators.empty());
    EXPECT_EQ(None.GameMode->RunTags, EnteredSeed);
}

TEST(BwGameModeOptions, AIPlayersPlayWithPursesOfTheirOwn)
{
    using namespace BwGameModeOptionsTestPrivate;
    const FBwMatchTestWorld Match(Address("?Seed=1?AI=Builder,Merger"));
    EXPECT_EQ(Match.GameMode->AIPlayers, "Builder,Merger");
    // The address names no gold mode, so it is the AI players who move it from Shared to
    // SharedIncome; the log line tells the players about that change.
    EXPECT_EQ(Match.GameMode->GoldMode, EBwGoldMode::SharedIncome);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "AI players (Builder,Merger) play with purses of their own: shared "
                                                  "gold is shared income this game."),
              1);
}

// A game opened straight from its address asks for the theme's twist before the game's first theme is in: it
// waits for the theme and then starts again with the twist, as a game hosted from the menu (where the theme is in
// already) plays it. A theme without a twist leaves the game it set up, with the usual warning.
TEST(BwGameModeOptions, TheThemesTwistAskedForBeforeTheThemeIsInStartsTheGameAgainOnceItIs)
{
    using namespace BwGameModeOptionsTestPrivate;
    // The strong pointers here and below keep the objects from being garbage collected while both
    // cases use them.
    const TStrongObjectPtr<UGameInstance> GameInstance(NewObject<UGameInstance>());
    GameInstance->Init();
    // The game's own theme, a twisted one, would otherwise come in whenever its load ends, even mid-case.
    BwWaitForStartUpTheme(*GameInstance);
    UBwThemeSubsystem& Themes = *GameInstance->GetSubsystem<UBwThemeSubsystem>();
    const TStrongObjectPtr<UBwThemeDataAsset> Twisted(NewObject<UBwThemeDataAsset>());
    Twisted->Twist.Name = "Cursed Doubloons";
    Twisted->Twist.Difficulty = BwParseDifficultyValues("KillGold:0.7,BossStrength:1.3");
    const TStrongObjectPtr<UBwThemeDataAsset> Plain(NewObject<UBwThemeDataAsset>());
    const struct
    {
        const char* Name;
        UBwThemeDataAsset* Theme;
        bool bStartsAgain;
    } Cases[] = {{"a theme with a twist", Twisted.Get(), true}, {"a theme without one", Plain.Get(), false}};
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Puts the subsystem back to the time before the first theme: none active and still
        // starting. The second case depends on it, because the first leaves its theme active and
        // the loading ended.
        Themes.SetActiveTheme(nullptr);
        Themes.bStarting = true;
        FBwMatchTestWorld::FSetUp SetUp = Address("?Seed=7?Difficulty=ThemeTwist");
        SetUp.GameInstance = GameInstance.Get();
        const FBwMatchTestWorld Match(SetUp);
        const ABwGameMode& Mode = *Match.GameMode;
        EXPECT_TRUE(Mode.bThemeTwistPending);
        EXPECT_EQ(Mode.DifficultyName, "Medium") << "until the theme is in";
        // A tick of zero seconds runs the callbacks that are due without moving time on. With
        // bStarting still set, the waiting game must not decide anything yet.
        FTSTicker::GetCoreTicker().Tick(0.0f);
        EXPECT_FALSE(Mode.bRestarting) << "the theme is still coming";

        // The theme goes in before the loading ends, so the next tick finds the wait over and the
        // theme in place to ask for its twist.
        Themes.SetActiveTheme(Case.Theme);
        Themes.EndLoading();
        FTSTicker::GetCoreTicker().Tick(0.0f);
        // The wait ends in both cases; just the restart depends on whether the theme has a twist.
        EXPECT_FALSE(Mode.bThemeTwistPending);
        EXPECT_EQ(Mode.bRestarting, Case.bStartsAgain);
        EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "The theme is in: the game starts again with its twist: "
                                                      "/Game/Maps/L_Meadow?Difficulty=ThemeTwist?Seed=7"),
                  Case.bStartsAgain ? 1 : 0);
        // The count covers the whole life of the world. Zero for the twisted theme therefore means
        // that the set-up didn't warn either, although it fell back to Medium while waiting.
        EXPECT_EQ(Match.Log.Count(ELogVerbosity::Warning,
                                  "No difficulty called \"ThemeTwist\" in the rules or the theme: playing Medium."),
                  Case.bStartsAgain ? 0 : 1);
    }
    // The game instance outlives the worlds of the loop, so the last theme is taken out of it by
    // hand.
    Themes.SetActiveTheme(nullptr);
}
