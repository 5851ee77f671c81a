#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Diagnostics/BwReportServers.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include "BwReportSubsystem.generated.h"

// The player's reports: a folder in Saved/Reports with the note, the machine, the tails of the logs and the
// pending screenshot (WriteReport), then sent to the report servers file by file (SendReport). The folder stays on
// disk whatever happens; "report-sent.txt" marks one that went out. One send at a time.
UCLASS()
class UBwReportSubsystem : public UGameInstanceSubsystem
{
    GENERATED_BODY()
public:
    using FOnDone = FBwUploadDone;

    // The game instance's subsystem, from any object of a world (or the game instance); null when none.
    static UBwReportSubsystem* Get(const UObject* WorldContextObject);
    // The first report server, where a report would go; empty when there is none.
    FString GetServer() const;

    // Writes a new report folder with the note (its first 4,000 characters); its full path, or empty when it
    // couldn't be made.
    FString WriteReport(const FString& Note);
    // Sends the folder's files; OnDone is called exactly once, perhaps before this returns, with the sentence
    // for the player.
    void SendReport(const FString& InFolder, FOnDone InOnDone);

    bool bSending = false;
    FString Folder;
    TArray<FString> Files;
    TArray<FString> Servers;
    int32 ServerIndex = 0;
    int32 FileIndex = 0;
    // Files the current server took of the item being sent.
    int32 TakenFiles = 0;
    FString LastError;
    FOnDone OnDone;

    static constexpr int32 MaxNoteChars = 4000;

private:
    void RunSteps();
    void SendNext();
    void OnFileUploaded(bool bTaken, const FString& Failure);
    void Finish(bool bSuccess, const FString& Text);
    FBwUploadSteps Steps;
};

// Asks for a picture of the game without the interface, for the next report: "pending-screenshot.png" in
// Saved/Reports (an older one deleted first). The player's HUD is hidden for that frame and shown again once the
// picture is taken.
void BwTakeReportScreenshot(const UBwReportSubsystem* Reports);
