/*
 * Starts a match from the choices stored in the controller. Pressing host passes through the
 * mutator warning if mutators are chosen, while watching the AI goes straight to HostGame.
 * HostGame may stop once to say the game would be on the home network only; otherwise it logs the
 * set-up, leaves a duel's ghost with its subsystem and opens the address. BuildHostAddress is
 * where choices become options, so a choice not added there doesn't reach the match through the
 * address.
 */
#include "Application/SlateApplication.h"
#include "BwLog.h"
#include "Engine/GameViewportClient.h"
#include "Hud/BwInterfacePalette.h"
#include "Match/BwSmallMatchFunctions.h"
#include "Menu/BwMenuPlayerController.h"
#include "Menu/SBwMainMenu.h"
#include "Menu/SBwMutatorWarning.h"
#include "Online/BwEpicOnlineSubsystem.h"
#include "Online/BwOnlineLog.h"
#include "Players/BwMutatorList.h"
#include "Profile/BwDuelSubsystem.h"
#include "Rules/BwMapList.h"
#include "Json/JsonObject.h"

#define LOCTEXT_NAMESPACE "BwMainMenu"

namespace BwMenuHostPrivate
{
// The gold mode as the match's options and logs name it.
const char* GoldModeName(const uint8 Mode)
{
    switch (static_cast<EBwGoldMode>(Mode))
    {
    case EBwGoldMode::SharedIncome:
        return "SharedIncome";
    case EBwGoldMode::Split:
        return "Split";
    // A number outside the known modes, perhaps from an old setting, also gets a name here.
    default:
        return "Shared";
    }
}
} // namespace BwMenuHostPrivate

void ABwMenuPlayerController::OnHostGameClicked()
{
    // The warning is already up and waiting for its answer; another press must not stack a second
    // one.
    if (MutatorWarning)
    {
        return;
    }
    if (!ChosenMutators.empty())
    {
        ShowMutatorWarning();
        return;
    }
    HostGame(false);
}

void ABwMenuPlayerController::OnWatchAIClicked()
{
    // Watching skips the mutator question, though the chosen mutators still go into the address.
    HostGame(true);
}

void ABwMenuPlayerController::ShowMutatorWarning()
{
    UGameViewportClient* const Viewport = GetViewportClient();
    // With no viewport the question can't be asked, so hosting goes ahead as if the player had
    // agreed.
    if (!Viewport)
    {
        HostGame(false);
        return;
    }
    UE_LOG(LogBwCore, Log, "Asking before hosting with mutators: %s.", *BwMutatorNamesText(ChosenMutators));
    TWeakObjectPtr<ABwMenuPlayerController> WeakThis(this);
    MutatorWarning = SNew(SBwMutatorWarning)
                         .AccentColor(BwPaletteForTheme(this).UIAccentColor)
                         .Mutators(ChosenMutators)
                         .OnStart(FSimpleDelegate::CreateLambda(
                             [WeakThis]
                             {
                                 if (ABwMenuPlayerController* const Self = WeakThis.Get())
                                 {
                                     // Closed first, because HostGame may return to the menu with
                                     // a notice, and a warning still set would make
                                     // OnHostGameClicked ignore the next press.
                                     Self->CloseMutatorWarning();
                                     Self->HostGame(false);
                                 }
                             }))
                         .OnBack(FSimpleDelegate::CreateUObject(this, &ABwMenuPlayerController::CloseMutatorWarning));
    Viewport->AddViewportWidgetContent(MutatorWarning, 40);
    if (FSlateApplication::IsInitialized())
    {
        // Keys should reach the warning and not the menu behind it; CloseMutatorWarning passes the
        // focus back.
        FSlateApplication::Get().SetKeyboardFocus(MutatorWarning, EFocusCause::SetDirectly);
    }
}

void ABwMenuPlayerController::CloseMutatorWarning()
{
    if (!MutatorWarning)
    {
        return;
    }
    if (UGameViewportClient* const Viewport = GetViewportClient())
    {
        Viewport->RemoveViewportWidgetContent(MutatorWarning);
    }
    MutatorWarning.reset();
    BwRefocusOpenPanel(MainMenu);
}

TSoftObjectPtr<UWorld> ABwMenuPlayerController::GetLevelForMap(const FName Key) const
{
    const FBwMapInfo* const Map = BwFindMap(Key);
    // The Valley's level comes from the HostMap setting; the other maps bring their own path.
    if (Map->Key == BwMapKey(EBwMapType::Valley))
    {
        return HostMap;
    }
    int32 Slash = INDEX_NONE;
    Map->Level.FindLastChar('/', Slash);
    // A soft path names the package and the object inside it. For "/Game/Maps/Ridge" the last
    // slash is at 10, so Mid(11) is "Ridge" and the path is "/Game/Maps/Ridge.Ridge". With no
    // slash, Slash stays -1 and Mid(0) takes the whole name.
    return TSoftObjectPtr<UWorld>(FSoftObjectPath(Map->Level + "." + Map->Level.Mid(Slash + 1)));
}

bool ABwMenuPlayerController::IsHostingOverInternet() const
{
    const UBwEpicOnlineSubsystem* const Online = UBwEpicOnlineSubsystem::Get(this);
    // Wanting the internet isn't enough: until sign-in has finished, the game counts as a home
    // network one.
    return bInternet && Online && Online->Status == EBwOnlineStatus::SignedIn;
}

FString ABwMenuPlayerController::BuildHostAddress(const bool bWatch, const bool bInternetGame) const
{
    const TSoftObjectPtr<UWorld> Level = GetLevelForMap(MapKey);
    FString Options = "listen";
    // Every item brings its own "?", so the options grow like "listen?bIsLanMatch?Pure".
    const auto Add = [&Options](const FString& Item) { Options += "?" + Item; };
    if (!bInternetGame)
    {
        Add("bIsLanMatch");
    }
    if (bWatch)
    {
        Add("Watch");
    }
    if (bPure)
    {
        Add("Pure");
    }
    if (!ChosenAI.empty())
    {
        Add("AI=" + BwJoinNames(ChosenAI));
    }
    if (!ChosenMutators.empty())
    {
        Add("Mutators=" + BwJoinNames(ChosenMutators));
    }
    // Watching wins over the sandbox if both are set.
    if (bSandbox && !bWatch)
    {
        Add("Sandbox");
    }
    // Sandbox and watched games are endless whatever bEndless says. A quick game adds no mode at
    // all.
    if (bEndless || bSandbox || bWatch)
    {
        Add("Mode=Endless");
    }
    // Only modes 1 and 2 are written; with another value the option is left out.
    if (GoldMode == 1 || GoldMode == 2)
    {
        Add(FString("Gold=") + BwMenuHostPrivate::GoldModeName(GoldMode));
    }
    // Medium is the one difficulty that isn't written. Other presets go by name alone, and only
    // Custom carries its values, plus a skill level if it is above 0.
    if (!DifficultyName.Equals("Medium", ESearchCase::IgnoreCase))
    {
        Add("Difficulty=" + DifficultyName);
        if (DifficultyName.Equals("Custom", ESearchCase::IgnoreCase))
        {
            Add("DifficultyValues=" + BwFormatDifficultyValues(DifficultyValues));
            if (SkillLevel > 0)
            {
                Add("SkillLevel=" + FString::FromInt(SkillLevel));
            }
        }
    }
    // HostGame tests the same condition before it hands over the ghost. The two must stay alike,
    // or a ghost could be left waiting for a match that was never told of the duel.
    if (RunSeed > 0 && !bWatch && !bSandbox)
    {
        Add("Seed=" + FString::FromInt(RunSeed));
        if (RunGhost.Wave >= 1 && UBwDuelSubsystem::Get(this))
        {
            Add("Duel");
        }
    }
    // Drops the object name again, giving an address like "/Game/Maps/Ridge?listen?Pure".
    return Level.ToSoftObjectPath().GetLongPackageName() + "?" + Options;
}

void ABwMenuPlayerController::HostGame(const bool bWatch)
{
    // Checked for every map, although only the Valley's level is read from it.
    if (HostMap.IsNull())
    {
        UE_LOG(LogBwCore, Error, "No HostMap set for BwMenuPlayerController.");
        ShowStatus(
            LOCTEXT("NoHostMap", "No map to host on: set HostMap for BwMenuPlayerController in DefaultGame.ini."),
            true);
        return;
    }
    const bool bOverInternet = IsHostingOverInternet();
    const UBwEpicOnlineSubsystem* const Online = UBwEpicOnlineSubsystem::Get(this);
    // Friends elsewhere couldn't join: with the title screen up the player is told so first, and hosts on the
    // home network by pressing again.
    if (bInternet && !bOverInternet && MainMenu && !bHomeNetworkNoticeShown)
    {
        // Remembered so that the second press gets past this check. SetInternet and
        // RefreshNetworkLine clear it, and the player is then told again.
        bHomeNetworkNoticeShown = true;
        const bool bSigningIn = Online && Online->Status == EBwOnlineStatus::SigningIn;
        ShowStatus(bSigningIn ? LOCTEXT("HostWhileSigningIn",
                                        "Still signing in to Epic Online Services, so this game would be on your "
                                        "home network only. Press again to host it there anyway.")
                              : LOCTEXT("HostNotSignedIn",
                                        "This PC isn't signed in to Epic Online Services, so this game would be on "
                                        "your home network only. Press again to host it there anyway."),
                   true);
        UE_LOG(LogBwCore, Log, "Internet hosting was chosen but this PC isn't signed in: asking first.");
        return;
    }
    const TSoftObjectPtr<UWorld> Level = GetLevelForMap(MapKey);
    const FString AIText = BwJoinNames(ChosenAI);
    // Watching is tested first because it overrides the sandbox, as it does in the address.
    const char* const ModeText = bWatch ? " (endless)" : bSandbox ? " (sandbox)" : bEndless ? " (endless)" : "";
    UE_LOG(LogBwCore, Log, "%s %s%s, %s gold, %s difficulty%s%s.", bWatch ? "Watching the AI play" : "Hosting",
           *Level.ToString(), ModeText, BwMenuHostPrivate::GoldModeName(GoldMode), *DifficultyName,
           bPure ? ", pure" : "", AIText.IsEmpty() ? "" : *FString::Printf(", with AI teammates (%s)", *AIText));

    // Online is read only when bOverInternet is true, and that already required the subsystem to
    // exist.
    UE_LOG(LogBwCore, Log, "The game is %s.",
           bOverInternet ? *FString::Printf("over the internet (join code %s)", *Online->EpicId)
                         : "on the home network");
    if (bInternet && !bOverInternet)
    {
        UE_LOG(LogBwCore, Warning,
               "Internet hosting was chosen but this PC isn't signed in: hosting on the home network.");
    }
    const TSharedPtr<FJsonObject> Details = MakeShared<FJsonObject>();
    Details->SetStringField("how", bWatch ? "watch" : "new");
    BwAppendOnlineLog("host", bOverInternet ? "internet" : "homeNetwork", Details);

    if (!ChosenMutators.empty())
    {
        UE_LOG(LogBwCore, Log, "With mutators: %s.", *BwMutatorNamesText(ChosenMutators));
    }
    if (RunSeed > 0 && !bWatch && !bSandbox)
    {
        UE_LOG(LogBwCore, Log, "The run code %s: seed %d.", *RunCode, RunSeed);
        if (UBwDuelSubsystem* const Duels = RunGhost.Wave >= 1 ? UBwDuelSubsystem::Get(this) : nullptr)
        {
            // The address says only "Duel", so the ghost itself has to be left with the subsystem
            // before the level opens.
            Duels->PendingGhost = RunGhost;
        }
    }
    const FString Address = BuildHostAddress(bWatch, bOverInternet);
    FString Options;
    FString Package = Address;
    // Splits at the first "?" only: "/Game/Maps/Ridge?listen?Watch" gives the package
    // "/Game/Maps/Ridge" and the options "listen?Watch".
    Address.Split("?", &Package, &Options);
    OpenLevelAddress(Package, Options);
}

#undef LOCTEXT_NAMESPACE
