#pragma once

// A real match of the game mode on L_Meadow, hosted and joined in one process over the loopback transport.
#include "Config/ConfigCacheIni.h"
#include "Config/ConfigProperties.h"
#include "Match/BwGameMode.h"
#include "NetTestPair.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "WorldActors/BwTowerRegistry.h"

#include <gtest/gtest.h>

namespace BwMatchPairTest
{
constexpr const char* GameModeSection = "/Script/BwCore.BwGameMode";

class FBwMatchPair : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The shipped game mode's rules, which the game's own configuration names. The class default reads its
        // settings once, maybe already for a game mode an earlier test of this process made: it reads them again.
        ABwGameMode* const Defaults = GetMutableDefault<ABwGameMode>();
        RulesBefore = Defaults->Rules;
        GConfig->SetString(GameModeSection, "Rules", "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble", GGameIni);
        LoadConfig(*Defaults);
        FString Error;
        ASSERT_TRUE(Pair.HostAndJoin(Error, "?Name=Joiner", "L_Meadow?game=BwGameMode?listen?Seed=1" + HostOptions))
            << *Error;
        GameMode = BwGetGameMode(Pair.HostWorld());
        ASSERT_NE(GameMode, nullptr);
        HostState = GameMode->GetBwGameState();
        ASSERT_NE(HostState, nullptr);
        // Nobody at the test presses Ready: the match starts at once, unless the test looks at the gate.
        if (bReleaseStartGate)
        {
            GameMode->ReleaseStartGate("the test starts it");
        }
        ASSERT_TRUE(Pair.TickUntil([this] { return JoinerState() && JoinerState()->Rules; }));
        Joiner = Cast<ABwPlayerController>(Pair.JoinerController());
        ASSERT_NE(Joiner, nullptr);
    }

    // The tests after this one find the game mode's settings as they were.
    void TearDown() override
    {
        GConfig->RemoveKey(GameModeSection, "Rules", GGameIni);
        GetMutableDefault<ABwGameMode>()->Rules = RulesBefore;
    }

    ABwGameState* JoinerState() const { return BwGetGameState(Pair.JoinerWorld()); }

    TArray<ABwTowerBase*> JoinerTowers() const { return UBwTowerRegistry::GetTowers(Pair.JoinerWorld()); }

    // A spot on L_Meadow where the first tower may stand.
    static FVector FirstSpot() { return FVector(3000.0, -1000.0, 0.0); }

    // Set by a fixture's constructor: more of the host's address ("?AI=Builder"), and whether the match waits at its
    // start gate for its players.
    FString HostOptions;
    bool bReleaseStartGate = true;

    FNetTestPair Pair;
    ABwGameMode* GameMode = nullptr;
    ABwGameState* HostState = nullptr;
    ABwPlayerController* Joiner = nullptr;
    TSoftObjectPtr<UBwGameRules> RulesBefore;
};
} // namespace BwMatchPairTest
