/*
 * Checks which ids IdentifyPlayer accepts as a player's key when nobody has left yet. Refused ids
 * still leave the joiner seated, under a key made for this match, and the log gives the reason.
 */
#include "BwEconomyTestWorld.h"
#include "LogCapture.h"
#include "Match/Leavers/BwLeavers.h"

namespace BwReturnsTest
{
// A host whose players say who they are.
class ReturnsTest : public BwEconomyTest::EconomyWorld
{
};
} // namespace BwReturnsTest

using BwReturnsTest::ReturnsTest;

TEST_F(ReturnsTest, APlayerIsKeyedOnceAndABadOrTakenIdGetsAMatchKey)
{
    APlayerController* const Ann = LogIn("Ann");
    GameMode->GetLeavers().IdentifyPlayer(Ann, "ann-1", FString());
    ABwPlayerState* const AnnState = BwGetPlayerState(Ann);
    EXPECT_EQ(AnnState->PlayerKey, "ann-1");
    // The first key stands: a second identification of the same seat changes nothing, so a player
    // can't switch keys during a match.
    GameMode->GetLeavers().IdentifyPlayer(Ann, "ann-2", FString());
    EXPECT_EQ(AnnState->PlayerKey, "ann-1");

    struct FKeyCase
    {
        FString Id;
        const char* Reason;
    };
    // 65 characters is one more than an id may have, and a blank or an empty text isn't allowed
    // either. "ANN-1" is well formed but is Ann's key in another case.
    const FKeyCase Cases[] = {
        {FString::ChrN(65, 'a'), "their id isn't one"},
        {"with blank", "their id isn't one"},
        {"", "their id isn't one"},
        {"ANN-1", "their id is already in the game"},
    };
    for (const FKeyCase& Case : Cases)
    {
        APlayerController* const Joiner = LogIn("Joiner");
        const FLogCapture Log;
        GameMode->GetLeavers().IdentifyPlayer(Joiner, Case.Id, FString());
        const FString& Key = BwGetPlayerState(Joiner)->PlayerKey;
        EXPECT_TRUE(Key.StartsWith("match-", ESearchCase::CaseSensitive)) << *Key;
        // 6 characters for "match-" and 32 after it.
        EXPECT_EQ(Key.Len(), 6 + 32);
        EXPECT_EQ(Log.Count(ELogVerbosity::Log, FString(": ") + Case.Reason + ", so they get a key for this match."), 1)
            << *Case.Id;
    }
    // 64 characters of letters, digits and dashes are a key.
    APlayerController* const Long = LogIn("Long");
    GameMode->GetLeavers().IdentifyPlayer(Long, FString::ChrN(64, 'b'), FString());
    EXPECT_EQ(BwGetPlayerState(Long)->PlayerKey, FString::ChrN(64, 'b'));
}

TEST_F(ReturnsTest, AnIdThatIsAnotherPlayersFormerKeyIsTaken)
{
    APlayerController* const Ann = LogIn("Ann");
    GameMode->GetLeavers().IdentifyPlayer(Ann, "ann-new", FString());
    // Ann now answers to two keys, and the older one must be as closed to others as the one in
    // use.
    BwGetPlayerState(Ann)->AddKnownKey("ann-old");
    APlayerController* const Other = LogIn("Other");
    const FLogCapture Log;
    GameMode->GetLeavers().IdentifyPlayer(Other, "ANN-OLD", FString());
    EXPECT_TRUE(BwGetPlayerState(Other)->PlayerKey.StartsWith("match-", ESearchCase::CaseSensitive));
    EXPECT_EQ(
        Log.Count(ELogVerbosity::Log, "Other: their id is already in the game, so they get a key for this match."), 1);
}
