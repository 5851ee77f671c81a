#pragma once

#include "UObject/Object.h"

#include "Commandlet.generated.h"

// A tool run from the game's command line instead of the game: "Brambleward -run=BwExportThemeSlots -Rules=...".
// The launcher starts the modules and the engine (no world, no game instance), makes the commandlet, calls Main
// with the rest of the command line, and ends the process with Main's result as its exit code.
UCLASS(Abstract, Transient)
class UCommandlet : public UObject
{
    GENERATED_BODY()
public:
    // The command line without the -run= switch, for FParse; returns the exit code (0 for success).
    virtual int32 Main(const FString& Params);

    // What the commandlet declares itself to be, as the engine's commandlets do.
    UPROPERTY() bool IsServer = true;
    UPROPERTY() bool IsClient = true;
    UPROPERTY() bool IsEditor = true;
    UPROPERTY() bool LogToConsole = true;
    UPROPERTY() bool ShowErrorCount = true;
};

// Whether this process runs a commandlet, and whether that one may render (-AllowCommandletRendering).
bool IsRunningCommandlet();
bool IsAllowCommandletRendering();
// The launcher's, at start-up.
void SetRunningCommandlet(bool bInRunningCommandlet, bool bInAllowRendering);

// The commandlet class that -run=Name names: a class derived from UCommandlet called Name or NameCommandlet
// (with or without its prefix, or as a path; case ignored). Null when there is none.
UClass* FindCommandletClass(const FString& Name);
// Makes the named commandlet and runs its Main. False, with a message that says what is wrong, when the name
// names no commandlet; otherwise OutExitCode is Main's result.
bool RunCommandlet(const FString& Name, const FString& Params, int32& OutExitCode, FString& OutError);
