/*
 * Reads the settings and the secret, loads the store, then either adds one sanction and ends or
 * serves HTTP from the loop in main. Both ways load the store first, so a store that fails to load
 * stops either. The exit code is 2 for bad settings, 1 for a failure after that, and 0 for a
 * sanction added or a normal stop.
 */
#include "Containers/Ticker.h"
#include "Files/FileHelper.h"
#include "Files/FileIo.h"
#include "HAL/PlatformTime.h"
#include "HttpServer.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "OnlineLog.h"
#include "OnlineService.h"

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

// The online-services stand-in as a program of its own:
//   BwOnlineService -store=PATH -product=ID -secretfile=PATH [-port=7790]
// serves until it is stopped (SIGINT or SIGTERM); the operator's
//   BwOnlineService -store=PATH -product=ID -secretfile=PATH -sanction=USERID [-action=RESTRICT_LEADERBOARD]
// bars a player and ends; a running service reads the changed store on its next request.
namespace
{
std::atomic<bool> GStop{false};

void OnStopSignal(int)
{
    // Little else is allowed in a signal handler, so logging and closing the listeners wait until
    // the loop in main sees the flag.
    GStop = true;
}

// The client secret, from a file only its owner may read: a secret on the command line shows in every process list.
bool ReadSecret(const FString& Path, FString& OutSecret)
{
    struct stat Info
    {
    };
    if (Path.IsEmpty() || ::stat(*Path, &Info) != 0)
    {
        std::fprintf(stderr, "BwOnlineService: -secretfile= names no file.\n");
        return false;
    }
    if (BwFileIo::IsOpenToOthers(Path))
    {
        std::fprintf(stderr, "BwOnlineService: %s can be read by others; make it owner-only (chmod 600).\n", *Path);
        return false;
    }
    if (!FFileHelper::LoadFileToString(OutSecret, *Path, FILEREAD_None, 4096))
    {
        std::fprintf(stderr, "BwOnlineService: can't read %s.\n", *Path);
        return false;
    }
    // A newline at the end of the file would otherwise count as part of the secret. A blank file
    // returns false without a message, leaving only main's usage text.
    OutSecret = OutSecret.TrimStartAndEnd();
    return !OutSecret.IsEmpty();
}
} // namespace

int main(int ArgC, char** ArgV)
{
    FCommandLine::Set(FCommandLine::BuildFromArgV(ArgC, ArgV));
    const FString CommandLine = FCommandLine::Get();
    FString StorePath;
    FString ProductId;
    FString SecretFile;
    FString Secret;
    int32 Port = 7790;
    FParse::Value(*CommandLine, "store=", StorePath);
    FParse::Value(*CommandLine, "product=", ProductId);
    FParse::Value(*CommandLine, "secretfile=", SecretFile);
    FParse::Value(*CommandLine, "port=", Port);
    // ReadSecret runs only once a store and a product are given. Ports 0 and 65536 are both
    // refused.
    if (StorePath.IsEmpty() || ProductId.IsEmpty() || !ReadSecret(SecretFile, Secret) || Port < 1 || Port > 65535)
    {
        std::fprintf(stderr, "Usage: BwOnlineService -store=PATH -product=ID -secretfile=PATH [-port=7790] "
                             "[-sanction=USERID [-action=RESTRICT_LEADERBOARD]]\n");
        return 2;
    }
    FOnlineService Service(ProductId, Secret, StorePath);
    FString Error;
    if (!Service.Load(Error))
    {
        std::fprintf(stderr, "BwOnlineService: %s.\n", *Error);
        return 1;
    }
    FString SanctionUser;
    // This branch ends before a router is asked for, so it needs no free port.
    if (FParse::Value(*CommandLine, "sanction=", SanctionUser))
    {
        FString Action = "RESTRICT_LEADERBOARD";
        FParse::Value(*CommandLine, "action=", Action);
        if (!Service.AddSanction(SanctionUser, Action, Error))
        {
            std::fprintf(stderr, "BwOnlineService: no sanction: %s.\n", *Error);
            return 1;
        }
        std::printf("BwOnlineService: %s is now under %s.\n", *SanctionUser.ToLower(), *Action);
        return 0;
    }
    const TSharedPtr<FHttpRouter> Router = FHttpServerModule::Get().GetHttpRouter(static_cast<uint32>(Port));
    if (!Router)
    {
        std::fprintf(stderr, "BwOnlineService: port %d is taken.\n", Port);
        return 1;
    }
    Service.Bind(*Router);
    // Until these lines run, either signal ends the process at once, without the orderly stop
    // below.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    UE_LOG(LogOnline, Display, "Online service: serving %s on port %d; the store is %s.", *ProductId, Port, *StorePath);
    double Last = FPlatformTime::Seconds();
    while (!GStop)
    {
        const double Time = FPlatformTime::Seconds();
        // The difference is taken in doubles before the cast: a float near 1,000,000 seconds moves
        // in steps of 0.0625, far coarser than a 2 ms pass.
        FTSTicker::GetCoreTicker().Tick(static_cast<float>(Time - Last));
        Last = Time;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    UE_LOG(LogOnline, Display, "Online service: stopped.");
    // Service is a local of main, so the listeners stop while it still exists.
    FHttpServerModule::Get().StopAllListeners();
    return 0;
}
