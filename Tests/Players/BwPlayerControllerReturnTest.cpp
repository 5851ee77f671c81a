// A joiner's return secret in its profile, over a real match hosted and joined in one process.
#include "BwMatchPairTest.h"
#include "Engine/NetConnection.h"
#include "Files/FileManager.h"
#include "LogCapture.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwProfileSlots.h"
#include "Profile/BwProfileStore.h"
#include "Profile/BwReturnSeats.h"

#include <gtest/gtest.h>

using BwMatchPairTest::FBwMatchPair;

TEST_F(FBwMatchPair, AJoinerKeepsItsReturnSecretInTheProfileUntilTheMatchIsOver)
{
    const UNetConnection* const Link = Joiner->GetNetConnection();
    ASSERT_NE(Link, nullptr);
    const FString Host = Link->LowLevelGetRemoteAddress(true);
    ASSERT_FALSE(Host.IsEmpty());
    const FString MatchId = HostState->MatchId;
    ASSERT_FALSE(MatchId.IsEmpty());
    const auto Kept = [&Host, &MatchId]
    { return BwFindReturnSecret(UBwPlayerProfile::Get()->ReturnSeats, Host, MatchId); };
    ASSERT_TRUE(Pair.TickUntil([&] { return !Joiner->ReturnSecret.IsEmpty(); }));
    // The host's copy of the joiner's seat holds the secret the joiner's profile holds.
    const ABwPlayerState* const Seat = BwGetPlayerState(Pair.JoinerControllerOnHost());
    ASSERT_NE(Seat, nullptr);
    EXPECT_EQ(Joiner->ReturnSecret, Seat->ReturnSecret);
    EXPECT_EQ(Kept(), Joiner->ReturnSecret);
    EXPECT_EQ(Joiner->ReturnMatchId, MatchId);

    // Won: the secret is forgotten. The match goes on after the victory: it is kept again.
    HostState->SetPhaseAndWave(EBwMatchPhase::Won, HostState->WaveNumber);
    ASSERT_TRUE(Pair.TickUntil([&] { return Kept().IsEmpty(); }));
    HostState->SetPhaseAndWave(EBwMatchPhase::Building, HostState->WaveNumber);
    ASSERT_TRUE(Pair.TickUntil([&] { return !Kept().IsEmpty(); }));
    HostState->SetPhaseAndWave(EBwMatchPhase::Lost, HostState->WaveNumber);
    ASSERT_TRUE(Pair.TickUntil([&] { return Kept().IsEmpty(); }));
    EXPECT_TRUE(BwFindReturnSecret(UBwPlayerProfile::Get()->ReturnSeats, Host, FString()).IsEmpty());
}

TEST_F(FBwMatchPair, AJoinersReturnSecretIsOnTheDiskBeforeItsGameGoesOn)
{
    ASSERT_TRUE(Pair.TickUntil([&] { return !Joiner->ReturnSecret.IsEmpty(); }));
    // With the game's writes in the background, a save handed to the worker says nothing of a write that fails
    // later, nor waits for it: a game killed a moment after would come back with the last secret, which the host
    // has taken back. A directory in the way of the profile's new file makes the write fail.
    const FString InTheWay = FBwProfileStore::SavePath(BwPlayerProfileSlotName()) + ".tmp";
    struct FCleanUp
    {
        FString Folder;
        ~FCleanUp()
        {
            FBwProfileStore::SetWritesInBackground(false);
            IFileManager::Get().DeleteDirectory(*Folder, false, true);
        }
    } CleanUp{InTheWay};
    FBwProfileStore::SetWritesInBackground(true);
    ASSERT_TRUE(IFileManager::Get().MakeDirectory(*(InTheWay + "/inside"), true));
    FLogCapture Log;
    Joiner->ClientReturnSecret_Implementation(BwMakeReturnSecret(), HostState->MatchId);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Couldn't save the profile's return seats"), 1);
}
