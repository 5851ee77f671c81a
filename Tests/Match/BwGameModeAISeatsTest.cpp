/*
 * Checks how the game mode turns its AIPlayers list into seated players with keys, names, colours,
 * gold and memory. The fixture adds one personality to the economy world and logs the host in;
 * each test then sets the list, calls AddAIPlayers and reads the seats.
 */
#include "AI/BwAIPlayer.h"
#include "BwEconomyTestWorld.h"
#include "LogCapture.h"
#include "Misc/CommandLine.h"
#include "Misc/Guid.h"
#include "Profile/BwPlayerProfile.h"

namespace BwGameModeAISeatsTest
{
using BwEconomyTest::EconomyWorld;

class AISeatsTest : public EconomyWorld
{
protected:
    void SetUp() override
    {
        // A profile of its own: the seats' names come from its crew book, which other tests' seats fill.
        FCommandLine::Set(SavedCommandLine + " -BwProfileSlot=AISeats-" + FGuid::NewGuid().ToString());
        EconomyWorld::SetUp();
        FBwAIPersonality Builder = BwEconomyTest::MakeBuilder();
        // Equal crew names, so that the seats must be told apart.
        Builder.CrewNames = {FText::FromString("Hollis"), FText::FromString("Hollis")};
        Rules->AIPlayers.push_back(Builder);
        Rules->bJoinerSplitsGold = false;
        SetGoldMode(EBwGoldMode::Split);
        // The host joins before the seats, which then take colours 1 and 2.
        LogIn("Ann", false);
    }
    void TearDown() override
    {
        // The world goes first, while the test's own profile slot is still on the command line.
        EconomyWorld::TearDown();
        FCommandLine::Set(SavedCommandLine);
    }

    // Counts from 0, while keys and Memory.Seat count from 1: SeatAt(1) is AI-2-Builder. Past the
    // end it gives null.
    ABwPlayerState* SeatAt(const size_t Index) const
    {
        return Index < GameMode->AIPlayerSeats.size() ? BwGetPlayerState(GameMode->AIPlayerSeats[Index].Get())
                                                      : nullptr;
    }

    // Read as the fixture is constructed, before SetUp appends the slot, so the switches don't
    // pile up from test to test.
    const FString SavedCommandLine = FCommandLine::Get();
};
} // namespace BwGameModeAISeatsTest

using BwGameModeAISeatsTest::AISeatsTest;

TEST_F(AISeatsTest, TheSamePersonalityTwiceBringsTwoSeatsToldApart)
{
    // Four entries make two seats: the empty one and the unknown name take no seat number, so the
    // second Builder is still number 2.
    GameMode->AIPlayers = "Builder,,Builder,Nobody";
    const FLogCapture Log;
    GameMode->AddAIPlayers();
    ASSERT_EQ(GameMode->AIPlayerSeats.size(), 2u);
    const ABwPlayerState* const First = SeatAt(0);
    const ABwPlayerState* const Second = SeatAt(1);
    EXPECT_TRUE(First->IsABot());
    EXPECT_EQ(First->PlayerKey, "AI-1-Builder");
    EXPECT_EQ(Second->PlayerKey, "AI-2-Builder");
    EXPECT_EQ(First->GetPlayerName(), "Hollis");
    EXPECT_EQ(Second->GetPlayerName(), "Hollis 2");
    EXPECT_EQ(First->ColorIndex, 1);
    EXPECT_EQ(Second->ColorIndex, 2);
    EXPECT_EQ(First->AIKind, "Builder");
    EXPECT_EQ(First->AIVoice, "Builder");
    EXPECT_EQ(GameMode->AIPlayerSeats[1]->Memory.Seat, 2);
    // Each seat gets the purse a joiner gets: a share of the starting gold.
    EXPECT_GT(First->Gold, 0);
    EXPECT_EQ(First->Gold, Second->Gold);
    EXPECT_NE(State->RunTags & 1, 0);
    EXPECT_EQ(
        Log.Count(ELogVerbosity::Warning, "There's no AI player called Nobody (Data/Rules/ai.json): it doesn't join."),
        1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Hollis joined: an AI player (Builder), colour 1, trained with"), 1);
}

TEST_F(AISeatsTest, AWatchedGameTouchesNoCrewRecord)
{
    GameMode->bWatch = true;
    GameMode->AIPlayers = "Builder";
    // Counted after the host's login, so a difference could only come from AddAIPlayers.
    const size_t CrewBefore = UBwPlayerProfile::Get()->Crew.size();
    GameMode->AddAIPlayers();
    ASSERT_EQ(GameMode->AIPlayerSeats.size(), 1u);
    EXPECT_FALSE(GameMode->AIPlayerSeats[0]->bHasMemory);
    // Without the crew the seat goes by the personality's display name, not by Hollis.
    EXPECT_EQ(SeatAt(0)->GetPlayerName(), "Builder");
    EXPECT_EQ(UBwPlayerProfile::Get()->Crew.size(), CrewBefore);
}
