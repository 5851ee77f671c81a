#include "SelfTests/BwGoldSelfTest.h"
#include "../Match/BwMatchTestWorld.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "SelfTests/BwSelfTestGuard.h"

#include <gtest/gtest.h>

namespace BwGoldSelfTestTest
{
struct FGoldCase
{
    const char* Options;
    int32 JoinerMinimum;
    // What the closing line says.
    const char* Closing;
};

// A host at this machine and a guest who has just joined.
struct FTwoPlayers
{
    explicit FTwoPlayers(const FGoldCase& Case)
        : Match(
              [](const FGoldCase& C)
              {
                  FBwMatchSetUp SetUp;
                  SetUp.Options = C.Options;
                  const int32 Minimum = C.JoinerMinimum;
                  SetUp.EditRules = [Minimum](UBwGameRules& Rules) { Rules.JoinerMinimumGold = Minimum; };
                  return SetUp;
              }(Case))
    {
        Host = Match.LogInHere("Host");
        Guest = Match.LogIn("Guest");
    }

    FBwMatchTestWorld Match;
    APlayerController* Host = nullptr;
    APlayerController* Guest = nullptr;
};
} // namespace BwGoldSelfTestTest

using namespace BwGoldSelfTestTest;

// Each gold mode runs its own checks: three in a shared purse, the unaffordable build with purses of their own,
// the joiner's split outside a sandbox, and the joiner minimum when the rules have one.
TEST(BwGoldSelfTest, EachGoldModePassesItsChecksAndPutsThePursesBack)
{
    const FGoldCase Cases[] = {
        {"?Seed=1", 100, "GoldSelfTest (Shared): 3 of 3 checks passed."},
        {"?Seed=1?Gold=Split?Sandbox", 100, "GoldSelfTest (Split): 4 of 4 checks passed."},
        {"?Seed=1?Gold=Split", 0, "GoldSelfTest (Split): 5 of 5 checks passed."},
        {"?Seed=1?Gold=Split", 100, "GoldSelfTest (Split): 6 of 6 checks passed."},
        {"?Seed=1?Gold=SharedIncome", 100, "GoldSelfTest (SharedIncome): 6 of 6 checks passed."},
    };
    for (const FGoldCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Options);
        FTwoPlayers Players(Case);
        ASSERT_NE(Players.Host, nullptr);
        ASSERT_NE(Players.Guest, nullptr);
        ABwGameMode& GameMode = *Players.Match.GameMode;
        const FBwMatchSnapshot Before = BwTakeMatchSnapshot(GameMode);
        EXPECT_TRUE(BwRunGoldSelfTest(GameMode, *Players.Guest));
        EXPECT_EQ(Players.Match.Log.Count(ELogVerbosity::Log, Case.Closing), 1);
        EXPECT_EQ(Players.Match.Log.Count(ELogVerbosity::Log, "FAIL"), 0);
        // The purses, their ledgers and the joiner's split are as they were.
        EXPECT_EQ(FString::Join(BwMatchDifferences(Before, BwTakeMatchSnapshot(GameMode)), "; ").ToStdString(), "");
    }
}

TEST(BwGoldSelfTest, WithoutASecondPlayerItSaysWhatItNeedsAndFails)
{
    FBwMatchTestWorld Match;
    APlayerController* const Host = Match.LogInHere("Host");
    ASSERT_NE(Host, nullptr);
    EXPECT_FALSE(BwRunGoldSelfTest(*Match.GameMode, *Host));
    EXPECT_EQ(
        Match.Log.Count(ELogVerbosity::Warning, "GoldSelfTest: needs a host, a second player and a tower to build."),
        1);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, "checks passed"), 0);
}

// With a third purse in the game a shared kill is split three ways: the host and guest get less than the check
// expects, and it fails with its figures while the purses still go back.
TEST(BwGoldSelfTest, GoldThatGoesElsewhereFailsItsCheck)
{
    FTwoPlayers Players({"?Seed=1?Gold=SharedIncome", 100, ""});
    ASSERT_NE(Players.Match.LogIn("Third"), nullptr);
    ABwGameMode& GameMode = *Players.Match.GameMode;
    const FBwMatchSnapshot Before = BwTakeMatchSnapshot(GameMode);
    EXPECT_FALSE(BwRunGoldSelfTest(GameMode, *Players.Guest));
    EXPECT_EQ(Players.Match.Log.Count(ELogVerbosity::Log, "GoldSelfTest (SharedIncome): FAIL a 10-gold kill by the "
                                                          "host's tower: host +"),
              1);
    EXPECT_EQ(Players.Match.Log.Count(ELogVerbosity::Log, "(expected +5, +5, +0)"), 1);
    EXPECT_EQ(FString::Join(BwMatchDifferences(Before, BwTakeMatchSnapshot(GameMode)), "; ").ToStdString(), "");
}
