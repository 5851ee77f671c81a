#include "Diagnostics/BwClientLog.h"

#include "BwBalanceLogTestWorld.h"
#include "Engine/TestWorld.h"
#include "Engine/World.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Misc/App.h"
#include "Players/BwGameState.h"
#include "Theme/BwThemeDataAsset.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "Json/JsonObject.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
TEST(BwClientLogTest, TheHostsLogNameMakesAFileNameInTheFolderOnly)
{
    const struct
    {
        const char* HostLogName;
        const char* FileName;
    } Cases[] = {
        {"20261227-224203_L-Meadow_Medium_551973633", "20261227-224203_L-Meadow_Medium_551973633"},
        {"../../../.config/autostart/x", "configautostartx"},
        {"/etc/passwd", "etcpasswd"},
        {"a\\b:c*d?e\"f<g>h|i j\tk\nl", "abcdefghijkl"},
        {"", "host"},
        {"../..", "host"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwClientLogBaseName(Case.HostLogName), Case.FileName) << Case.HostLogName;
    }
    EXPECT_EQ(BwClientLogBaseName(FString::Printf("%s/%s", *FString::ChrN(100, 'a'), *FString::ChrN(100, 'b'))),
              FString::ChrN(100, 'a') + FString::ChrN(20, 'b'));
}
} // namespace

namespace BwClientLogTestPrivate
{
// A joiner's world (or the host's): its game state set by hand, its client log ticked frame by frame with the
// frame time the test chooses. The logs go to the test run's own saved folder, emptied first.
class FJoinerWorld
{
public:
    explicit FJoinerWorld(const ENetMode NetMode = NM_Client, const bool bEmptyFolder = true)
    {
        if (bEmptyFolder)
        {
            IFileManager::Get().DeleteDirectory(UBwClientLog::GetFolder(), false, true);
        }
        FWorldCreationParams Params;
        Params.Map = "L_ClientLogTest";
        Params.NetMode = NetMode;
        World = MakeUnique<FTestWorld>(Params);
        GameState = World->Get()->SpawnActor<ABwGameState>();
        Log = World->Get()->GetSubsystem<UBwClientLog>();
    }
    ~FJoinerWorld()
    {
        Leave();
        FApp::SetDeltaTime(0.0);
    }

    void Leave()
    {
        if (World)
        {
            World->Destroy(EEndPlayReason::LevelTransition);
            World.reset();
        }
    }

    void Frames(const int32 Count, const EBwMatchPhase Phase, const int32 Wave, const double Seconds = 0.01)
    {
        GameState->SetPhaseAndWave(Phase, Wave);
        FApp::SetDeltaTime(Seconds);
        for (int32 Frame = 0; Frame < Count; ++Frame)
        {
            Log->Tick(static_cast<float>(Seconds));
        }
    }

    static TArray<FString> LogFiles()
    {
        TArray<FString> Files;
        IFileManager::Get().FindFiles(Files, FPaths::Combine(UBwClientLog::GetFolder(), "*.jsonl"), true, false);
        std::sort(Files.begin(), Files.end());
        return Files;
    }

    static TArray<TSharedPtr<FJsonObject>> Lines(const FString& File)
    {
        TArray<TSharedPtr<FJsonObject>> Read;
        FString Text;
        FFileHelper::LoadFileToString(Text, FPaths::Combine(UBwClientLog::GetFolder(), File));
        TArray<FString> Rows;
        Text.ParseIntoArrayLines(Rows);
        for (const FString& Row : Rows)
        {
            TSharedPtr<FJsonObject> Line;
            EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Row), Line)) << *Row;
            Read.push_back(Line);
        }
        return Read;
    }

    static TArray<FString> Events(const TArray<TSharedPtr<FJsonObject>>& Read)
    {
        TArray<FString> Names;
        for (const TSharedPtr<FJsonObject>& Line : Read)
        {
            Names.push_back(Line ? Line->GetStringField("event") + " " +
                                       FString::FromInt(static_cast<int32>(Line->GetNumberField("wave")))
                                 : FString("?"));
        }
        return Names;
    }

    TUniquePtr<FTestWorld> World;
    ABwGameState* GameState = nullptr;
    UBwClientLog* Log = nullptr;
};
} // namespace BwClientLogTestPrivate

using BwClientLogTestPrivate::FJoinerWorld;

TEST(BwClientLogTest, AHostOrAGameWithoutNetworkWritesNothing)
{
    for (const ENetMode NetMode : {NM_Standalone, NM_ListenServer})
    {
        FJoinerWorld Host(NetMode);
        Host.GameState->HostLogName = "20261227-224203_L-Meadow_Medium_1";
        Host.Frames(5, EBwMatchPhase::WaveInProgress, 1);
        Host.Frames(1, EBwMatchPhase::Won, 1);
        Host.Leave();
        EXPECT_FALSE(IFileManager::Get().DirectoryExists(*UBwClientLog::GetFolder())) << static_cast<int>(NetMode);
    }
}

TEST(BwClientLogTest, AJoinerStartsOnceTheHostsNameArrivesAndSamplesEachWave)
{
    FJoinerWorld Joiner;
    ASSERT_NE(Joiner.Log, nullptr);
    Joiner.Frames(3, EBwMatchPhase::Building, 1);
    EXPECT_TRUE(FJoinerWorld::LogFiles().empty()) << "a log before the host's name came";
    Joiner.GameState->HostLogName = "20261227-224203_L-Meadow_Medium_1";
    Joiner.Frames(1, EBwMatchPhase::Building, 1);
    ASSERT_EQ(FJoinerWorld::LogFiles(), (TArray<FString>{"20261227-224203_L-Meadow_Medium_1.jsonl"}));

    // Wave 1: the frame that starts a wave starts its sample afresh; the frame that finds the next wave is the
    // last of this one. 100 frames of 1 to 100 ms.
    Joiner.Frames(1, EBwMatchPhase::WaveInProgress, 1);
    for (int32 Ms = 100; Ms >= 2; --Ms)
    {
        Joiner.Frames(1, EBwMatchPhase::WaveInProgress, 1, Ms * 0.001);
    }
    Joiner.Frames(1, EBwMatchPhase::WaveInProgress, 2, 0.001);
    // Wave 2 lasts one frame: only the frame that ends it.
    Joiner.Frames(1, EBwMatchPhase::WaveInProgress, 3, 0.25);
    // Wave 3: 200 frames of 1 to 200 ms, the last as the wave ends.
    for (int32 Ms = 199; Ms >= 1; --Ms)
    {
        Joiner.Frames(1, EBwMatchPhase::WaveInProgress, 3, Ms * 0.001);
    }
    Joiner.Frames(1, EBwMatchPhase::Building, 4, 0.2);
    // Leaving during wave 4: the end line names it, and wave 4 gets no line of its own.
    Joiner.Frames(10, EBwMatchPhase::WaveInProgress, 4);
    Joiner.Leave();

    const TArray<TSharedPtr<FJsonObject>> Lines = FJoinerWorld::Lines("20261227-224203_L-Meadow_Medium_1.jsonl");
    ASSERT_EQ(FJoinerWorld::Events(Lines), (TArray<FString>{"start 1", "wave 1", "wave 2", "wave 3", "end 4"}));
    EXPECT_EQ(Lines[0]->GetStringField("hostLog"), "20261227-224203_L-Meadow_Medium_1");
    const FJsonObject& First = *Lines[1]->GetObjectField("frames");
    EXPECT_EQ(First.GetNumberField("count"), 100);
    EXPECT_NEAR(First.GetNumberField("p99Ms"), 100.0, 1e-6);
    EXPECT_NEAR(First.GetNumberField("worstMs"), 100.0, 1e-6);
    // Without a link to the host nothing was sent, so nothing was lost.
    EXPECT_EQ(Lines[1]->GetObjectField("net")->GetNumberField("outLossPct"), 0);
    EXPECT_NEAR(First.GetNumberField("avgMs"), 50.5, 1e-6);
    EXPECT_EQ(Lines[2]->GetObjectField("frames")->GetNumberField("count"), 1);
    EXPECT_NEAR(Lines[2]->GetObjectField("frames")->GetNumberField("worstMs"), 250.0, 1e-6);
    EXPECT_EQ(Lines[3]->GetObjectField("frames")->GetNumberField("count"), 200);
    EXPECT_NEAR(Lines[3]->GetObjectField("frames")->GetNumberField("p99Ms"), 199.0, 1e-6);
    EXPECT_EQ(Lines[4]->GetStringField("result"), "left");
    EXPECT_FALSE(Lines[4]->GetBoolField("themeChanged"));
}

TEST(BwClientLogTest, ASecondJoinOfTheSameGameGetsTheNextNameAndALateThemeOneLine)
{
    for (int32 Join = 0; Join < 2; ++Join)
    {
        FJoinerWorld Joiner(NM_Client, Join == 0);
        Joiner.GameState->HostLogName = "Host_Game";
        Joiner.Frames(2, EBwMatchPhase::Building, 1);
        if (Join == 1)
        {
            const TStrongObjectPtr<UBwThemeDataAsset> Theme(NewObject<UBwThemeDataAsset>());
            Joiner.Log->HandleThemeChanged(Theme.Get());
            Joiner.Log->HandleThemeChanged(Theme.Get());
            Joiner.Frames(3, EBwMatchPhase::Building, 1);
            Joiner.Frames(1, EBwMatchPhase::Won, 1);
        }
    }
    ASSERT_EQ(FJoinerWorld::LogFiles(), (TArray<FString>{"Host_Game.jsonl", "Host_Game_2.jsonl"}));
    const TArray<TSharedPtr<FJsonObject>> Second = FJoinerWorld::Lines("Host_Game_2.jsonl");
    ASSERT_EQ(FJoinerWorld::Events(Second), (TArray<FString>{"start 1", "theme 1", "end 1"}));
    EXPECT_EQ(Second[2]->GetStringField("result"), "won");
    EXPECT_TRUE(Second[2]->GetBoolField("themeChanged"));
}

namespace
{
// Every file under the saved folder that isn't in the client log folder.
TArray<FString> FilesOutsideTheClientFolder()
{
    TArray<FString> Found;
    IFileManager::Get().FindFilesRecursive(Found, *FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir()), "*",
                                           true, false);
    const FString Client = UBwClientLog::GetFolder() + "/";
    Found.erase(
        std::remove_if(Found.begin(), Found.end(), [&Client](const FString& File) { return File.StartsWith(Client); }),
        Found.end());
    std::sort(Found.begin(), Found.end());
    return Found;
}
} // namespace

// A host that sends a name made to climb out of the folder (or to be a path of its own): the joiner's real client
// log subsystem writes its log inside the client folder under the plain characters of the name, and nowhere else.
TEST(BwClientLogTest, AHostileHostLogNameWritesOnlyInsideTheClientFolder)
{
    const struct
    {
        const char* HostLogName;
        const char* FileName;
    } Cases[] = {
        {"../../../.config/autostart/evil", "configautostartevil.jsonl"},
        {"/tmp/BwClientLogEscape", "tmpBwClientLogEscape.jsonl"},
        {"..", "host.jsonl"},
        {"Host_Game\n{\"event\":\"end\"}", "Host_Gameeventend.jsonl"},
    };
    for (const auto& Case : Cases)
    {
        const TArray<FString> Before = FilesOutsideTheClientFolder();
        {
            FJoinerWorld Joiner;
            Joiner.GameState->HostLogName = Case.HostLogName;
            Joiner.Frames(2, EBwMatchPhase::Building, 1);
            Joiner.Frames(1, EBwMatchPhase::Lost, 1);
        }
        ASSERT_EQ(FJoinerWorld::LogFiles(), (TArray<FString>{Case.FileName})) << Case.HostLogName;
        const TArray<TSharedPtr<FJsonObject>> Lines = FJoinerWorld::Lines(Case.FileName);
        ASSERT_EQ(FJoinerWorld::Events(Lines), (TArray<FString>{"start 1", "end 1"})) << Case.HostLogName;
        // The start line keeps what the host sent, as text, for whoever reads the two logs side by side.
        EXPECT_TRUE(Lines[0]->GetStringField("hostLog").Equals(Case.HostLogName, ESearchCase::CaseSensitive));
        EXPECT_EQ(FilesOutsideTheClientFolder(), Before) << Case.HostLogName;
        EXPECT_FALSE(IFileManager::Get().FileExists("/tmp/BwClientLogEscape.jsonl"));
    }
}
