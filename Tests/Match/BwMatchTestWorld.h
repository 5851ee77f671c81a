#pragma once

#include "Engine/TestWorld.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "LogCapture.h"
#include "Maps/MapLoader.h"
#include "Match/BwGameMode.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Players/BwGameState.h"
#include "Rules/BwGameRules.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

// Whether the run can draw, for the life of the scope.
class FBwRenderingScope
{
public:
    explicit FBwRenderingScope(const bool bRender) : bSaved(FApp::CanEverRender()) { FApp::SetCanEverRender(bRender); }
    ~FBwRenderingScope() { FApp::SetCanEverRender(bSaved); }
    FBwRenderingScope(const FBwRenderingScope&) = delete;
    FBwRenderingScope& operator=(const FBwRenderingScope&) = delete;

private:
    bool bSaved;
};

// How a test match is opened.
struct FBwMatchSetUp
{
    FString Map = "/Game/Maps/L_Meadow";
    // The address's options: "?Mode=Endless?Seed=42".
    FString Options = "?Seed=42";
    FString CommandLine;
    // Changes to the match's copy of the rules before the match reads them.
    TFunction<void(UBwGameRules&)> EditRules;
    bool bStartPlay = true;
    // Without, the game mode names no rules at all.
    bool bWithRules = true;
    // The game instance the world belongs to, when the test needs one (its subsystems: the theme).
    UGameInstance* GameInstance = nullptr;
};

// A match of the real game mode on a map, set up the way the engine opens an address: InitGame with the
// address's options, InitGameState, then the start of play. It plays a copy of the shipped rules, so that what
// a test or the match changes in them stays with this match. Switches are a command line of the test's own,
// put back when the match goes.
class FBwMatchTestWorld
{
public:
    using FSetUp = FBwMatchSetUp;

    static constexpr const char* RulesPath = "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble";

    explicit FBwMatchTestWorld(const FSetUp& SetUp = FSetUp())
        : SavedCommandLine(FCommandLine::Get()), World(MakeParams(SetUp), false)
    {
        // Nobody sits at a test match: it starts without waiting for its players unless the test asks for the
        // gate with -BwStartGate.
        FCommandLine::Set(SavedCommandLine + " -BwNoStartGate " + SetUp.CommandLine);
        const UBwGameRules* const Shipped = LoadObject<UBwGameRules>(nullptr, RulesPath);
        if (!Shipped)
        {
            ADD_FAILURE() << "The shipped rules don't load.";
            return;
        }
        Rules.Reset(DuplicateObject(Shipped, nullptr));
        if (SetUp.EditRules)
        {
            SetUp.EditRules(*Rules);
        }
        FString Error;
        if (!FMapLoader::LoadMap(*World.Get(), SetUp.Map, Error))
        {
            ADD_FAILURE() << *Error;
        }
        GameMode = World->SpawnActorDeferred<ABwGameMode>(ABwGameMode::StaticClass(), FTransform::Identity);
        if (SetUp.bWithRules)
        {
            GameMode->Rules = TSoftObjectPtr<UBwGameRules>(Rules.Get());
        }
        FString InitError;
        GameMode->InitGame(World->GetMapName(), SetUp.Options, InitError);
        GameMode->FinishSpawning(FTransform::Identity);
        if (SetUp.bStartPlay)
        {
            GameMode->StartPlay();
        }
    }

    ~FBwMatchTestWorld()
    {
        World.Destroy(EEndPlayReason::LevelTransition);
        FCommandLine::Set(SavedCommandLine);
        CollectGarbage();
    }

    FBwMatchTestWorld(const FBwMatchTestWorld&) = delete;
    FBwMatchTestWorld& operator=(const FBwMatchTestWorld&) = delete;

    ABwGameState* State() const { return GameMode ? GameMode->GetBwGameState() : nullptr; }
    // A joiner logged in as the engine does it.
    APlayerController* LogIn(const FString& Name) const
    {
        FString Error;
        APlayerController* const Controller = GameMode->Login(nullptr, ROLE_AutonomousProxy, "?Name=" + Name, Error);
        if (Controller)
        {
            GameMode->PostLogin(Controller);
        }
        return Controller;
    }
    // The player at this machine, logged in as the engine logs in a listen host's own: it gets the match's HUD.
    APlayerController* LogInHere(const FString& Name) const
    {
        FString Error;
        APlayerController* const Controller = GameMode->Login(nullptr, ROLE_SimulatedProxy, "?Name=" + Name, Error);
        if (Controller)
        {
            GameMode->PostLogin(Controller);
        }
        return Controller;
    }
    UWorld* GetWorld() const { return World.Get(); }
    // Frames of a thirtieth of a second, the engine's fixed step.
    void TickFrames(const int32 Count, const float DeltaSeconds = 1.0f / 30.0f)
    {
        World.TickFrames(Count, DeltaSeconds);
    }
    // Plays frames until the match is won or lost, at most MaxFrames.
    bool PlayToTheEnd(const int32 MaxFrames)
    {
        for (int32 Frame = 0; Frame < MaxFrames && !GameMode->IsMatchOver(); ++Frame)
        {
            TickFrames(1);
        }
        return GameMode->IsMatchOver();
    }

    FLogCapture Log;
    TStrongObjectPtr<UBwGameRules> Rules;
    ABwGameMode* GameMode = nullptr;

private:
    static FWorldCreationParams MakeParams(const FSetUp& SetUp)
    {
        FWorldCreationParams Params;
        Params.Map = SetUp.Map;
        Params.Options = SetUp.Options;
        Params.OwningGameInstance = SetUp.GameInstance;
        return Params;
    }

    FString SavedCommandLine;
    FTestWorld World;
};
