/*
 * Checks that the installed sound sources answer a slot path from whichever theme is active when
 * they are asked: they are installed before any engine runs, yet find the theme set later. The
 * sources are one object for the whole process, so the test saves them first and puts them back at
 * the end.
 */
#include "WorldActors/Audio/BwThemeSoundSources.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "LaunchEngineLoop.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/Audio/BwSoundSources.h"

#include <gtest/gtest.h>

// The sound sources as the module installs them: the process's active theme answers a slot path.
TEST(BwThemeSoundSources, TheInstalledSourcesAnswerFromTheProcesssActiveTheme)
{
    const FBwSoundSources Saved = FBwSoundSources::Get();
    BwInstallThemeSoundSources();
    EXPECT_EQ(FBwSoundSources::GetSoundSlot("Sounds[Combat.Crit]"), nullptr) << "no engine, no theme";

    FEngineLoop EngineLoop;
    EngineLoop.Init();
    UBwThemeSubsystem* const Themes = GEngine->GetGameInstance()->GetSubsystem<UBwThemeSubsystem>();
    ASSERT_NE(Themes, nullptr);
    const TStrongObjectPtr<UBwThemeDataAsset> Theme(NewObject<UBwThemeDataAsset>());
    Theme->Sounds[FName("Combat.Crit")] = TSoftObjectPtr<UObject>(FSoftObjectPath("/Hedgerow/Crit.Crit"));
    Themes->SetActiveTheme(Theme.Get());
    // Compares addresses: the answer is the theme's own map entry, not a copy, so it is good only
    // while that entry exists.
    EXPECT_EQ(FBwSoundSources::GetSoundSlot("Sounds[Combat.Crit]"), &Theme->Sounds[FName("Combat.Crit")]);
    EXPECT_EQ(FBwSoundSources::GetSoundSlot("Sounds[Combat.Nova]"), nullptr);
    EngineLoop.Exit();
    FBwSoundSources::Get() = Saved;
}
