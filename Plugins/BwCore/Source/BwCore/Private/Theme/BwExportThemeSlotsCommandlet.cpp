/*
 * Turns the command line into one call of BwExportThemeSlots and its result into an exit code. The
 * rules are found first, from the named asset or the default game mode, since there is no list
 * without them. Then the two output paths and the check switch are settled, and the export's
 * report is logged as an error or as plain output.
 */
#include "Theme/BwExportThemeSlotsCommandlet.h"

#include "BwLog.h"
#include "Files/Paths.h"
#include "Misc/Parse.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwDefaultGameModeRules.h"
#include "Theme/BwExportThemeSlots.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

UBwExportThemeSlotsCommandlet::UBwExportThemeSlotsCommandlet()
{
    IsServer = false;
    IsClient = false;
    IsEditor = true;
    LogToConsole = true;
}

int32 UBwExportThemeSlotsCommandlet::Main(const FString& Params)
{
    FString RulesPath;
    // A strong reference, so garbage collection can't take the rules while the export reads them.
    TStrongObjectPtr<UBwGameRules> Rules;
    // A named asset that doesn't load ends the run rather than falling back to the default rules,
    // so a mistyped path can't publish another list.
    if (FParse::Value(Params, "Rules=", RulesPath))
    {
        Rules.Reset(LoadObject<UBwGameRules>(nullptr, RulesPath));
        if (!Rules)
        {
            UE_LOG(LogBwThemeSlots, Error, "Couldn't load the rules %s.", *RulesPath);
            return 1;
        }
    }
    else
    {
        FString Reason;
        Rules.Reset(BwLoadDefaultRules(Reason));
        if (!Rules)
        {
            UE_LOG(LogBwThemeSlots, Error, "No rules for the slot list: %s. Name them with -Rules=<asset path>.",
                   *Reason);
            return 1;
        }
    }
    // FParse::Value leaves the path alone when its key is absent, so both defaults must be set
    // before the two calls below.
    FString MarkdownPath = FPaths::Combine(FPaths::ProjectDir(), "docs", "THEME_ASSETS.md");
    FString JsonPath = FPaths::Combine(FPaths::ProjectSavedDir(), "ThemeSlots", "theme_slots.json");
    FParse::Value(Params, "Markdown=", MarkdownPath);
    FParse::Value(Params, "Json=", JsonPath);
    const bool bCheckOnly = FParse::Param(Params, "Check");
    const FBwThemeSlotsExport Export = BwExportThemeSlots(*Rules, JsonPath, MarkdownPath, bCheckOnly);
    if (!Export.bSucceeded)
    {
        UE_LOG(LogBwThemeSlots, Error, "%s", *Export.Report);
        return 1;
    }
    UE_LOG(LogBwThemeSlots, Display, "%s", *Export.Report);
    return 0;
}
