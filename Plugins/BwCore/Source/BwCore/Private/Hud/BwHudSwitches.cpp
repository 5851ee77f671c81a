/*
 * Turns command line switches into the HUD's starting state. BwReadHudSwitches sets most flags
 * directly, and goes through the HUD's own methods for the conversation, the celebration and
 * window offsets. The two parsers above it turn text values into a window's offset and a tab
 * number.
 */
#include "Hud/BwHudSwitches.h"

#include "Hud/BwHUD.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwNumberSwitch.h"
#include "Rules/BwGameTypes.h"
#include "Text/CString.h"
#include "UObject/Enum.h"

#include <cmath>

// "Waves,40,-10" gives the window Waves and the offset (40, -10). Empty parts are dropped before
// counting, so "Waves,,5" has two parts and is refused, with both outputs left as they were.
bool BwParseWindowOffset(const FString& Value, FString& OutName, FVector2D& OutOffset)
{
    TArray<FString> Parts;
    if (Value.ParseIntoArray(Parts, ",", true) != 3)
    {
        return false;
    }
    const auto Number = [](const FString& Text)
    {
        const double Read = FCString::Atod(*Text);
        return std::isfinite(Read) ? Read : 0.0;
    };
    OutName = Parts[0];
    OutOffset = FVector2D(Number(Parts[1]), Number(Parts[2]));
    return true;
}

// Names map to their position plus one, which keeps 0 free for an unknown or missing name.
int32 BwStatsScopeByName(const FString& Name)
{
    const char* const Scopes[] = {"Yours", "Team", "Bestiary", "All"};
    for (int32 Index = 0; Index < 4; ++Index)
    {
        if (Name.Equals(Scopes[Index], ESearchCase::IgnoreCase))
        {
            return Index + 1;
        }
    }
    return 0;
}

void BwReadHudSwitches(ABwHUD& Hud)
{
    const FString CommandLine = FCommandLine::Get();
    FString Trait;
    if (FParse::Value(*CommandLine, "BwShowTrait=", Trait))
    {
        // An unknown trait name gives a negative value, stored as -1.
        const int64 Value = StaticEnum<EBwTrait>()->GetValueByNameString(Trait);
        Hud.ShowTrait = Value >= 0 ? static_cast<int32>(Value) : -1;
    }
    if (FParse::Param(*CommandLine, "BwGraphView"))
    {
        Hud.bCardGraphView = true;
        Hud.bGraphView = true;
    }
    // Switches are ORed in, so a missing one doesn't turn off what is already on.
    Hud.bCasterView = Hud.bCasterView || FParse::Param(*CommandLine, "BwCaster");
    Hud.bCardPartsOpen = Hud.bCardPartsOpen || FParse::Param(*CommandLine, "BwCardPartsOpen");
    Hud.bShowGold = Hud.bShowGold || FParse::Param(*CommandLine, "BwShowGold");
    Hud.bShowWaves = Hud.bShowWaves || FParse::Param(*CommandLine, "BwShowWaves");
    Hud.bShowLives = Hud.bShowLives || FParse::Param(*CommandLine, "BwShowLives");
    Hud.bShowPlayers = Hud.bShowPlayers || FParse::Param(*CommandLine, "BwShowPlayers");
    // This call toggles, so it is made only while the conversation is closed.
    if (!Hud.bConversationOpen && FParse::Param(*CommandLine, "BwShowChat"))
    {
        Hud.ToggleConversation();
    }
    Hud.bShowEnemyCard = Hud.bShowEnemyCard || FParse::Param(*CommandLine, "BwShowEnemyCard");
    Hud.bShowSummonCard = Hud.bShowSummonCard || FParse::Param(*CommandLine, "BwShowSummonCard");
    // A milestone is a whole number: "2.5" or "two" is logged as refused rather than read as some other milestone.
    if (int32 Milestone = 0; BwReadWholeNumberSwitch(*CommandLine, "BwShowMilestone=", Milestone) && Milestone > 0)
    {
        Hud.StartCelebration(Milestone);
    }
    FString Offset;
    FString Window;
    FVector2D Amount;
    // The false keeps the value from ending at its first comma, which would leave only the
    // window's name.
    if (FParse::Value(*CommandLine, "BwWindowOffset=", Offset, false) && BwParseWindowOffset(Offset, Window, Amount))
    {
        Hud.SetWindowOffset(FName(Window), Amount);
    }
    FString Scope;
    // Accepts the switch with or without a tab name; without one, Scope stays empty and the tab is
    // 0.
    const bool bScope = FParse::Value(*CommandLine, "BwShowStats=", Scope);
    if (bScope || FParse::Param(*CommandLine, "BwShowStats"))
    {
        Hud.bShowStats = true;
        Hud.StatsScope = BwStatsScopeByName(Scope);
    }
    Hud.bShowUpgradePreview = Hud.bShowUpgradePreview || FParse::Param(*CommandLine, "BwShowUpgradePreview");
}
