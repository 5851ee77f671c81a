#pragma once

#include "BwMatchTestWorld.h"
#include "Config/ConfigCacheIni.h"
#include "Hud/BwHUD.h"
#include "Players/BwGameState.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Players/BwSavingList.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwTowerDefinition.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <gtest/gtest.h>

#include <memory>

// A match on L_Meadow with the player at this machine and its HUD, whose clocks stand still (so what fades or
// counts down draws the same every time) and whose settings start as a fresh profile's.
class FBwHudTestMatch : public testing::Test
{
protected:
    void SetUp() override
    {
        ABwHUD::FrozenClock = FBwHudClock{1000.0, 10.0, 10.0};
        ForgetSavedSettings();
        Match = std::make_unique<FBwMatchTestWorld>();
        Controller = Cast<ABwPlayerController>(Match->LogInHere("Ana"));
        ASSERT_NE(Controller, nullptr);
        Hud = Controller->GetHUD<ABwHUD>();
        ASSERT_NE(Hud, nullptr);
        Match->TickFrames(2);
    }
    void TearDown() override
    {
        if (Hud)
        {
            Hud->SetCanvas(nullptr);
        }
        Match.reset();
        ABwHUD::FrozenClock.reset();
        ForgetSavedSettings();
    }
    // The settings an earlier test of the process saved (a tower view chosen, extra info switched on) are
    // forgotten as well as the ones read, so every test starts from a fresh profile's.
    static void ForgetSavedSettings()
    {
        if (GConfig)
        {
            GConfig->EmptySection("BwCore.Settings", GGameUserSettingsIni);
        }
        FBwPlayerSettings::Unload();
    }

    // A tower of the player's of the rules' kind at that index, built by the match where it may stand, with its gold
    // given first; null when no spot takes it.
    ABwTowerBase* BuildTower(const int32 Kind = 0)
    {
        ABwGameState* const State = Match->State();
        const UBwPlacementSubsystem* const Placement = Match->GetWorld()->GetSubsystem<UBwPlacementSubsystem>();
        const FBwTowerSpec& Spec = State->Rules->Towers[Kind]->Spec;
        State->SetGold(State->Gold + Spec.Cost);
        for (int32 Step = 0; Step < 400; ++Step)
        {
            const FVector Spot(-2000.0 + (Step % 20) * 200.0, -2000.0 + (Step / 20) * 200.0, 0.0);
            const FBwPlacementCheck Check = Placement->CheckPlacement(State->Rules, Spec, Spot, nullptr);
            if (Check.Result == EBwPlacement::Ok &&
                Match->GameMode->TryBuildTower(Controller, Check.Location, Kind, 1, -1).IsEmpty())
            {
                Match->TickFrames(1);
                const TArray<ABwTowerBase*> Towers = UBwTowerRegistry::GetTowers(Controller);
                return Towers.empty() ? nullptr : Towers.back();
            }
        }
        return nullptr;
    }

    // The player's savings goals: towers of those kinds of the rules queued to build, their ids from 1.
    static void QueueSavings(ABwPlayerState& Player, const TArray<int32>& Kinds)
    {
        TArray<FBwSavingFor> Goals;
        for (int32 Index = 0; Index < static_cast<int32>(Kinds.size()); ++Index)
        {
            FBwSavingFor Goal;
            Goal.Id = Index + 1;
            Goal.TowerIndex = Kinds[Index];
            Goals.push_back(Goal);
        }
        Player.SavingQueue.SetItems(Goals);
    }

    std::unique_ptr<FBwMatchTestWorld> Match;
    ABwPlayerController* Controller = nullptr;
    ABwHUD* Hud = nullptr;
};
