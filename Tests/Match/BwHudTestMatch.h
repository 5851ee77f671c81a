#pragma once

#include "BwMatchTestWorld.h"
#include "Hud/BwHUD.h"
#include "Players/BwPlayerController.h"
#include "Profile/BwPlayerSettings.h"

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
        FBwPlayerSettings::Unload();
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
        FBwPlayerSettings::Unload();
    }

    std::unique_ptr<FBwMatchTestWorld> Match;
    ABwPlayerController* Controller = nullptr;
    ABwHUD* Hud = nullptr;
};
