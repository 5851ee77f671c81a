#pragma once

#include "Diagnostics/BwBalanceLog.h"
#include "Engine/TestWorld.h"
#include "Engine/World.h"
#include "Files/FileHelper.h"
#include "LogCapture.h"
#include "Misc/CommandLine.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "TestFolder.h"
#include "UObject/GarbageCollection.h"
#include "Json/JsonObject.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"

#include <gtest/gtest.h>

// A world with its balance log writing into a folder of the test's own (the -BwBalanceLogDir= switch on a
// command line of the test's, put back when it goes), and the readers of what the log wrote.
class FBwBalanceLogTestWorld
{
public:
    explicit FBwBalanceLogTestWorld(const ENetMode NetMode = NM_Standalone, const bool bWithFolderSwitch = true)
        : SavedCommandLine(FCommandLine::Get())
    {
        if (bWithFolderSwitch)
        {
            FCommandLine::Set(SavedCommandLine + " -BwBalanceLogDir=\"" + Folder.Get() + "\"");
        }
        FWorldCreationParams Params;
        Params.Map = "L_BalanceTest";
        Params.NetMode = NetMode;
        World = MakeUnique<FTestWorld>(Params);
        Log = UBwBalanceLog::Get(World->Get());
    }

    ~FBwBalanceLogTestWorld()
    {
        Close();
        FCommandLine::Set(SavedCommandLine);
        CollectGarbage();
    }

    FBwBalanceLogTestWorld(const FBwBalanceLogTestWorld&) = delete;
    FBwBalanceLogTestWorld& operator=(const FBwBalanceLogTestWorld&) = delete;

    UWorld* Get() const { return World ? World->Get() : nullptr; }

    // Ends the world as a map change does: the balance log is deinitialised.
    void Close()
    {
        if (World)
        {
            World->Destroy(EEndPlayReason::LevelTransition);
            World.reset();
            Log = nullptr;
        }
    }

    ABwGameState* AddGameState()
    {
        GameState = Get()->SpawnActor<ABwGameState>();
        return GameState;
    }

    ABwPlayerState* AddPlayer(const FString& Name)
    {
        ABwPlayerState* const Player = Get()->SpawnActor<ABwPlayerState>();
        Player->SetPlayerName(Name);
        return Player;
    }

    static FBwBalanceLogStart MakeStart()
    {
        FBwBalanceLogStart Start;
        Start.Mode = "Quick";
        Start.Difficulty = "Hard";
        Start.DifficultyValues = "HealthGrowth:1.05,BossGrowth:1.3";
        Start.Seed = 42;
        Start.Wave = 1;
        Start.Mutators = "";
        Start.GoldMode = "Shared";
        return Start;
    }

    void Start(const FBwBalanceLogStart& Start = MakeStart(), const UBwGameRules* Rules = nullptr)
    {
        Log->StartGame(Start, Rules);
        Path = Log->LogPath;
    }

    // Every line of the log's file, each read as JSON.
    TArray<TSharedPtr<FJsonObject>> ReadLines() const
    {
        TArray<TSharedPtr<FJsonObject>> Lines;
        FString Text;
        if (!FFileHelper::LoadFileToString(Text, Path))
        {
            return Lines;
        }
        TArray<FString> Rows;
        Text.ParseIntoArrayLines(Rows);
        for (const FString& Row : Rows)
        {
            TSharedPtr<FJsonObject> Line;
            EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Row), Line)) << *Row;
            Lines.push_back(Line);
        }
        return Lines;
    }

    TSharedPtr<FJsonObject> LastLine() const
    {
        const TArray<TSharedPtr<FJsonObject>> Lines = ReadLines();
        return Lines.empty() ? nullptr : Lines.back();
    }

    // The keys of an object in the order they were written.
    static TArray<FString> Keys(const FJsonObject& Object)
    {
        TArray<FString> Names;
        for (const FJsonFieldMap::FField& Field : Object.Values)
        {
            Names.push_back(Field.Key);
        }
        return Names;
    }

    FLogCapture Capture;
    FTestFolder Folder{"BalanceLogs"};
    UBwBalanceLog* Log = nullptr;
    ABwGameState* GameState = nullptr;
    // The file the log started, kept when the world is gone.
    FString Path;

private:
    FString SavedCommandLine;
    TUniquePtr<FTestWorld> World;
};
