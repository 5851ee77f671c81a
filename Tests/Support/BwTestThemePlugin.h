#pragma once

#include "Containers/Ticker.h"
#include "Files/Paths.h"
#include "GameFeatures/GameFeaturesSubsystem.h"
#include "Text/String.h"
#include "UObject/SoftObjectPath.h"

// The test themes' plug-in (Tests/Theme/Fixtures/BwTestThemes): small themes, "/BwTestThemes/DA_Theme_TestLake"
// (water and lighting), "DA_Theme_TestMoor" (a name and a lore), "DA_Theme_TestSound" (tones for the sounds and
// music) and "DA_Theme_TestCubes" (cube hats), found once the plug-in is registered as an add-on game feature
// would be. A game a test starts finds it in its themes folder (Tests/Support/BwTestThemes.py).
struct FBwTestThemePlugin
{
    static FString GetDescriptor()
    {
        return FPaths::ProjectDir() + "Tests/Theme/Fixtures/BwTestThemes/BwTestThemes.uplugin";
    }
    static FString GetURL() { return UGameFeaturesSubsystem::GetPluginURL_FileProtocol(GetDescriptor()); }
    // Registers the plug-in; its content is mounted on return.
    static void Register()
    {
        UGameFeaturesSubsystem::Get().RegisterGameFeaturePlugin(GetURL(), nullptr);
        Pump();
    }
    static void Unregister() { UGameFeaturesSubsystem::Get().UnregisterGameFeaturePlugin(GetURL()); }
    // Ticks the core ticker a few times: game feature requests and streamed loads finish on later ticks.
    static void Pump(const int32 Ticks = 10)
    {
        for (int32 Tick = 0; Tick < Ticks; ++Tick)
        {
            FTSTicker::GetCoreTicker().Tick(0.0f);
        }
    }

    static inline const FSoftObjectPath Lake{"/BwTestThemes/DA_Theme_TestLake.DA_Theme_TestLake"};
    static inline const FSoftObjectPath Moor{"/BwTestThemes/DA_Theme_TestMoor.DA_Theme_TestMoor"};
    static inline const FSoftObjectPath Sound{"/BwTestThemes/DA_Theme_TestSound.DA_Theme_TestSound"};
};
