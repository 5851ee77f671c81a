#pragma once

#include "../Match/BwHudTestMatch.h"
#include "Canvas/RecordingCanvas.h"
#include "Engine/SceneView.h"
#include "Hud/BwHUD.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

// The HUD of a host's player on L_Meadow drawing on a recording canvas (1280 x 720 unless a test says otherwise):
// what a frame or a primitive drew can be read back as calls, with the real fonts' metrics.
class FBwHudRecordingMatch : public FBwHudTestMatch
{
protected:
    // A whole frame on that canvas; afterwards the HUD keeps the canvas, emptied, for primitives drawn by a test.
    void Frame(URecordingCanvas& Target, const int32 Width = 1280, const int32 Height = 720)
    {
        Target.BeginFrame(Width, Height, FSceneView());
        Hud->SetCanvas(&Target);
        Hud->PostRender();
    }
    void Frame() { Frame(*Canvas, Size.X, Size.Y); }
    // The view of an eye at Back behind and 1500 over the target, looking down at 45 degrees along x.
    FSceneView ViewLookingAt(const FVector& Target, const double Back = 1500.0) const
    {
        FMinimalViewInfo Eye;
        Eye.Location = Target + FVector(-Back, 0.0, 1500.0);
        Eye.Rotation = FRotator(-45.0, 0.0, 0.0);
        Eye.FOV = 90.0f;
        return FSceneView(Eye, Size);
    }
    // A whole frame seen by that eye.
    void FrameLookingAt(const FVector& Target, const double Back = 1500.0)
    {
        Canvas->BeginFrame(Size.X, Size.Y, ViewLookingAt(Target, Back));
        Hud->SetCanvas(Canvas.Get());
        Hud->PostRender();
    }
    // The frame's values set up as a frame sets them, then an empty canvas for what the test draws.
    void BeginPrimitives()
    {
        Frame(*Canvas, Size.X, Size.Y);
        Canvas->BeginFrame(Size.X, Size.Y, FSceneView());
    }
    // The match running between waves with nothing holding it, at its normal speed and without auto-start, so a
    // test of the bars sets only what it reads.
    void RunBetweenWaves() const
    {
        ABwGameState* const State = Match->State();
        State->Phase = EBwMatchPhase::Building;
        State->bWaitingForFirstTower = false;
        State->bGamePaused = false;
        State->PromptHolds = 0;
        State->GameSpeed = 1.0f;
        State->bAutoStartWaves = false;
    }
    std::span<const FCanvasDrawItem> Items() const { return Canvas->GetItems(); }
    TArray<const FCanvasDrawItem*> ItemsOf(const ECanvasDrawKind Kind) const
    {
        TArray<const FCanvasDrawItem*> Found;
        for (const FCanvasDrawItem& Item : Items())
        {
            if (Item.Kind == Kind)
            {
                Found.push_back(&Item);
            }
        }
        return Found;
    }
    TArray<FString> Texts() const
    {
        TArray<FString> Found;
        Canvas->GetTexts(Found);
        return Found;
    }
    bool Drew(const FString& Text) const
    {
        const TArray<FString> Found = Texts();
        return std::find(Found.begin(), Found.end(), Text) != Found.end();
    }
    // The last text item drawn with that text (the text itself, drawn after its shadow); null when none was.
    const FCanvasDrawItem* TextItem(const FString& Text) const
    {
        const FCanvasDrawItem* Found = nullptr;
        for (const FCanvasDrawItem& Item : Items())
        {
            if (Item.Kind == ECanvasDrawKind::Text && Item.Text == Text)
            {
                Found = &Item;
            }
        }
        return Found;
    }
    // The first text drawn that starts with the prefix; empty when none does.
    FString DrewStarting(const FString& Prefix) const
    {
        for (const FString& Text : Texts())
        {
            if (Text.StartsWith(Prefix, ESearchCase::CaseSensitive))
            {
                return Text;
            }
        }
        return FString();
    }
    // The click area registered this frame with that action and argument; null when none.
    const FBwClickArea* FindArea(const EBwHudAction Action, const int32 Arg = 0) const
    {
        for (const FBwClickArea& Area : Hud->ClickAreas)
        {
            if (Area.Action == static_cast<uint8>(Action) && Area.Arg == Arg)
            {
                return &Area;
            }
        }
        return nullptr;
    }
    static FBwClickArea Area(const float X, const float Y, const float W, const float H, const EBwHudAction Action,
                             const bool bEnabled = true)
    {
        return {FBox2D(FVector2D(X, Y), FVector2D(X + W, Y + H)), static_cast<uint8>(Action), 0, bEnabled, FString()};
    }

    FIntPoint Size{1280, 720};
    TStrongObjectPtr<URecordingCanvas> Canvas{NewObject<URecordingCanvas>()};
};

// The same with a joiner, Bo, beside the player at this machine, Ana.
class FBwHudTwoPlayerMatch : public FBwHudRecordingMatch
{
protected:
    void SetUp() override
    {
        FBwHudRecordingMatch::SetUp();
        BoController = Cast<ABwPlayerController>(Match->LogIn("Bo"));
        ASSERT_NE(BoController, nullptr);
        Ana = BwGetPlayerState(Controller);
        Bo = BwGetPlayerState(BoController);
    }

    ABwPlayerController* BoController = nullptr;
    ABwPlayerState* Ana = nullptr;
    ABwPlayerState* Bo = nullptr;
};
