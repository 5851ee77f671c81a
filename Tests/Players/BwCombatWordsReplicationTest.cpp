// The words of the towers and enemies reach every machine of a real match: sent on the host, shown on the joiner.
#include "BwMatchPairTest.h"
#include "Engine/World.h"
#include "Match/Waves/BwMatchWaves.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwEnemyRegistry.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"
#include "WorldActors/Effects/BwPopupSubsystem.h"

#include <gtest/gtest.h>

namespace BwCombatWordsReplicationTestPrivate
{
// Builds on a host and a joiner in one process, each with its own world, so a word sent in the
// host's world has to be found in the joiner's.
class CombatWordsReplicationTest : public BwMatchPairTest::FBwMatchPair
{
protected:
    bool JoinerShows(const char* Text) const
    {
        UBwPopupSubsystem* const Popups = UWorld::GetSubsystem<UBwPopupSubsystem>(Pair.JoinerWorld());
        // Without a popup subsystem the loop runs over an empty list and the answer is false, so
        // TickUntil simply asks again. The list is a copy made for the loop.
        for (const FBwPopup& Popup : Popups ? Popups->Popups : TArray<FBwPopup>())
        {
            if (Popup.Text.ToStdString() == Text)
            {
                return true;
            }
        }
        return false;
    }
};
} // namespace BwCombatWordsReplicationTestPrivate

using BwCombatWordsReplicationTestPrivate::CombatWordsReplicationTest;

TEST_F(CombatWordsReplicationTest, TheJoinerSeesATowersIncomeAndGoldAndAnEnemysThrow)
{
    ASSERT_TRUE(GameMode->TryBuildTower(nullptr, FirstSpot(), 0, 1, -1).IsEmpty());
    // The words are sent through the tower, so the joiner must have its own copy of it first.
    ASSERT_TRUE(Pair.TickUntil([this] { return !JoinerTowers().empty(); }));
    ABwTowerBase* const Tower = UBwTowerRegistry::GetTowers(Pair.HostWorld()).front();
    Tower->SendIncomeCosmetics(1500, true);
    Tower->AddGoldEarned(40, FVector(100.0, 0.0, 0.0));
    // Both popups must be showing at the same moment, not one after the other.
    EXPECT_TRUE(Pair.TickUntil([this] { return JoinerShows("CRIT +1,500 gold") && JoinerShows("+40 gold"); }));

    GameMode->GetWaves().CallNextWave(nullptr);
    const UBwEnemyRegistry* const HostEnemies = UWorld::GetSubsystem<UBwEnemyRegistry>(Pair.HostWorld());
    const UBwEnemyRegistry* const JoinerEnemies = UWorld::GetSubsystem<UBwEnemyRegistry>(Pair.JoinerWorld());
    // Waits for an enemy on both sides, for the same reason as with the tower; the larger tick
    // limit leaves time for the wave to bring one.
    ASSERT_TRUE(Pair.TickUntil([&] { return !HostEnemies->Enemies.empty() && !JoinerEnemies->Enemies.empty(); }, 300));
    ABwEnemy* const Thrower = Cast<ABwEnemy>(HostEnemies->Enemies.front().Get());
    ASSERT_NE(Thrower, nullptr);
    Thrower->SendAbilityCosmetics({Thrower->GetActorLocation()}, true);
    EXPECT_TRUE(Pair.TickUntil([this] { return JoinerShows("THROWN!"); }));
}
