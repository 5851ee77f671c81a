/*
 * Takes the theme the host announces and turns it into a list of themes to try, with the host's in
 * front when the player has it or can get it. Add-on themes branch off early; a folder theme has
 * its installed copies hashed on the thread pool and is downloaded when none matches. Both kinds
 * share one offer step, which fetches the manifest, asks the player unless a setting or switch
 * answers, and then starts the files. Later steps run from callbacks that compare their generation
 * with LoadGeneration and give up when a newer load has begun. The subsystem's members own the
 * download jobs, while the callbacks hold them weakly.
 */
#include "Async/Async.h"
#include "BwLog.h"
#include "Files/FileManager.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Theme/BwThemeDownloadSetting.h"
#include "Theme/BwThemePromptHooks.h"
#include "Theme/BwThemeReplicationComponent.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/Folder/BwFolderThemePlaces.h"
#include "Theme/Share/BwThemeDownload.h"
#include "Theme/Share/BwThemeManifest.h"
#include "Theme/Share/BwThemeSignature.h"
#include "UObject/WeakObjectPtr.h"

namespace BwThemeSubsystemHostThemePrivate
{
// The prompt hook hands its answer back as a plain uint8, so these numbers are shared with
// whatever draws the prompt and must stay in step with it.
enum class EBwPromptAnswer : uint8
{
    Download = 0,
    Always = 1,
    UseMine = 2,
};

// -BwThemePrompt=Download or =Always answers the prompt in an automated run; any other word declines.
EBwPromptAnswer SwitchAnswer(const FString& Word)
{
    if (Word.Equals("Download", ESearchCase::IgnoreCase))
    {
        return EBwPromptAnswer::Download;
    }
    return Word.Equals("Always", ESearchCase::IgnoreCase) ? EBwPromptAnswer::Always : EBwPromptAnswer::UseMine;
}

// The player's installed copies of a folder theme: theirs (or the game's own), then a downloaded one.
TArray<std::pair<FString, FSoftObjectPath>> FindCopies(const FString& Name)
{
    // At most two entries, and the order counts: the player's own copy comes before the downloaded
    // one both when looking for a match and when trying themes.
    TArray<std::pair<FString, FSoftObjectPath>> Copies;
    const FString Own = BwFindInstalledFolderTheme(Name);
    if (IFileManager::Get().DirectoryExists(*Own))
    {
        Copies.push_back({Own, BwFolderThemeAssetPath(Name, false)});
    }
    const FString Downloaded = BwDownloadedThemesFolder() + "/" + Name;
    if (IFileManager::Get().DirectoryExists(*Downloaded))
    {
        Copies.push_back({Downloaded, BwFolderThemeAssetPath(Name, true)});
    }
    return Copies;
}

// The one name the host's theme goes by here (a folder theme's folder, an add-on's plug-in), which becomes folders
// that are written and later deleted: false unless it is one usable name.
bool UsableHostThemeName(const FSoftObjectPath& Theme, FString& OutName)
{
    bool bDownloaded = false;
    // A path with the folder theme prefix is judged as a folder theme alone; if it doesn't parse
    // it is refused, not taken for an add-on.
    if (Theme.ToString().StartsWith(BwFolderThemePathPrefix, ESearchCase::CaseSensitive))
    {
        return BwParseFolderThemePath(Theme, OutName, bDownloaded);
    }
    OutName = BwGetThemeMountPoint(Theme);
    return BwIsUsableFolderThemeName(OutName);
}

// Reads the whole folder to rebuild its manifest, so call it off the game thread. A folder that
// yields no manifest simply doesn't match, and the reason is dropped.
bool Matches(const FString& Folder, const FString& Name, const FString& Fingerprint)
{
    FBwThemeManifest Manifest;
    FString Reason;
    return BwMakeFolderThemeManifest(Folder, Name, Manifest, Reason) &&
           Manifest.ComputeFingerprint().Equals(Fingerprint, ESearchCase::IgnoreCase);
}
} // namespace BwThemeSubsystemHostThemePrivate

// One set for the whole process, made on first use. The reference is writable so callbacks can be
// put in; a hook may be unset, so test it before calling.
FBwThemePromptHooks& BwThemePromptHooks()
{
    static FBwThemePromptHooks Hooks;
    return Hooks;
}

// The overlay's ticker keeps the overlay down while DownloadPrompt is set, so clearing it also
// lets the overlay return.
void UBwThemeSubsystem::CloseDownloadPrompt()
{
    DownloadPrompt.reset();
}

void UBwThemeSubsystem::CloseThemePrompts()
{
    CloseDownloadPrompt();
    // Loops over pointers to the members so that the reset empties the members themselves. Cancel
    // comes first because someone else may still hold the job, and dropping this reference alone
    // wouldn't stop it.
    for (TSharedPtr<FBwThemeDownload>* const Job : {&HostThemeDownload, &BackgroundThemeDownload})
    {
        if (*Job)
        {
            (*Job)->Cancel();
            Job->reset();
        }
    }
}

void UBwThemeSubsystem::StartFileDownload(const TSharedPtr<FBwThemeDownload>& Job, const FText& DisplayName,
                                          TFunction<void(bool bSuccess, const FString& InstalledFolder)> Done)
{
    // A version for the next start downloads while the player plays on.
    if (!Job->bInstallAtNextStart)
    {
        // The prompt step ended the loading state, so it is begun again here for the overlay to
        // show the download.
        BeginLoadingOverlay(DisplayName);
    }
    Job->StartFiles(std::move(Done));
}

void UBwThemeSubsystem::ApplyHostTheme(const FBwHostThemeInfo& Info, const FString& HostAddress)
{
    using namespace BwThemeSubsystemHostThemePrivate;
    UE_LOG(LogBwCore, Log, "Host's theme is %s.", *Info.Theme.ToString());
    // Runs even for a null theme: prompts and downloads for the host's previous theme end, though
    // the current theme stays.
    CloseThemePrompts();
    if (Info.Theme.IsNull())
    {
        return;
    }
    FString Name;
    // A refused host theme leaves the player in their own, which their selections change as ever.
    bHostChoice = UsableHostThemeName(Info.Theme, Name);
    // Every later step compares this number with LoadGeneration, so it is taken before any work
    // leaves this call.
    const uint32 Generation = static_cast<uint32>(BeginThemeLoad());
    TArray<FSoftObjectPath> Choices = GatherThemeChoices();
    if (!bHostChoice)
    {
        UE_LOG(LogBwCore, Warning,
               "The host's theme %s has no usable name (1 to 64 letters, digits, \"_\" and \"-\", not \"%s\"); "
               "using your own theme.",
               *Info.Theme.ToString(), BwDownloadedThemesName);
        TryThemeChoice(std::move(Choices), 0, Generation, false);
        return;
    }
    bool bDownloaded = false;
    // A path with the folder theme prefix that doesn't parse was refused above, so one that fails
    // here belongs to an add-on.
    if (!BwParseFolderThemePath(Info.Theme, Name, bDownloaded))
    {
        ApplyHostAddOnTheme(Info, HostAddress, std::move(Choices), Generation);
        return;
    }
    const TArray<std::pair<FString, FSoftObjectPath>> Copies = FindCopies(Name);
    if (Info.Fingerprint.IsEmpty())
    {
        UE_LOG(LogBwCore, Warning, "The host isn't sharing its folder theme %s; using %s.", *Name,
               Copies.empty() ? "your own theme" : "your copy of it");
        // Without a fingerprint the copies are tried unchecked. Each goes in at the front, hence
        // the backward walk: copies own, downloaded and choice A give downloaded, A and then own,
        // downloaded, A.
        for (auto Copy = Copies.rbegin(); Copy != Copies.rend(); ++Copy)
        {
            Choices.insert(Choices.begin(), Copy->second);
        }
        TryThemeChoice(Choices, 0, Generation, false);
        return;
    }
    BeginLoadingOverlay(FText::FromString(Info.DisplayName.IsEmpty() ? Name : Info.DisplayName));
    // Reading back each copy hashes every file of it: on the thread pool, so a large theme never stalls the game.
    const TWeakObjectPtr<UBwThemeSubsystem> WeakThis(this);
    Async(EAsyncExecution::ThreadPool,
          [WeakThis, Info, HostAddress, Name, Copies, Choices = std::move(Choices), Generation]() mutable
          {
              // Stays null when no copy matches, which is how the next step knows to download.
              FSoftObjectPath Matching;
              for (const auto& Copy : Copies)
              {
                  if (Matches(Copy.first, Name, Info.Fingerprint))
                  {
                      Matching = Copy.second;
                      // The first match is enough, which spares hashing the other copy.
                      break;
                  }
              }
              AsyncTask(ENamedThreads::GameThread,
                        [WeakThis, Info = std::move(Info), HostAddress = std::move(HostAddress), Name = std::move(Name),
                         Choices = std::move(Choices), Generation, Matching = std::move(Matching)]() mutable
                        {
                            UBwThemeSubsystem* const Themes = WeakThis.Get();
                            if (Themes && Generation == static_cast<uint32>(Themes->LoadGeneration))
                            {
                                Themes->ApplyHostThemeAfterCopies(Info, HostAddress, Name, std::move(Choices),
                                                                  Generation, Matching);
                            }
                        });
          });
}

void UBwThemeSubsystem::ApplyHostThemeAfterCopies(const FBwHostThemeInfo& Info, const FString& HostAddress,
                                                  const FString& Name, TArray<FSoftObjectPath> Choices,
                                                  const uint32 Generation, const FSoftObjectPath& MatchingCopy)
{
    using namespace BwThemeSubsystemHostThemePrivate;
    if (!MatchingCopy.IsNull())
    {
        UE_LOG(LogBwCore, Log, "Your copy of the host's theme %s matches it.", *Name);
        Choices.insert(Choices.begin(), MatchingCopy);
        TryThemeChoice(Choices, 0, Generation, false);
        return;
    }
    // The fingerprint is known to be set by now, so only the port and address decide whether a
    // download is possible.
    if (Info.SharePort <= 0 || HostAddress.IsEmpty())
    {
        UE_LOG(LogBwCore, Warning, "You don't have the host's theme %s and the host isn't sharing it.", *Name);
        TryThemeChoice(Choices, 0, Generation, false);
        return;
    }
    // Installs into the downloaded themes folder, so a different theme of the same name among the
    // player's own stays as it is.
    const TSharedPtr<FBwThemeDownload> Job = MakeShared<FBwThemeDownload>(
        HostAddress, Info.SharePort, true, Name, FString(), Info.Fingerprint, BwDownloadedThemesFolder());
    HostThemeDownload = Job;
    const TWeakObjectPtr<UBwThemeSubsystem> WeakThis(this);
    const FText DisplayName = FText::FromString(Info.DisplayName.IsEmpty() ? Name : Info.DisplayName);
    // Every way out of the download ends here: the downloaded theme first when it came, then the player's own.
    const auto Done = [WeakThis, Generation, Choices, Name](const bool bOk, const FString& /*Folder*/)
    {
        UBwThemeSubsystem* const Themes = WeakThis.Get();
        if (!Themes || Generation != static_cast<uint32>(Themes->LoadGeneration))
        {
            return;
        }
        Themes->HostThemeDownload.reset();
        // Copied because the captured list can't be changed inside this lambda.
        TArray<FSoftObjectPath> Candidates = Choices;
        if (bOk)
        {
            // The path of the downloaded copy, not of a same-named theme of the player's own,
            // which didn't match.
            Candidates.insert(Candidates.begin(), BwFolderThemeAssetPath(Name, true));
        }
        Themes->TryThemeChoice(Candidates, 0, Generation, bOk);
    };
    OfferThemeDownload(Job, DisplayName, false, Generation, Done);
}

// The caller must store the job in a member first. Only weak references are kept here, so a job
// nobody holds ends the offer without Done being called; the same goes for a load that has been
// overtaken.
void UBwThemeSubsystem::OfferThemeDownload(const TSharedPtr<FBwThemeDownload>& Job, const FText& DisplayName,
                                           const bool bUpdate, const uint32 Generation,
                                           TFunction<void(bool bSuccess, const FString& InstalledFolder)> Done)
{
    using namespace BwThemeSubsystemHostThemePrivate;
    const TWeakObjectPtr<UBwThemeSubsystem> WeakThis(this);
    const std::weak_ptr<FBwThemeDownload> WeakJob = Job;
    const auto Answer = [WeakThis, WeakJob, Generation, Done, DisplayName](const uint8 Choice)
    {
        UBwThemeSubsystem* const Themes = WeakThis.Get();
        if (Themes)
        {
            Themes->CloseDownloadPrompt();
        }
        // Saved before the checks below, so the player's "always" counts even if this particular
        // download is no longer wanted.
        if (Choice == static_cast<uint8>(EBwPromptAnswer::Always))
        {
            BwSetAlwaysDownloadHostThemes(true);
        }
        const std::shared_ptr<FBwThemeDownload> Job = WeakJob.lock();
        if (!Themes || !Job || Generation != static_cast<uint32>(Themes->LoadGeneration))
        {
            return;
        }
        if (Choice == static_cast<uint8>(EBwPromptAnswer::UseMine))
        {
            UE_LOG(LogBwCore, Log, "Not downloading the host's theme: you chose your own.");
            Done(false, FString());
            return;
        }
        // Reached for Download and for Always alike; they differ only in the setting saved above.
        Themes->StartFileDownload(Job, DisplayName, Done);
    };
    // The manifest comes before any question, since it supplies the size and signed state that the
    // prompt shows.
    Job->RequestManifest(
        [WeakThis, WeakJob, Generation, Done, Answer, DisplayName, bUpdate](const bool bAccepted)
        {
            UBwThemeSubsystem* const Themes = WeakThis.Get();
            const std::shared_ptr<FBwThemeDownload> Job = WeakJob.lock();
            if (!Themes || !Job || Generation != static_cast<uint32>(Themes->LoadGeneration))
            {
                return;
            }
            if (!bAccepted)
            {
                // A manifest that isn't accepted ends like a refusal: Done falls back without the
                // player being asked.
                Done(false, FString());
                return;
            }
            // "Always" holds for signed themes only: an unsigned theme could come from anyone, so the player says
            // yes each time.
            if (Job->IsSigned() && BwGetAlwaysDownloadHostThemes())
            {
                Themes->StartFileDownload(Job, DisplayName, Done);
                return;
            }
            // The overlay and the prompt never show together. The host's theme waits on the player now; a version
            // for the next start waits on nothing, so the load in hand (the player's copy) runs on behind the prompt.
            if (Job->bInstallAtNextStart)
            {
                // Takes down only the picture. The loading state stays, so the ticker can bring
                // the overlay back after the answer if the player's copy is still loading.
                Themes->LoadingOverlay.reset();
            }
            else
            {
                // Ends the loading state too; StartFileDownload begins it again if the player says
                // yes.
                Themes->EndLoading();
            }
            UE_LOG(LogBwCore, Log, "Asking whether to download the host's theme %s (%lld bytes, %s).",
                   *DisplayName.ToString(), static_cast<long long>(Job->GetTotalBytes()),
                   Job->IsSigned() ? "signed" : "unsigned");
            FString Switch;
            if (FParse::Value(*FCommandLine::Get(), "BwThemePrompt=", Switch))
            {
                UE_LOG(LogBwCore, Log, "-BwThemePrompt answers: %s.", *Switch);
                // Goes through the same Answer as a real prompt, so an automated run of =Always
                // saves the setting as well.
                Answer(static_cast<uint8>(SwitchAnswer(Switch)));
                return;
            }
            const FBwThemePromptHooks& Hooks = BwThemePromptHooks();
            // Three states: signed, unsigned, or unset when there is no release key, so the prompt
            // can tell "not signed" from "can't say".
            const TOptional<bool> Signed = BwHasReleaseKey() ? TOptional<bool>(Job->IsSigned()) : TOptional<bool>();
            Themes->DownloadPrompt =
                Hooks.ShowDownloadPrompt
                    ? Hooks.ShowDownloadPrompt(DisplayName, Job->GetTotalBytes(), bUpdate, Signed, Answer)
                    : nullptr;
            // True both when no hook is set and when the hook gave back nothing.
            if (!Themes->DownloadPrompt)
            {
                // Nobody to ask: the player's own theme.
                Answer(static_cast<uint8>(EBwPromptAnswer::UseMine));
            }
        });
}
