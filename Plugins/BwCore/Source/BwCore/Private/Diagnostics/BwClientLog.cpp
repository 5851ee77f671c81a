/*
 * Writes a log of a match as a client saw it, one JSON object per line, and writes nothing in a
 * world that isn't a client's. OnWorldBeginPlay sets the zero point of the clock; after that Tick
 * drives the rest: it waits for the host's log name, opens the log through StartLog, then watches
 * phase and wave number and writes a sample when a wave ends. Lines are built by BeginLine and
 * appended by WriteLine, which turns the log off at the first failure. LogPath is set while a log
 * is open, and bEnded or bStopped makes later ticks return at once.
 */
#include "Diagnostics/BwClientLog.h"

#include "BwLog.h"
#include "Diagnostics/BwDiagnosticFigures.h"
#include "Diagnostics/BwMachineInfo.h"
#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/App.h"
#include "Online/BwJoinMark.h"
#include "Players/BwGameState.h"
#include "Profile/BwBuildVersion.h"
#include "Theme/BwThemeSubsystem.h"
#include "Time/DateTime.h"
#include "Json/JsonObject.h"
#include "Json/JsonSerializer.h"
#include "Json/JsonWriter.h"

#include <algorithm>
#include <cctype>

namespace BwClientLogPrivate
{
constexpr int32 MaxBaseNameChars = 120;
constexpr double ShortestWaveSeconds = 0.001;

double Tenth(const double Value)
{
    return BwRoundDecimals(Value, 1);
}
} // namespace BwClientLogPrivate

FString BwClientLogBaseName(const FString& HostLogName)
{
    FString Name;
    // The cap counts characters kept, not characters read, so dropped ones don't use it up: "../a
    // b.c" gives "abc".
    for (int32 Index = 0; Index < HostLogName.Len() && Name.Len() < BwClientLogPrivate::MaxBaseNameChars; ++Index)
    {
        const char Character = HostLogName[Index];
        // std::isalnum is undefined for negative values, and a char outside ASCII may be negative,
        // so the byte is made unsigned first.
        const unsigned char Byte = static_cast<unsigned char>(Character);
        if (std::isalnum(Byte) || Character == '_' || Character == '-')
        {
            Name.AppendChar(Character);
        }
    }
    return Name.IsEmpty() ? FString("host") : Name;
}

UBwClientLog::~UBwClientLog() = default;

FString UBwClientLog::GetFolder()
{
    return FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectSavedDir(), "Diagnostics", "Client"));
}

bool UBwClientLog::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
    return WorldType == EWorldType::Game || WorldType == EWorldType::PIE;
}

TStatId UBwClientLog::GetStatId() const
{
    RETURN_QUICK_DECLARE_CYCLE_STAT(UBwClientLog, Tickables);
}

bool UBwClientLog::IsClientWorld() const
{
    const UWorld* const World = GetWorld();
    return World && World->GetNetMode() == NM_Client;
}

void UBwClientLog::OnWorldBeginPlay(UWorld& InWorld)
{
    Super::OnWorldBeginPlay(InWorld);
    if (InWorld.GetNetMode() != NM_Client)
    {
        return;
    }
    // Zero point for each line's "t" and for ThemeChangedSeconds, so it is set before the theme
    // delegate is bound.
    BeganSeconds = FPlatformTime::Seconds();
    const double Mark = BwTakeJoinMark();
    // A mark of 0 or less means the start of joining is unknown; StartLog then leaves
    // "joinSeconds" out.
    JoinSeconds = Mark > 0.0 ? BeganSeconds - Mark : -1.0;
    if (UBwThemeSubsystem* const Themes = UBwThemeSubsystem::Get(&InWorld))
    {
        Themes->OnThemeChanged.AddDynamic(this, &UBwClientLog::HandleThemeChanged);
    }
}

void UBwClientLog::HandleThemeChanged(UBwThemeDataAsset* const NewTheme)
{
    // A stored time is 0 or more, so later changes fail this test and the first theme keeps its
    // time. The line itself is left to Tick, because the theme can arrive before the log is open.
    if (ThemeChangedSeconds < 0.0 && NewTheme)
    {
        ThemeChangedSeconds = FPlatformTime::Seconds() - BeganSeconds;
    }
}

void UBwClientLog::Tick(const float DeltaTime)
{
    Super::Tick(DeltaTime);
    const ABwGameState* const GameState = IsClientWorld() ? BwGetGameState(GetWorld()) : nullptr;
    if (!GameState || bEnded || bStopped)
    {
        return;
    }
    if (LogPath.IsEmpty())
    {
        // Without the host's name there is nothing to name the file after, so ticks pass until it
        // is there. A wave already running by then is timed from the tick that opens the log.
        if (GameState->HostLogName.IsEmpty())
        {
            return;
        }
        StartLog(*GameState);
        if (LogPath.IsEmpty())
        {
            return;
        }
    }
    if (ThemeChangedSeconds >= 0.0 && !bThemeLineWritten)
    {
        // "themeSeconds" tells when the theme came, the line's own "t" when it was written: a
        // theme that came after 2.34 s may be logged at 5 s, with 2.3 as its "themeSeconds".
        bThemeLineWritten = true;
        const TSharedRef<FJsonObject> Line = BeginLine("theme", GameState->GetWaveNumber());
        Line->SetNumberField("themeSeconds", BwClientLogPrivate::Tenth(ThemeChangedSeconds));
        Line->SetStringField("theme", BwGetThemeDisplayNameText(BwGetActiveTheme(this)));
        WriteLine(Line);
    }
    // Frames are gathered between waves too, but the clear at the next wave's start drops them,
    // together with the frame of the starting tick itself.
    FrameSeconds.push_back(static_cast<float>(FApp::GetDeltaTime()));
    const EBwMatchPhase Phase = GameState->GetPhase();
    const int32 Wave = GameState->GetWaveNumber();
    if (Phase != EBwMatchPhase::WaveInProgress)
    {
        // The first tick outside a wave closes the sample, and the 0 keeps later ticks from
        // writing it again. This comes before EndLog, so the last wave's line precedes the end
        // line.
        if (SampledWave > 0)
        {
            WriteWaveSample(*GameState, SampledWave);
            SampledWave = 0;
        }
        if (Phase == EBwMatchPhase::Won || Phase == EBwMatchPhase::Lost)
        {
            EndLog(Phase == EBwMatchPhase::Won ? "won" : "lost", Wave);
        }
        return;
    }
    if (Wave != SampledWave)
    {
        // The wave number moved on without a tick outside a wave, so the old wave is written here.
        // It must come before the start time, totals and frames are reset, since WriteWaveSample
        // measures against them.
        if (SampledWave > 0)
        {
            WriteWaveSample(*GameState, SampledWave);
        }
        SampledWave = Wave;
        WaveStartSeconds = FPlatformTime::Seconds();
        NetAtWaveStart = ReadNetTotals();
        FrameSeconds.clear();
    }
}

void UBwClientLog::StartLog(const ABwGameState& GameState)
{
    const FString Folder = GetFolder();
    IFileManager& Files = IFileManager::Get();
    Files.MakeDirectory(Folder, true);
    TArray<FString> Old;
    Files.FindFiles(Old, FPaths::Combine(Folder, "*.jsonl"), true, false);
    std::sort(Old.begin(), Old.end());
    // The limit is added to the index, not taken from the size, because size_t is unsigned: 10
    // files minus 50 would wrap to a huge bound.
    for (size_t Index = 0; Index + MaxLogs < Old.size(); ++Index)
    {
        Files.Delete(FPaths::Combine(Folder, Old[Index]), false, true, true);
    }
    const FString Base = BwClientLogBaseName(GameState.HostLogName);
    FString Path = FPaths::Combine(Folder, Base + ".jsonl");
    for (int32 Counter = 2; Files.FileExists(Path); ++Counter)
    {
        Path = FPaths::Combine(Folder, FString::Printf("%s_%d.jsonl", *Base, Counter));
    }
    // The name is made of plain characters only, but the folder is checked as well: nothing lands outside it.
    if (!FPaths::GetPath(FPaths::ConvertRelativePathToFull(Path)).Equals(Folder))
    {
        UE_LOG(LogBwCore, Warning, "Client log: the host's log name \"%s\" gives no file in %s; no client log.",
               *GameState.HostLogName.Left(200), *Folder);
        bStopped = true;
        return;
    }
    // Must be set before the first WriteLine, which drops lines while the path is empty.
    LogPath = Path;
    const TSharedRef<FJsonObject> Line = BeginLine("start", GameState.GetWaveNumber());
    Line->SetStringField("build", BwBuildVersion());
    Line->SetStringField("hostLog", GameState.HostLogName);
    Line->SetStringField("map", GetWorld() ? GetWorld()->GetMapName() : FString());
    Line->SetStringField("difficulty", GameState.DifficultyName);
    if (GameState.SkillLevel > 0)
    {
        Line->SetNumberField("skillLevel", GameState.SkillLevel);
    }
    Line->SetNumberField("seed", GameState.Seed);
    if (JoinSeconds >= 0.0)
    {
        Line->SetNumberField("joinSeconds", BwClientLogPrivate::Tenth(JoinSeconds));
    }
    Line->SetObjectField("machine", BwWriteMachineInfo());
    WriteLine(Line);
    // WriteLine empties the path when it fails, so the log is announced only once its start line
    // is in.
    if (!LogPath.IsEmpty())
    {
        UE_LOG(LogBwCore, Log, "Client log: %s", *LogPath);
    }
}

TSharedRef<FJsonObject> UBwClientLog::BeginLine(const FString& Event, const int32 Wave) const
{
    const TSharedRef<FJsonObject> Line = MakeShared<FJsonObject>();
    Line->SetStringField("event", Event);
    Line->SetNumberField("wave", Wave);
    Line->SetNumberField("t", BwClientLogPrivate::Tenth(FPlatformTime::Seconds() - BeganSeconds));
    Line->SetStringField("utc", FDateTime::UtcNow().ToString("%Y-%m-%dT%H:%M:%S.%sZ"));
    return Line;
}

void UBwClientLog::WriteLine(const TSharedRef<FJsonObject>& Line)
{
    if (LogPath.IsEmpty())
    {
        return;
    }
    FString Text;
    FJsonSerializer::Serialize(Line, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
    Text += "\n";
    // Appending keeps the earlier lines. There is no byte order mark, since a JSON parser may
    // refuse one at the start of the first line.
    if (!FFileHelper::SaveStringToFile(Text, LogPath, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM,
                                       FILEWRITE_Append | FILEWRITE_AllowRead | FILEWRITE_Silent))
    {
        UE_LOG(LogBwCore, Warning, "Client log: couldn't write to %s; this game's log stops here.", *LogPath);
        LogPath.Empty();
        bStopped = true;
    }
}

std::array<int64, 6> UBwClientLog::ReadNetTotals() const
{
    const UWorld* const World = GetWorld();
    const UNetDriver* const Driver = World ? World->GetNetDriver() : nullptr;
    const UNetConnection* const Host = Driver ? Driver->ServerConnection.Get() : nullptr;
    if (!Host)
    {
        return {};
    }
    // WriteWaveSample reads these by index, 0 to 5, so the order must stay as it is.
    return {Host->InTotalBytes,    Host->OutTotalBytes,      Host->InTotalPackets,
            Host->OutTotalPackets, Host->InTotalPacketsLost, Host->OutTotalPacketsLost};
}

void UBwClientLog::WriteWaveSample(const ABwGameState& GameState, const int32 Wave)
{
    using BwClientLogPrivate::Tenth;
    const double Span = std::max(FPlatformTime::Seconds() - WaveStartSeconds, BwClientLogPrivate::ShortestWaveSeconds);
    const std::array<int64, 6> Now = ReadNetTotals();
    const auto Since = [this, &Now](const size_t Index)
    { return static_cast<double>(Now[Index] - NetAtWaveStart[Index]); };
    const TSharedRef<FJsonObject> Line = BeginLine("wave", Wave);
    Line->SetNumberField("seconds", Tenth(Span));
    UWorld* const World = GetWorld();
    const UNetDriver* const Driver = World ? World->GetNetDriver() : nullptr;
    const UNetConnection* const Host = Driver ? Driver->ServerConnection.Get() : nullptr;
    const APlayerController* const Player = World ? UGameplayStatics::GetPlayerController(World, 0) : nullptr;
    if (Player && Player->GetPlayerState<APlayerState>())
    {
        // The engine keeps no ping on the player state; a joiner's ping is its link's round trip to the host.
        Line->SetNumberField("pingMs", Tenth(Host ? Host->RoundTripSeconds * 1000.0 : 0.0));
    }
    const TSharedRef<FJsonObject> Net = MakeShared<FJsonObject>();
    Net->SetNumberField("inKBs", Tenth(Since(0) / 1024.0 / Span));
    Net->SetNumberField("outKBs", Tenth(Since(1) / 1024.0 / Span));
    // Packets received don't include the lost ones, so the inbound total is their sum: 980
    // received and 20 lost make 1000. Outbound, the count of packets sent already covers those
    // lost on the way.
    const double InSeen = Since(2) + Since(4);
    Net->SetNumberField("inLossPct", BwLostPercent(Since(4), InSeen));
    Net->SetNumberField("outLossPct", BwLostPercent(Since(5), Since(3)));
    if (Host)
    {
        Net->SetNumberField("actorChannels", Driver->NumReplicatedActors());
    }
    int32 Replicated = 0;
    if (World)
    {
        for (const AActor* const Actor : World->GetActors())
        {
            Replicated += Actor && Actor->GetIsReplicated() ? 1 : 0;
        }
    }
    Net->SetNumberField("replicatedActors", Replicated);
    Line->SetObjectField("net", Net);
    // A moved-from array has no promised contents, so the clear makes it empty for the next wave.
    TArray<float> Frames = std::move(FrameSeconds);
    FrameSeconds.clear();
    const TSharedRef<FJsonObject> FrameFigures = MakeShared<FJsonObject>();
    const int32 Count = static_cast<int32>(Frames.size());
    FrameFigures->SetNumberField("count", Count);
    if (Count > 0)
    {
        std::sort(Frames.begin(), Frames.end());
        double Sum = 0.0;
        for (const float Frame : Frames)
        {
            Sum += Frame;
        }
        FrameFigures->SetNumberField("avgMs", Tenth(Sum / Count * 1000.0));
        // Index of the 99th percentile in the sorted times: 200 frames give 198, the second
        // slowest. With 100 frames or fewer it is the last one, the same as "worstMs".
        FrameFigures->SetNumberField("p99Ms", Tenth(Frames[std::min(Count - 1, Count * 99 / 100)] * 1000.0));
        FrameFigures->SetNumberField("worstMs", Tenth(Frames.back() * 1000.0));
    }
    Line->SetObjectField("frames", FrameFigures);
    Line->SetNumberField("lives", GameState.GetLives());
    WriteLine(Line);
}

void UBwClientLog::EndLog(const FString& Result, const int32 Wave)
{
    // Set first, so that neither Tick nor Deinitialize writes a second end line.
    bEnded = true;
    const TSharedRef<FJsonObject> Line = BeginLine("end", Wave);
    Line->SetStringField("result", Result);
    Line->SetBoolField("themeChanged", ThemeChangedSeconds >= 0.0);
    WriteLine(Line);
}

void UBwClientLog::Deinitialize()
{
    // The world closes before a win or loss was seen. SampledWave is 0 between waves, and a wave
    // cut off here gets an end line but no sample.
    if (!LogPath.IsEmpty() && !bEnded)
    {
        EndLog("left", SampledWave);
    }
    if (UBwThemeSubsystem* const Themes = GetWorld() ? UBwThemeSubsystem::Get(GetWorld()) : nullptr)
    {
        Themes->OnThemeChanged.RemoveDynamic(this, &UBwClientLog::HandleThemeChanged);
    }
    Super::Deinitialize();
}
