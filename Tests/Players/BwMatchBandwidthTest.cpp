// The bytes a host sends one joiner of a real match in a busy wave: 200 towers of the shipped rules and 300
// enemies walking the path, over the loopback transport at 60 frames a second. The figure is the payload (the
// transport adds about 40 bytes a packet of UDP and IP on top).
#include "BwMatchPairTest.h"
#include "Engine/NetConnection.h"
#include "IpNetDriver.h"
#include "Match/Waves/BwMatchWaves.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"

#include <cstdio>
#include <gtest/gtest.h>

using BwMatchBandwidthTest = BwMatchPairTest::FBwMatchPair;

TEST_F(BwMatchBandwidthTest, ABusyWaveStaysWellUnderAHomeConnection)
{
    const UBwGameRules* const Rules = GameMode->LoadedRules.Get();
    ASSERT_NE(Rules, nullptr);
    // Two hundred towers of every kind in turn, on a grid clear of the path's middle.
    for (int32 Index = 0; Index < 200; ++Index)
    {
        const UBwTowerDefinition* const Kind = Rules->Towers[Index % Rules->Towers.size()].Get();
        const FVector Where(-4000.0 + (Index % 20) * 400.0, -4000.0 + (Index / 20) * 250.0, 0.0);
        ASSERT_NE(GameMode->SpawnTower(Kind->Spec, nullptr, Where, nullptr, 1, -1, -1, true), nullptr);
    }
    GameMode->GetWaves().CallNextWave(nullptr);
    for (int32 Batch = 0; Batch < 3; ++Batch)
    {
        GameMode->SpawnEnemiesByName("Grunt", 100, 50.0f, false);
    }
    // The towers and enemies first reach the joiner; the figure is the wave going on after that.
    Pair.Tick(60, 1.0f / 60.0f);
    const UNetConnection& Link = *Pair.HostDriver()->ClientConnections.front();
    const int64 Before = Link.OutTotalBytes;
    constexpr int32 Frames = 300;
    Pair.Tick(Frames, 1.0f / 60.0f);
    const double KBPerSecond = static_cast<double>(Link.OutTotalBytes - Before) / 1024.0 / (Frames / 60.0);
    std::printf("A busy wave sends the joiner %.1f kB/s (%d actors on the joiner).\n", KBPerSecond,
                Pair.JoinerDriver()->NumReplicatedActors());
    EXPECT_LT(KBPerSecond, 100.0);
    EXPECT_GT(KBPerSecond, 0.0);
}
