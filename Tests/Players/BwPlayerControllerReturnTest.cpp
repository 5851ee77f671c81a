// A joiner's return secret in its profile, over a real match hosted and joined in one process.
#include "BwMatchPairTest.h"
#include "Engine/NetConnection.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwPlayerProfile.h"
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
