/*
 * Gives tests of the controller a screen: it adds a viewport and a local player to the HUD test
 * match, so that world positions and screen points can be turned into each other. A test typically
 * spawns a tower, finds where it appears with CentreOnScreen, and puts the mouse there with
 * PointAt. GroundAt goes the other way, from a screen point to a place to build.
 */
#pragma once

#include "../Match/BwHudTestMatch.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

// The host's player on L_Meadow looking through a 1280 x 720 viewport of its own, so that towers project onto the
// screen and the mouse has a place, as at a person's machine.
class FBwControllerOnScreenTest : public FBwHudTestMatch
{
protected:
    void SetUp() override
    {
        FBwHudTestMatch::SetUp();
        Viewport = NewObject<UGameViewportClient>(GetTransientPackage(), NAME_None);
        // The fixture holds plain pointers, which don't keep an object from garbage collection;
        // the root set does until TearDown.
        Viewport->AddToRoot();
        Viewport->SetViewportSize(FIntPoint(1280, 720));
        LocalPlayer = NewObject<ULocalPlayer>(GetTransientPackage(), NAME_None);
        LocalPlayer->AddToRoot();
        Controller->SetPlayer(LocalPlayer);
        LocalPlayer->SetViewportClient(Viewport);
        Viewport->SetLocalPlayer(LocalPlayer);
        // Runs a frame with the viewport connected before a test projects anything.
        Match->TickFrames(1);
    }
    void TearDown() override
    {
        // The match ends first, while the controller's player and viewport are still rooted.
        FBwHudTestMatch::TearDown();
        LocalPlayer->RemoveFromRoot();
        Viewport->RemoveFromRoot();
    }

    const FBwTowerSpec& Kind(const int32 Index) const { return Match->State()->Rules->Towers[Index]->Spec; }
    // The ground (height 0) under a screen point.
    FVector GroundAt(const FVector2D& Point) const
    {
        FVector Origin;
        FVector Direction;
        EXPECT_TRUE(Controller->DeprojectScreenPositionToWorld(static_cast<float>(Point.X), static_cast<float>(Point.Y),
                                                               Origin, Direction));
        // Follows the ray until its height is 0. From height 1000 with a direction of -0.5 in Z,
        // the factor is 2000 and 1000 - 0.5 * 2000 = 0. The ray must not run level, or the
        // division has no result.
        return Origin + Direction * (-Origin.Z / Direction.Z);
    }
    ABwTowerBase* Spawn(const FBwTowerSpec& Spec, const FVector& Where, ABwPlayerState* Owner) const
    {
        return Match->GameMode->SpawnTower(Spec, nullptr, Where, Owner, 1, -1, -1, false);
    }
    // The middle of the tower's colliding parts on the screen.
    FVector2D CentreOnScreen(const ABwTowerBase& Tower) const
    {
        TArray<UPrimitiveComponent*> Parts;
        Tower.GetComponents(Parts);
        FVector Centre = Tower.GetActorLocation();
        for (const UPrimitiveComponent* const Part : Parts)
        {
            if (Part->IsCollisionEnabled())
            {
                // The first part with collision decides and the loop stops; if none has it, the
                // tower's own location is used.
                Centre = Part->GetBounds().Origin;
                break;
            }
        }
        FVector2D Screen;
        EXPECT_TRUE(Controller->ProjectWorldLocationToScreen(Centre, Screen));
        return Screen;
    }
    void PointAt(const FVector2D& Point) const { Viewport->SetMousePosition(Point); }
    ABwPlayerState* Me() const { return BwGetPlayerState(Controller); }

    UGameViewportClient* Viewport = nullptr;
    ULocalPlayer* LocalPlayer = nullptr;
};
