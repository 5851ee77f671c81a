/*
 * Applies the player's choices for hosting a game. A setter stores its value in the controller,
 * has it written to the menu's config section and, if the main menu exists, passes it on for
 * display. Saving goes through Remember, which can be muted, so a choice can take effect without
 * being kept. The stored fields are what BuildHostAddress later turns into match options, and
 * ApplyRunCode drives these same setters.
 */
#include "Config/ConfigCacheIni.h"
#include "Match/BwSmallMatchFunctions.h"
#include "Menu/BwMenuPlayerController.h"
#include "Menu/SBwMainMenu.h"
#include "Online/BwEpicOnlineSubsystem.h"
#include "Players/BwMutatorList.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMapList.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"

void ABwMenuPlayerController::Remember(const FString& Key, const FString& Value) const
{
    // While this flag is set a choice still takes effect in the controller and the menu, but the
    // value saved earlier stays in the config.
    if (bApplyingSwitches)
    {
        return;
    }
    GConfig->SetString(BwMenuConfigSection, Key, Value, GGameUserSettingsIni);
    // Written out at once, so the choice isn't lost if the game ends abruptly; false keeps the
    // file in the config cache.
    GConfig->Flush(false, GGameUserSettingsIni);
}

void ABwMenuPlayerController::RememberBool(const FString& Key, const bool bValue) const
{
    Remember(Key, bValue ? "True" : "False");
}

void ABwMenuPlayerController::RememberInt(const FString& Key, const int32 Value) const
{
    Remember(Key, FString::FromInt(Value));
}

void ABwMenuPlayerController::SetMap(const FName Key)
{
    // The key is taken from the entry found rather than from the argument, so what is saved and
    // shown is the map list's own key.
    MapKey = BwFindMap(Key)->Key;
    Remember("Map", MapKey.ToString());
    if (MainMenu)
    {
        MainMenu->SetHostMap(MapKey);
    }
}

void ABwMenuPlayerController::SetEndless(const bool bValue)
{
    bEndless = bValue;
    // Choosing quick or endless always leaves the sandbox, so both flags are saved, not just the
    // one passed in.
    bSandbox = false;
    RememberBool("Endless", bEndless);
    RememberBool("Sandbox", bSandbox);
    if (MainMenu)
    {
        MainMenu->SetHostSandbox(false);
        MainMenu->SetHostEndless(bEndless);
    }
}

void ABwMenuPlayerController::ChooseSandbox()
{
    // bEndless is left alone: BuildHostAddress makes a sandbox endless whatever it says.
    bSandbox = true;
    RememberBool("Sandbox", bSandbox);
    if (MainMenu)
    {
        MainMenu->SetHostSandbox(true);
    }
}

void ABwMenuPlayerController::SetPure(const bool bValue)
{
    bPure = bValue;
    RememberBool("Pure", bPure);
    if (MainMenu)
    {
        MainMenu->SetHostPure(bPure);
    }
}

void ABwMenuPlayerController::SetGoldMode(const uint8 Value)
{
    GoldMode = Value;
    RememberInt("GoldMode", GoldMode);
    if (MainMenu)
    {
        MainMenu->SetHostGoldMode(static_cast<EBwGoldMode>(GoldMode));
    }
}

void ABwMenuPlayerController::SetDifficulty(const FString& Name, const FBwDifficulty& Values, const int32 Level)
{
    DifficultyName = Name;
    DifficultyValues = Values;
    SkillLevel = Level;
    Remember("Difficulty", DifficultyName);
    Remember("DifficultyValues", BwFormatDifficultyValues(DifficultyValues));
    RememberInt("SkillLevel", SkillLevel);
    if (MainMenu)
    {
        MainMenu->SetHostDifficulty(DifficultyName, DifficultyValues, SkillLevel);
    }
}

void ABwMenuPlayerController::ToggleAITeammate(const FName Id)
{
    if (Id.IsNone())
    {
        // NAME_None stands for "nobody" and empties the whole list.
        ChosenAI.clear();
    }
    else if (std::erase(ChosenAI, Id) == 0)
    {
        // An erase count of 0 means Id wasn't chosen, so it joins at the end. With [A, B],
        // toggling A gives [B], and toggling it again gives [B, A].
        ChosenAI.push_back(Id);
    }
    Remember("AIPlayers", BwJoinNames(ChosenAI));
    if (MainMenu)
    {
        MainMenu->SetHostChosenAI(ChosenAI);
    }
}

void ABwMenuPlayerController::ToggleMutator(const FName Id)
{
    ChosenMutators = Id.IsNone() ? TArray<FName>() : BwToggleMutator(ChosenMutators, Id);
    Remember("Mutators", BwJoinNames(ChosenMutators));
    if (MainMenu)
    {
        MainMenu->SetHostMutators(ChosenMutators);
    }
}

void ABwMenuPlayerController::SetInternet(const bool bValue)
{
    bInternet = bValue;
    bHomeNetworkNoticeShown = false;
    RememberBool("Internet", bInternet);
    RefreshNetworkLine();
}

void ABwMenuPlayerController::RefreshNetworkLine()
{
    // Lets HostGame show its home network notice again, since the sign-in state it spoke of may
    // have changed. This comes before the menu check so that it happens without a menu too.
    bHomeNetworkNoticeShown = false;
    if (!MainMenu)
    {
        return;
    }
    const UBwEpicOnlineSubsystem* const Online = UBwEpicOnlineSubsystem::Get(this);
    MainMenu->SetHostNetwork(Online ? static_cast<uint8>(Online->Status) : 0,
                             Online ? Online->StatusText : FText::GetEmpty(), Online ? Online->EpicId : FString(),
                             bInternet);
}

TOptional<FBwThemeTwist> ABwMenuPlayerController::GetActiveThemeTwist(const UBwGameRules* const Rules) const
{
    const FBwThemeTwist* const Twist = BwThemeTwistOnOffer(BwGetActiveTheme(this), Rules);
    // Hands out a copy, so the caller holds no pointer into the theme; unset means there is no
    // twist on offer.
    return Twist ? TOptional<FBwThemeTwist>(*Twist) : TOptional<FBwThemeTwist>();
}
