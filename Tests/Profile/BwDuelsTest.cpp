/*
 * Covers the reading side of duels: splitting a pasted code into run code and ghost, refusing
 * damaged ghosts, base 36 numbers, and deciding and describing who won. BwParseDuelCode cuts at
 * the first "~" and leaves the rest to FBwDuelGhost::Parse, which reads its scores in base 36. A
 * ghost on wave 0 means that there is none, and that is how a plain run code and a failed read
 * both look. The last test carries a ghost from the game instance into a world.
 */
#include "Profile/BwDuels.h"

#include "Engine/GameInstance.h"
#include "Engine/TestWorld.h"
#include "Engine/World.h"
#include "Profile/BwDuelSubsystem.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

TEST(BwDuelsTest, DuelCodeSplitsIntoItsRunCodeAndGhost)
{
    FString RunCode;
    FBwDuelGhost Ghost;
    FText Error;
    // The spaces around the code are trimmed. "rs" is 27 * 36 + 28 = 1000, and "a.10" gives 10 and
    // 36; a ghost may list fewer wave scores than the waves it reached.
    ASSERT_TRUE(BwParseDuelCode(" VALLEY-E-MEDIUM-12345~Ann_Lee~L12~rs~a.10 ", RunCode, Ghost, Error));
    EXPECT_STREQ(*RunCode, "VALLEY-E-MEDIUM-12345");
    EXPECT_STREQ(*Ghost.Name, "Ann Lee");
    EXPECT_TRUE(Ghost.bFell);
    EXPECT_EQ(Ghost.Wave, 12);
    EXPECT_EQ(Ghost.Score, 1000);
    EXPECT_EQ(Ghost.WaveScores, (TArray<int64>{10, 36}));

    // RunCode and Ghost still hold the first code's values, so this also shows that a code without
    // a ghost resets them.
    ASSERT_TRUE(BwParseDuelCode("VALLEY-E-MEDIUM-12345", RunCode, Ghost, Error));
    EXPECT_STREQ(*RunCode, "VALLEY-E-MEDIUM-12345");
    EXPECT_EQ(Ghost.Wave, 0) << "a plain run code has no ghost";
    EXPECT_TRUE(Error.IsEmpty());
}

TEST(BwDuelsTest, GarbledGhostsAreRefusedWholly)
{
    // Each text breaks one rule, among them: a wave of 0, a letter other than W or L, three scores
    // for two waves, an empty score between dots or after the last one, a missing or extra part,
    // and a score past int64.
    const char* const Ghosts[] = {
        "Ann~W0~rs~",
        "Ann~X3~rs~",
        "Ann~W1234567~rs~",
        "Ann~W2~rs~1.2.3",
        "Ann~W3~rs~1..2",
        "Ann~W3~rs",
        "Ann~W3~rs~1~2",
        "Ann~W~rs~",
        "Ann~W3~~",
        "Ann~W3~r-s~",
        "Ann~W3~zzzzzzzzzzzzzz~",
        "Ann~W3~1y2p0ij32e8e8~",
        "Ann~W3~rs~1.",
        "",
    };
    for (const char* const Text : Ghosts)
    {
        SCOPED_TRACE(Text);
        FBwDuelGhost Ghost;
        // A value that no case contains, so the 0 below can only come from Parse resetting the
        // ghost.
        Ghost.Wave = 99;
        EXPECT_FALSE(FBwDuelGhost::Parse(Text, Ghost));
        EXPECT_EQ(Ghost.Wave, 0) << "the default ghost is left behind";
        EXPECT_TRUE(Ghost.WaveScores.empty());

        FString RunCode;
        FText Error;
        // The empty text gives a code that ends in "~": a ghost is announced but missing, which is
        // refused and not taken for a plain run code.
        EXPECT_FALSE(BwParseDuelCode(FString("VALLEY-E-MEDIUM-5~") + Text, RunCode, Ghost, Error));
        EXPECT_STREQ(*Error.ToString(),
                     "That duel code's ghost is cut short or garbled: copy it again from the end of the game.");
    }
}

TEST(BwDuelsTest, ANamelessWonGhostIsAFriends)
{
    FBwDuelGhost Ghost;
    // Letters are read in either case, for the outcome as well as the digits: "w3" is a win on
    // wave 3 and "ZZ" is 1295.
    ASSERT_TRUE(FBwDuelGhost::Parse("~w3~ZZ~", Ghost));
    EXPECT_TRUE(Ghost.Name.IsEmpty());
    EXPECT_FALSE(Ghost.bFell);
    EXPECT_EQ(Ghost.Wave, 3);
    EXPECT_EQ(Ghost.Score, 1295);
    EXPECT_TRUE(Ghost.WaveScores.empty());
    EXPECT_STREQ(*BwDuelResultText(Ghost, 2, true, 10), "Duel: A friend's ghost won. It won on wave 3 with 1,295; you "
                                                        "fell at wave 2 with 10.");
    ASSERT_TRUE(FBwDuelGhost::Parse("_Bo_~L1~0~", Ghost));
    EXPECT_STREQ(*Ghost.Name, "Bo") << "underscores at either end are dropped";
}

TEST(BwDuelsTest, Base36NumbersReadAndWriteWithinInt64)
{
    int64 Value = -1;
    EXPECT_TRUE(BwParseBase36("7", Value));
    EXPECT_EQ(Value, 7);
    EXPECT_TRUE(BwParseBase36("Z", Value));
    EXPECT_EQ(Value, 35);
    EXPECT_TRUE(BwParseBase36("1y2p0ij32e8e7", Value));
    EXPECT_EQ(Value, 9223372036854775807LL);
    EXPECT_FALSE(BwParseBase36("1y2p0ij32e8e8", Value)) << "one past the largest int64";
    // The length is checked apart from the value: this number is only 1, but 13 digits are enough
    // for the largest int64.
    EXPECT_FALSE(BwParseBase36("00000000000001", Value)) << "14 characters";
    EXPECT_FALSE(BwParseBase36("", Value));
    EXPECT_FALSE(BwParseBase36("-1", Value));
    EXPECT_STREQ(*BwBase36Text(0), "0");
    EXPECT_STREQ(*BwBase36Text(-5), "0");
    EXPECT_STREQ(*BwBase36Text(1000), "rs");
    EXPECT_STREQ(*BwBase36Text(36), "10");
    EXPECT_STREQ(*BwBase36Text(9223372036854775807LL), "1y2p0ij32e8e7");
}

TEST(BwDuelsTest, TheRaceIsWonByWavesThenAWinThenTheScore)
{
    FBwDuelGhost Ghost;
    Ghost.Name = "Ann";
    Ghost.Wave = 10;
    Ghost.bFell = true;
    Ghost.Score = 99999;
    // Compare takes the run's wave, whether it fell, and its score, and returns true if the run is
    // ahead of the ghost. Here 1 point beats 99999, because the score counts only when wave and
    // outcome are equal.
    EXPECT_TRUE(Ghost.Compare(10, false, 1)) << "a won run is ahead of a lost one on the same wave";
    EXPECT_TRUE(Ghost.Compare(11, true, 0));
    EXPECT_FALSE(Ghost.Compare(9, false, 999999));
    EXPECT_FALSE(Ghost.Compare(10, true, 99999)) << "a dead heat is not ahead";
    EXPECT_TRUE(Ghost.Compare(10, true, 100000));

    Ghost.Wave = 12;
    Ghost.Score = 45210;
    EXPECT_STREQ(*BwDescribeDuelRun(12, true, 45210), "fell at wave 12 with 45,210");
    // On a dead heat neither side is named as winner, although Compare returns false here just as
    // it does for a loss.
    EXPECT_STREQ(*BwDuelResultText(Ghost, 12, true, 45210),
                 "Duel: a dead heat with Ann's ghost (both fell at wave 12 with 45,210).");
    EXPECT_STREQ(*BwDuelResultText(Ghost, 12, false, 100),
                 "Duel: you beat Ann's ghost! You won on wave 12 with 100; it fell at wave 12 with 45,210.");
    EXPECT_STREQ(*BwDuelResultText(Ghost, 3, true, 100),
                 "Duel: Ann's ghost won. It fell at wave 12 with 45,210; you fell at wave 3 with 100.");
}

TEST(BwDuelsTest, TheGameInstanceCarriesTheGhostAcrossMaps)
{
    const TStrongObjectPtr<UGameInstance> GameInstance(NewObject<UGameInstance>());
    // Init creates the subsystems of a game instance, so Get has to come after it.
    GameInstance->Init();
    UBwDuelSubsystem* const Duels = UBwDuelSubsystem::Get(GameInstance.Get());
    ASSERT_NE(Duels, nullptr);
    EXPECT_EQ(Duels->PendingGhost.Wave, 0);
    Duels->PendingGhost.Wave = 5;
    FWorldCreationParams Params;
    Params.OwningGameInstance = GameInstance.Get();
    FTestWorld World(Params);
    // The world belongs to the same game instance, so both ways lead to one subsystem, and the 5
    // set before the world existed is still there.
    EXPECT_EQ(UBwDuelSubsystem::Get(World.Get()), Duels);
    EXPECT_EQ(UBwDuelSubsystem::Get(World.Get())->PendingGhost.Wave, 5);
    EXPECT_EQ(UBwDuelSubsystem::Get(nullptr), nullptr);
    // The world goes first, while the game instance that owns it is still running.
    World.Destroy(EEndPlayReason::Quit);
    GameInstance->Shutdown();
}
