// Floods a host as an attacker would, for the figures of a host under load (the flood tests in Tests/Net/ run the
// same floods in CI):
//   BwNetFlood links <host> <port> <seconds> <machines> <links per machine>
//     silent links from 127.0.0.2 and up (each "machine" one address), opened again as soon as they end;
//   BwNetFlood names <host> <port> <seconds> <names a frame> <bytes a name> [switches]
//     joins the host as a player and sends ServerSetBenchedTowers with that many names never seen before, every
//     frame, on the real game's joiner (the switches go to its engine, -saveddir= among them).
// It prints one line a second and a last line with its totals; it ends with 0, or 2 for a command line it can't use.
#include "Config/ConfigCacheIni.h"
#include "Delegates/CoreDelegates.h"
#include "Engine/Engine.h"
#include "Engine/LocalPlayer.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "LaunchEngineLoop.h"
#include "Log/Log.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Modules/ModuleManager.h"
#include "NetLinkFlood.h"
#include "Players/BwPlayerController.h"

#include <cstdio>
#include <cstdlib>

namespace BwNetFloodPrivate
{
int32 Usage()
{
    std::fprintf(stderr, "usage: BwNetFlood links <host> <port> <seconds> <machines> <links per machine>\n"
                         "       BwNetFlood names <host> <port> <seconds> <names a frame> <bytes a name> [switches]\n");
    return 2;
}

int32 FloodLinks(const FString& Host, const int32 Port, const double Seconds, const int32 Machines,
                 const int32 LinksPerMachine)
{
    FNetLinkFlood Flood(Host, Port, FNetLinkFlood::LoopbackAddresses(Machines), LinksPerMachine);
    if (!Flood.IsReady())
    {
        std::fprintf(stderr,
                     "BwNetFlood: the flood's sockets can't be had (127.0.0.2 and up must be this machine's)\n");
        return 2;
    }
    const double Start = FPlatformTime::Seconds();
    double NextLine = Start + 1.0;
    int32 MostHeld = 0;
    while (FPlatformTime::Seconds() - Start < Seconds)
    {
        Flood.Pump();
        MostHeld = std::max(MostHeld, Flood.NumConnected());
        if (FPlatformTime::Seconds() >= NextLine)
        {
            NextLine += 1.0;
            std::printf("BwNetFlood: %.0f s, %d links held, %d opened\n", FPlatformTime::Seconds() - Start,
                        Flood.NumConnected(), Flood.NumOpened());
            std::fflush(stdout);
        }
        FPlatformProcess::Sleep(0.001f);
    }
    std::printf("BwNetFlood: done: at most %d links held at once, %d opened in %.0f s\n", MostHeld, Flood.NumOpened(),
                Seconds);
    return 0;
}

// Names no process has made before: the frame's number, the name's, then filler to the length.
TArray<FName> MakeNewNames(const int64 Frame, const int32 Count, const int32 Bytes)
{
    TArray<FName> Names;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        FString Text = FString::Printf("Flood_%lld_%d_", static_cast<long long>(Frame), Index);
        while (Text.Len() < Bytes)
        {
            Text += "x";
        }
        Names.push_back(FName(Text));
    }
    return Names;
}

int32 FloodNames(const FString& Host, const int32 Port, const double Seconds, const int32 NamesPerFrame,
                 const int32 NameBytes)
{
    FEngineLoop EngineLoop;
    EngineLoop.Init(true);
    FString Error;
    if (!EngineLoop.OpenStartMap(FString::Printf("%s:%d?Name=Flood", *Host, Port), Error))
    {
        std::fprintf(stderr, "BwNetFlood: can't join %s:%d: %s\n", *Host, Port, *Error);
        EngineLoop.Exit();
        return 2;
    }
    const double Start = FPlatformTime::Seconds();
    double NextLine = Start + 1.0;
    int64 Frames = 0;
    int64 Sent = 0;
    while (FPlatformTime::Seconds() - Start < Seconds && !IsEngineExitRequested())
    {
        EngineLoop.Tick();
        FPlatformProcess::Sleep(static_cast<float>(FEngineLoop::MinRealTimeFrameSeconds));
        const ULocalPlayer* const Player = GEngine ? GEngine->GetFirstGamePlayer() : nullptr;
        ABwPlayerController* const Controller =
            Player ? Cast<ABwPlayerController>(Player->GetPlayerController()) : nullptr;
        if (Controller && Controller->GetNetMode() == NM_Client)
        {
            Controller->ServerSetBenchedTowers(MakeNewNames(Frames, NamesPerFrame, NameBytes));
            Sent += NamesPerFrame;
        }
        ++Frames;
        if (FPlatformTime::Seconds() >= NextLine)
        {
            NextLine += 1.0;
            std::printf("BwNetFlood: %.0f s, %lld new names sent\n", FPlatformTime::Seconds() - Start,
                        static_cast<long long>(Sent));
            std::fflush(stdout);
        }
    }
    std::printf("BwNetFlood: done: %lld new names of %d bytes sent in %.0f s\n", static_cast<long long>(Sent),
                NameBytes, Seconds);
    FCoreDelegates::OnPreExit.Broadcast();
    EngineLoop.Exit();
    return 0;
}
} // namespace BwNetFloodPrivate

int main(int ArgC, char** ArgV)
{
    using namespace BwNetFloodPrivate;
    if (ArgC < 7)
    {
        return Usage();
    }
    const FString Mode = ArgV[1];
    const FString Host = ArgV[2];
    const int32 Port = std::atoi(ArgV[3]);
    const double Seconds = std::atof(ArgV[4]);
    const int32 First = std::atoi(ArgV[5]);
    const int32 Second = std::atoi(ArgV[6]);
    if (Port <= 0 || Port > 65535 || Seconds <= 0.0 || First <= 0 || Second <= 0)
    {
        return Usage();
    }
    if (Mode == "links")
    {
        return FloodLinks(Host, Port, Seconds, First, Second);
    }
    if (Mode != "names")
    {
        return Usage();
    }
    // The engine's switches are what follows the six words (the last of them stands where the program name would).
    FCommandLine::Set(FCommandLine::BuildFromArgV(ArgC - 6, ArgV + 6));
    BwLog::StartFileLog();
    FApp::SetUnattended(true);
    FConfigCacheIni::InitializeConfigSystem();
    FModuleManager::Get().StartupModules();
    const int32 Result = FloodNames(Host, Port, Seconds, First, Second);
    FModuleManager::Get().ShutdownModules();
    FConfigCacheIni::ExitConfigSystem();
    BwLog::StopFileLog();
    return Result;
}
