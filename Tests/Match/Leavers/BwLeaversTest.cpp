/*
 * Checks what becomes of a player's towers, gold, keys and name between leaving a match and coming
 * back. The fixture seats Ann and Bo and gives Bo a tower, 120 gold and a return secret; the tests
 * then destroy Bo's controller and log someone in again. Logging in gives a seat, a name and a
 * purse, and identifying the player afterwards settles their key and whether anything is handed
 * back. A plain id that belongs to a leaver earns just a "match-" key, while the secret brings
 * key, tower and purse back once. Later tests carry the same state through a saved game and
 * through an old link that was never closed.
 */
#include "Match/Leavers/BwLeavers.h"
#include "AI/BwAIPlayer.h"
#include "BwEconomyTestWorld.h"
#include "BwMatchTestWorld.h"
#include "BwSimTestBoard.h"
#include "IpNetDriver.h"
#include "LogCapture.h"
#include "Match/BwMatchSave.h"
#include "Match/Merges/BwMerges.h"
#include "Match/Purses/BwPurses.h"
#include "Match/Saves/BwMatchSaves.h"
#include "Players/BwPlayerController.h"
#include "WorldActors/BwTowerRegistry.h"

namespace BwLeaversTest
{
using BwEconomyTest::EconomyWorld;

// A host and a joiner, each with a purse of their own; the joiner said who they are, builds a tower and leaves.
class LeavesTest : public EconomyWorld
{
protected:
    // The gold mode and the AI rules are set before anyone logs in, so both players start with
    // purses of their own and a builder is at hand to stand in for Bo. A failed assertion here
    // keeps the test body from running on a wrong key or secret.
    void SetUp() override
    {
        EconomyWorld::SetUp();
        Rules->AIPlayers.push_back(BwEconomyTest::MakeBuilder());
        SetGoldMode(EBwGoldMode::Split);
        AnnController = Cast<ABwPlayerController>(LogIn("Ann", false));
        Ann = BwGetPlayerState(AnnController);
        GameMode->GetLeavers().IdentifyPlayer(AnnController, "ann-id", FString());
        BoController = Cast<ABwPlayerController>(LogIn("Bo"));
        Bo = BwGetPlayerState(BoController);
        GameMode->GetLeavers().IdentifyPlayer(BoController, "bo-id", FString());
        ASSERT_EQ(Bo->PlayerKey, "bo-id");
        // The secret is copied out now, because leaving destroys the controller that holds it.
        BoSecret = BoController->ReturnSecret;
        ASSERT_TRUE(BoSecret.StartsWith("return-", ESearchCase::CaseSensitive));
        EXPECT_NE(BoSecret, AnnController->ReturnSecret);
        BosTower = SpawnTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}, "Ember"), Bo,
                              FVector(300.0, 0.0, 0.0));
        // Set last, so that the 120 the tests look for in purses and log lines is exact whatever
        // Bo held before.
        Bo->SetGold(120);
    }

    // Destroying the controller is what counts as leaving. The controller and state pointers are
    // cleared because they must not be used afterwards; BosTower stays usable, since the tower
    // outlives its builder's seat.
    void BoLeaves()
    {
        BoController->Destroy();
        BoController = nullptr;
        Bo = nullptr;
    }

    // A joiner who says they are PlayerId.
    ABwPlayerState* Join(const FString& Name, const FString& PlayerId)
    {
        // The login alone already names the player and may split a purse off for them. What they
        // say about themselves comes after it, and PlayerId may be a plain id or a return secret:
        // both go through the same argument. The key they end up with can differ from PlayerId, so
        // callers check PlayerKey.
        APlayerController* const Controller = LogIn(Name);
        GameMode->GetLeavers().IdentifyPlayer(Controller, PlayerId, FString());
        return BwGetPlayerState(Controller);
    }

    // Looks at the first AI seat alone and gives null when there is none. That is enough here,
    // because the fixture seats no AI players itself, so a seat can come just from somebody
    // leaving.
    ABwPlayerState* FindUnderstudy() const
    {
        return GameMode->AIPlayerSeats.empty() ? nullptr : BwGetPlayerState(GameMode->AIPlayerSeats[0].Get());
    }

    ABwPlayerController* AnnController = nullptr;
    ABwPlayerController* BoController = nullptr;
    ABwPlayerState* Ann = nullptr;
    ABwPlayerState* Bo = nullptr;
    FString BoSecret;
    ABwTowerBase* BosTower = nullptr;
};
} // namespace BwLeaversTest

using BwLeaversTest::LeavesTest;

// Follows one full round trip: Bo's controller goes, an AI seat takes over tower, gold and colour,
// and Bo's secret moves them back and empties the AI seat.
TEST_F(LeavesTest, TheUnderstudyPlaysTheLeaversTowersAndGoldAndHandsThemBack)
{
    const FLogCapture Log;
    BoLeaves();
    ABwPlayerState* const Understudy = FindUnderstudy();
    ASSERT_NE(Understudy, nullptr);
    EXPECT_TRUE(Understudy->IsABot());
    EXPECT_EQ(Understudy->GetPlayerName(), "Bo's understudy");
    // The understudy has a key of its own and names the leaver's key separately. That second key
    // is the link by which the tower and purse find their way back to Bo.
    EXPECT_EQ(Understudy->PlayerKey, "understudy-1");
    EXPECT_EQ(Understudy->UnderstudyForKey, "bo-id");
    EXPECT_EQ(Understudy->Gold, 120);
    EXPECT_EQ(Understudy->ColorIndex, 1);
    EXPECT_EQ(BosTower->GetOwningPlayer(), Understudy);
    EXPECT_EQ(
        Log.Count(ELogVerbosity::Log, "Bo left: their understudy plays their 1 tower and 120 gold until they're back."),
        1);
    EXPECT_NE(State->RunTags & 1, 0);

    // The understudy earns meanwhile; the purse it hands back is what it has then.
    Rules->bJoinerSplitsGold = false;
    // 200 instead of 120 tells the current purse from the one Bo left with. With splitting
    // switched off, the login takes no share from it, so exactly 200 has to come back.
    Understudy->SetGold(200);
    ABwPlayerState* const Back = Join("Bo", BoSecret);
    ASSERT_NE(Back, nullptr);
    EXPECT_EQ(Back->PlayerKey, "bo-id");
    EXPECT_EQ(BosTower->GetOwningPlayer(), Back);
    EXPECT_EQ(Back->Gold, 200);
    EXPECT_EQ(Back->ColorIndex, 1);
    EXPECT_TRUE(GameMode->AIPlayerSeats.empty());
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Bo is back: their understudy hands back 1 tower and 200 gold."), 1);
}

// Bo and the guests make one leaver more than may stand. Were the limit 4, Bo's understudy and
// those of Guest0 to Guest2 would fill it, and Guest3's leave would push Bo's out.
TEST_F(LeavesTest, UnderstudiesStandAtMostAsManyAsTheHostTakesPlayersAndTheOldestStepsDown)
{
    // Bo left first; then players who each join, build, save up and leave, one after the other.
    BoLeaves();
    // Were splitting left on, the guests' logins could draw on the purses already standing, and
    // Bo's understudy would no longer hold the 120 gold that the log line names.
    Rules->bJoinerSplitsGold = false;
    const int32 Most = UIpNetDriver::DefaultMaxClients;
    TArray<ABwTowerBase*> Towers;
    for (int32 Index = 0; Index < Most; ++Index)
    {
        const FString Name = FString::Printf("Guest%d", Index);
        APlayerController* const Controller = LogIn(Name);
        GameMode->GetLeavers().IdentifyPlayer(Controller, FString::Printf("guest-%d", Index), FString());
        ABwPlayerState* const Guest = BwGetPlayerState(Controller);
        // A tower and some gold give each guest something to be played on. A leaver with neither a
        // tower nor a purse of their own gets no understudy, and the limit would not be reached.
        Guest->SetGold(10 + Index);
        Towers.push_back(SpawnTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {}, "Ember"), Guest,
                                    FVector(400.0 + 50.0 * Index, 0.0, 0.0)));
        // Made anew in each pass, so the count below covers this guest's leave alone and shows
        // that the oldest steps down at the last one and not earlier.
        const FLogCapture Log;
        Controller->Destroy();
        // Bo's understudy is the oldest: the last guest's leave makes it step down.
        EXPECT_EQ(Log.Count(ELogVerbosity::Log, FString::Printf("Bo's understudy steps down to make room for another "
                                                                "(at most %d stand): its 1 tower and 120 gold are "
                                                                "kept for when their player is back.",
                                                                Most)),
                  Index == Most - 1 ? 1 : 0);
    }
    // One stepped down and one came in, so the number standing is the limit itself.
    EXPECT_EQ(GameMode->AIPlayerSeats.size(), static_cast<size_t>(Most));
    // The tower stays on the board without an owner once its understudy has gone; it isn't passed
    // to another player or to the newest understudy.
    EXPECT_EQ(BosTower->GetOwningPlayer(), nullptr);
    EXPECT_EQ(Towers.back()->GetOwningPlayer()->GetPlayerName(), FString::Printf("Guest%d's understudy", Most - 1));

    // Nothing of Bo's is lost: his secret still brings back his tower and his purse.
    ABwPlayerState* const Back = Join("Bo", BoSecret);
    ASSERT_NE(Back, nullptr);
    EXPECT_EQ(Back->PlayerKey, "bo-id");
    EXPECT_EQ(BosTower->GetOwningPlayer(), Back);
    EXPECT_EQ(Back->Gold, 120);
}

// An id is something others may know, so saying it proves nothing. The joiner is still let in, but
// under a "match-" key, and the understudy goes on playing the tower.
TEST_F(LeavesTest, AJoinerWhoSendsALeaversIdGetsAFreshSeatAndNothingOfTheirs)
{
    BoLeaves();
    const FLogCapture Log;
    ABwPlayerState* const Impostor = Join("Cy", "bo-id");
    ASSERT_NE(Impostor, nullptr);
    EXPECT_TRUE(Impostor->PlayerKey.StartsWith("match-", ESearchCase::CaseSensitive));
    EXPECT_EQ(BosTower->GetOwningPlayer(), FindUnderstudy());
    // Still one seat: the refused claim neither ends the understudy's play nor seats a second one.
    EXPECT_EQ(GameMode->AIPlayerSeats.size(), 1u);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Cy: their id is a player's who left, and they didn't bring that "
                                            "player's proof, so they get a key for this match."),
              1);
    // The secret brings its player back once; a second use of it is only a joiner's word.
    const ABwPlayerState* const Back = Join("Bo", BoSecret);
    EXPECT_EQ(Back->PlayerKey, "bo-id");
    EXPECT_EQ(BosTower->GetOwningPlayer(), Back);
    const ABwPlayerState* const Again = Join("Di", BoSecret);
    EXPECT_NE(Again->PlayerKey, "bo-id");
    EXPECT_EQ(BosTower->GetOwningPlayer(), Back);
}

// The keys are guarded for their own sake here. If they were held only along with gold or a tower,
// a stranger could take over the identity of somebody who left nothing behind.
TEST_F(LeavesTest, ALeaverWithNothingKeptStillKeepsTheirKeysUntilTheyBringTheirSecret)
{
    // A shared purse and no tower: nothing waits under Bo's keys but Bo's own secret.
    SetGoldMode(EBwGoldMode::Shared);
    // A former key has to be guarded like the current one, so it is added before the leave that
    // records Bo's keys.
    Bo->AddOtherKey("bo-old");
    // With the purse shared, the tower is the last thing an understudy could play. Its removal is
    // what leaves the AI seats empty below.
    BosTower->Destroy();
    BoLeaves();
    ASSERT_TRUE(GameMode->AIPlayerSeats.empty());
    // The second id is in capitals although the key was added in small letters: a change of case
    // must not slip past the check.
    for (const char* const Said : {"bo-id", "BO-OLD"})
    {
        const ABwPlayerState* const Impostor = Join("Cy", Said);
        EXPECT_TRUE(Impostor->PlayerKey.StartsWith("match-", ESearchCase::CaseSensitive)) << Said;
        EXPECT_FALSE(Impostor->HasKey("bo-old")) << Said;
    }
    const ABwPlayerState* const Back = Join("Bo", BoSecret);
    EXPECT_EQ(Back->PlayerKey, "bo-id");
    // The secret restores the whole set of keys, not just the one Bo was last using.
    EXPECT_TRUE(Back->HasKey("bo-old"));
    EXPECT_EQ(Join("Ed", "ed-id")->PlayerKey, "ed-id");
}

TEST_F(LeavesTest, WithoutAnUnderstudyTheTowersWaitUnderTheKeyAndTheGoldIsKept)
{
    // With no AI player in the rules there is nobody to seat, so the leave falls back to keeping
    // the tower and the gold under Bo's key.
    Rules->AIPlayers.clear();
    const FLogCapture Log;
    BoLeaves();
    EXPECT_TRUE(GameMode->AIPlayerSeats.empty());
    // OwnerKey stands in for an owning player while the tower waits. It is emptied again once Bo
    // owns the tower, so the two don't name an owner side by side.
    EXPECT_EQ(BosTower->OwnerKey, "bo-id");
    EXPECT_TRUE(BosTower->IsOrphaned());
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Bo left with 120 gold, kept for when they're back."), 1);

    // Someone else's word gets them nothing.
    const ABwPlayerState* const Impostor = Join("Cy", "BO-ID");
    EXPECT_NE(BosTower->GetOwningPlayer(), Impostor);
    // The joiner may well have gold from joining, so the check rules out the kept 120 and leaves
    // the amount open.
    EXPECT_NE(Impostor->Gold, 120);

    ABwPlayerState* const Back = Join("Bo", BoSecret);
    EXPECT_EQ(BosTower->GetOwningPlayer(), Back);
    EXPECT_TRUE(BosTower->OwnerKey.IsEmpty());
    EXPECT_EQ(Back->Gold, 120);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Bo is back: 1 tower, and the 120 gold they left with."), 1);
}

// The request waits for Bo's approval alone. Once Bo has gone nobody is left to ask, so his tower
// drops out and Ann's two towers merge without it.
TEST_F(LeavesTest, AMergeThatWaitedOnlyForTheLeaverIsCarriedOutWithTheRest)
{
    const FBwTowerSpec Beacon = BwMakeTestTowerSpec(EBwDelivery::None, {EBwTrait::Aura}, "Beacon");
    SpawnTower(Beacon, nullptr, FVector(0.0, 0.0, 0.0));
    // The two beacons stand on y = 0 at x = 0 and x = 1000, so the leader at x = 600 is between
    // them. A leader has to stand in a beam; the partner at y = 900 doesn't.
    SpawnTower(Beacon, nullptr, FVector(1000.0, 0.0, 0.0));
    ABwTowerBase* const Leader =
        SpawnTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Slow}, "Frost"), Ann, FVector(600, 0, 0));
    ABwTowerBase* const Own =
        SpawnTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit}, "Spark"), Ann, FVector(600, 900, 0));
    // An empty text means the request was taken, not that it was carried out. That is why the
    // pending list is checked next.
    ASSERT_EQ(GameMode->GetMerges().TryMergeTowers(AnnController, Leader, {BosTower, Own}), "");
    ASSERT_EQ(GameMode->GetMerges().GetPendingMerges().size(), 1u);
    BoLeaves();
    EXPECT_TRUE(GameMode->GetMerges().GetPendingMerges().empty());
    // The leader is used up by the tower made from it, while Bo's tower survives because it was
    // left out.
    EXPECT_TRUE(Leader->IsActorBeingDestroyed());
    EXPECT_FALSE(BosTower->IsActorBeingDestroyed());
    EXPECT_TRUE(AnnController->LastMergeOutcome.StartsWith("Merged into ")) << *AnnController->LastMergeOutcome;
    EXPECT_TRUE(AnnController->bLastMergeMerged);
}

TEST_F(LeavesTest, ALeaverIsAnnouncedAndTheHostLeavingAnnouncesNothing)
{
    // Cleared so that the list holds just what the leave adds, without anything left from the
    // set-up.
    State->RecentMoments.clear();
    BoLeaves();
    // A copy, so clearing the live list further down doesn't touch what was read here. The size is
    // asserted before the entries are read by index.
    const TArray<FBwMoment> Moments = State->RecentMoments;
    ASSERT_EQ(Moments.size(), 2u);
    EXPECT_EQ(Moments[0].Kind, EBwMoment::PlayerLeft);
    EXPECT_EQ(Moments[0].Count, 0);
    EXPECT_EQ(Moments[1].Kind, EBwMoment::PlayerTakenOver);
    EXPECT_EQ(Moments[1].Other, "Bo's understudy");
    EXPECT_EQ(Moments[1].Count, 1);
    EXPECT_TRUE(GameMode->GetLeavers().HasLeft("bo-id"));
    State->RecentMoments.clear();
    AnnController->Destroy();
    EXPECT_TRUE(State->RecentMoments.empty());
}

// Gold and a tower are placed under keys by hand, the way they stand after a saved game is loaded.
// With no secret to show for them, a matching id is refused just as a leaver's id is.
TEST_F(LeavesTest, WhatASavedGameKeptUnderAKeyIsNotTakenByAJoinerWhoOnlySaysIt)
{
    // A continued game knows kept gold and towers by key, but no secret for them.
    GameMode->GetPurses().KeepGold("cy-id", 500);
    // This turns Bo's own tower into one left behind by Di, waiting under "di-id" although Bo is
    // still in the game.
    BosTower->SetLeftBuilder("Di", "di-id");
    const ABwPlayerState* const Cy = Join("Cy", "cy-id");
    EXPECT_TRUE(Cy->PlayerKey.StartsWith("match-", ESearchCase::CaseSensitive));
    EXPECT_NE(Cy->Gold, 500);
    const ABwPlayerState* const Di = Join("Di", "DI-ID");
    EXPECT_TRUE(Di->PlayerKey.StartsWith("match-", ESearchCase::CaseSensitive));
    EXPECT_TRUE(BosTower->IsOrphaned());
    // A fresh id that nothing is kept under is the joiner's own.
    EXPECT_EQ(Join("Ed", "ed-id")->PlayerKey, "ed-id");
}

// Saves with the understudy in play, then continues the save in two separate worlds: one where Bo
// is already seated and one where Bo logs in afterwards. Both must end with the tower and 200 gold
// in Bo's hands.
TEST_F(LeavesTest, ASavedGameKeepsWhatTheUnderstudyPlaysUnderTheLeaversKey)
{
    // The continued games take the slot's switch from their own command line, and the save here reads it too.
    FBwMatchSetUp SetUp;
    SetUp.Options = "?Seed=3?Gold=Split";
    SetUp.CommandLine = "-BwProfileSlot=SaveUnderstudy";
    FBwMatchTestWorld BoAtContinue(SetUp);
    FBwMatchTestWorld BoLater(SetUp);

    BoLeaves();
    ABwPlayerState* const Understudy = FindUnderstudy();
    ASSERT_NE(Understudy, nullptr);
    // Differs from the 120 Bo left with, so the save has to take the gold from the understudy's
    // purse as it is now.
    Understudy->SetGold(200);
    Ann->SetGold(30);
    State->MatchId = "M-understudy";
    GameMode->GetSaves().SaveMatch();
    const UBwMatchSave* const Save = UBwMatchSave::Load();
    ASSERT_NE(Save, nullptr);
    // Two purses, not three: the understudy's is filed under the key of the player it stands in
    // for and gets no entry of its own.
    ASSERT_EQ(Save->Purses.size(), 2u);
    EXPECT_EQ(Save->Purses[0].PlayerKey, "ann-id");
    EXPECT_EQ(Save->Purses[0].PlayerName, "Ann");
    EXPECT_EQ(Save->Purses[1].PlayerKey, "bo-id");
    // No player in the game has this key, so the purse is saved without a name; the key alone
    // leads back to its owner.
    EXPECT_EQ(Save->Purses[1].PlayerName, "");
    EXPECT_EQ(Save->Purses[1].Gold, 200);
    ASSERT_EQ(Save->Towers.size(), 1u);
    EXPECT_EQ(Save->Towers[0].OwnerKey, "bo-id");

    // Bo is there when the game is continued: the tower and the purse are theirs straight away.
    ABwPlayerState* const BoThere = BwGetPlayerState(BoAtContinue.LogIn("Bo"));
    ASSERT_NE(BoThere, nullptr);
    // Set before the game is continued, because continuing hands things to the players already
    // seated. The capitals check that a saved "bo-id" is matched whatever the case.
    BoThere->PlayerKey = "BO-ID";
    BoAtContinue.GameMode->GetSaves().ContinueSavedMatch(*Save);
    const TArray<ABwTowerBase*> Rebuilt = UBwTowerRegistry::GetTowers(BoAtContinue.GetWorld());
    ASSERT_EQ(Rebuilt.size(), 1u);
    EXPECT_EQ(Rebuilt[0]->GetOwningPlayer(), BoThere);
    EXPECT_EQ(BoThere->Gold, 200);
    EXPECT_FALSE(BoAtContinue.GameMode->GetPurses().GetKeptGold().contains("bo-id"));
    // Ann isn't in this world, so her 30 gold stays kept under her key while Bo's entry has been
    // paid out.
    EXPECT_EQ(BoAtContinue.GameMode->GetPurses().GetKeptGold().at("ann-id"), 30);

    // Bo comes later: both wait under Bo's key, and are Bo's once Bo is known again.
    BoLater.GameMode->GetSaves().ContinueSavedMatch(*Save);
    const TArray<ABwTowerBase*> Waiting = UBwTowerRegistry::GetTowers(BoLater.GetWorld());
    ASSERT_EQ(Waiting.size(), 1u);
    EXPECT_TRUE(Waiting[0]->IsOrphaned());
    EXPECT_EQ(Waiting[0]->OwnerKey, "bo-id");
    EXPECT_EQ(BoLater.GameMode->GetPurses().GetKeptGold().at("bo-id"), 200);
    // The line must agree although the tower has an understudy as owner in the first world and no
    // owner at all in this one.
    EXPECT_EQ(BwTowerChecksumLine(BoLater.GetWorld()), BwTowerChecksumLine(World.Get()));
    ABwPlayerState* const BoBack = BwGetPlayerState(BoLater.LogIn("Bo"));
    ASSERT_NE(BoBack, nullptr);
    BoBack->PlayerKey = "bo-id";
    // IdentifyPlayer would turn away a plain id that something is kept under. The key is therefore
    // set by hand and the step that hands things back is called directly.
    BoLater.GameMode->GetLeavers().OnPlayerIdentified(BoBack);
    EXPECT_EQ(Waiting[0]->GetOwningPlayer(), BoBack);
    EXPECT_EQ(BoBack->Gold, 200);
}

// The reason is looked for before the leave, during it and after the return. The outer two checks
// rule out this one text only, so another reason may still be given there.
TEST_F(LeavesTest, AResumePointWaitsOnlyWhileAnUnderstudyKeepsASeat)
{
    // A test-bot game, quiet between waves.
    GameMode->bAutoPlay = true;
    GameMode->bWaitingForFirstTower = false;
    GameMode->bStartGate = false;
    State->SetPhaseAndWave(EBwMatchPhase::Building, 2);
    const FString Understudied = "an understudy is playing for a player who left";
    EXPECT_NE(GameMode->GetSaves().WhyNoResumePoint(), Understudied);
    BoLeaves();
    EXPECT_EQ(GameMode->GetSaves().WhyNoResumePoint(), Understudied);
    ASSERT_NE(Join("Bo", BoSecret), nullptr);
    EXPECT_NE(GameMode->GetSaves().WhyNoResumePoint(), Understudied);
}

// The order matters: the login comes first, while the old seat still holds name and purse, so Bo
// becomes "Bo 2" with a split-off purse. Only then does the secret close the old seat, undo the
// split and hand everything over.
TEST_F(LeavesTest, ASecretStillHeldByASeatInTheGameClosesThatSeatAndTakesItBack)
{
    // Bo's game ended without leaving: the host still holds the old seat when Bo, restarted, brings the secret.
    // The new link's purse was split off the others' on joining; it goes back, and Bo has their own again.
    Ann->SetGold(300);
    const FLogCapture Log;
    ABwPlayerState* const Back = Join("Bo", BoSecret);
    ASSERT_NE(Back, nullptr);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Bo 2 joins with 120 gold, split off from 2 purses"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Bo is back on a new link: the old one is closed."), 1);
    EXPECT_TRUE(BoController->IsActorBeingDestroyed());
    EXPECT_EQ(Back->PlayerKey, "bo-id");
    EXPECT_EQ(BosTower->GetOwningPlayer(), Back);
    EXPECT_EQ(Back->Gold, 120);
    EXPECT_EQ(Ann->Gold, 300);
    // Closing the old seat takes the same road as a leave: an understudy steps in and hands back
    // at once, which is why no AI seat remains afterwards.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Bo is back: their understudy hands back 1 tower and 120 gold."), 1);
    EXPECT_EQ(Back->GetPlayerName(), "Bo") << "the number was only for while the old seat held the name";
    EXPECT_TRUE(GameMode->AIPlayerSeats.empty());
    EXPECT_NE(Back->ReturnSecret, BoSecret) << "a fresh secret for the new seat";

    // The host's own seat is never closed so.
    ASSERT_FALSE(AnnController->ReturnSecret.IsEmpty());
    // The secret was checked for being empty first: an empty text is refused for another reason,
    // and the test would pass without trying the host's secret at all.
    const ABwPlayerState* const Cy = Join("Cy", AnnController->ReturnSecret);
    EXPECT_FALSE(AnnController->IsActorBeingDestroyed());
    EXPECT_TRUE(Cy->PlayerKey.StartsWith("match-", ESearchCase::CaseSensitive));
}

TEST_F(LeavesTest, APlayerBackOnANewLinkUnderANewNameKeepsIt)
{
    // Only a number the join added for the old seat is taken off: a name of the player's choosing stays.
    ABwPlayerState* const Back = Join("Robin", BoSecret);
    ASSERT_NE(Back, nullptr);
    EXPECT_TRUE(BoController->IsActorBeingDestroyed());
    EXPECT_EQ(Back->GetPlayerName(), "Robin");
    EXPECT_EQ(Back->PlayerKey, "bo-id");
}

namespace BwLeaversTest
{
// Bo's game ended without leaving and Bo, restarted, joins again while the old seat still holds "Bo": the name
// the join gives them while it stands, and the one they have once the secret they bring has closed it.
struct FReturnNameCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* Case;
    const char* Asked;
    // Names others in the game hold beside Ann and Bo's old seat.
    TArray<const char*> Others;
    // The name right after the login, before the secret is brought.
    const char* Joined;
    const char* Back;
};

// A number goes only if the old seat was the reason for it. "Bo" with "Bo 2" taken joins as "Bo 3"
// and ends as "Bo", but "Bo 2" asked for outright stays, and so does "Ann 2", because Ann is still
// there. A machine name's suffix is cut before numbering, so it doesn't return when the number
// goes.
const FReturnNameCase ReturnNameCases[] = {
    {"NumberedForTheOldSeat", "Bo", {}, "Bo 2", "Bo"},
    {"InTheirOwnSpelling", "bo", {}, "bo 2", "bo"},
    {"WithAMachineNamesSuffix", "Bo-7f3a9c01", {}, "Bo 2", "Bo"},
    {"PastANumberAnotherHolds", "Bo", {"Bo 2"}, "Bo 3", "Bo"},
    {"ANumberTheyAskedFor", "Bo 2", {}, "Bo 2", "Bo 2"},
    {"ANameAnotherHolds", "Ann", {}, "Ann 2", "Ann 2"},
};

class ReturnNameTest : public LeavesTest, public testing::WithParamInterface<FReturnNameCase>
{
};
} // namespace BwLeaversTest

using BwLeaversTest::ReturnNameTest;

TEST_P(ReturnNameTest, APlayerBackOnANewLinkHasTheNameTheyAskedForOnceTheOldSeatIsClosed)
{
    const BwLeaversTest::FReturnNameCase& Case = GetParam();
    for (const char* const Other : Case.Others)
    {
        // The others log in first and must get exactly these names, or the returning player would
        // not meet the clash the case is about.
        ASSERT_EQ(LogInPlayer(Other)->GetPlayerName(), Other);
    }
    // Login and identification are done apart here instead of through Join, because the name has
    // to be read between the two.
    APlayerController* const Controller = LogIn(Case.Asked);
    ABwPlayerState* const Back = BwGetPlayerState(Controller);
    ASSERT_NE(Back, nullptr);
    EXPECT_EQ(Back->GetPlayerName(), FString(Case.Joined));
    GameMode->GetLeavers().IdentifyPlayer(Controller, BoSecret, FString());
    EXPECT_TRUE(BoController->IsActorBeingDestroyed());
    EXPECT_EQ(Back->PlayerKey, "bo-id");
    EXPECT_EQ(Back->GetPlayerName(), FString(Case.Back));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReturnNameTest, testing::ValuesIn(BwLeaversTest::ReturnNameCases),
                         [](const testing::TestParamInfo<BwLeaversTest::FReturnNameCase>& Info)
                         { return Info.param.Case; });

// Here the split draws on the understudy's purse as well as Ann's, so part of Bo's own gold is
// briefly in the new purse.
TEST_F(LeavesTest, APurseSplitOffForAReturningPlayerGoesBackWhenTheUnderstudyHandsTheirsBack)
{
    BoLeaves();
    Ann->SetGold(300);
    ABwPlayerState* const Understudy = FindUnderstudy();
    ASSERT_NE(Understudy, nullptr);
    Understudy->SetGold(200);
    const FLogCapture Log;
    ABwPlayerState* const Back = Join("Bo", BoSecret);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Bo joins with 166 gold, split off from 2 purses"), 1)
        << "Ann's and the understudy's";
    // 200 and not 366: the 166 split off for the join isn't added to the purse handed back, and
    // the understudy's share of it isn't missing either.
    EXPECT_EQ(Back->Gold, 200);
    EXPECT_EQ(Ann->Gold, 300) << "Ann's half comes back";
    EXPECT_EQ(
        Log.Count(ELogVerbosity::Log, "Bo is back with their own purse: the 166 gold split off for them goes back."),
        1);
}

TEST_F(LeavesTest, ASecretTheMatchDoesntHoldIsNeverAKey)
{
    const FLogCapture Log;
    // The text has the form of a secret but belongs to nobody. At 39 characters of letters, digits
    // and a dash it would also pass as a plain id, so it must be recognised as a secret first, or
    // it would become Cy's key.
    const FString Stale = "return-0123456789ABCDEF0123456789ABCDEF";
    const ABwPlayerState* const Cy = Join("Cy", Stale);
    ASSERT_NE(Cy, nullptr);
    EXPECT_TRUE(Cy->PlayerKey.StartsWith("match-", ESearchCase::CaseSensitive)) << *Cy->PlayerKey;
    EXPECT_EQ(Log.Count(ELogVerbosity::Log,
                        "Cy: the proof they brought isn't one this match holds, so they get a key for this match."),
              1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, *Stale), 0) << "the secret is never logged";
    // A secret once used is spent: its second bearer is no one.
    BoLeaves();
    ASSERT_EQ(Join("Bo", BoSecret)->PlayerKey, "bo-id");
    EXPECT_TRUE(Join("Di", BoSecret)->PlayerKey.StartsWith("match-", ESearchCase::CaseSensitive));
}
