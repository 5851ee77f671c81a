#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"
#include "Text/Text.h"

class UGameViewportClient;
class UWorld;
struct FBwViewportWidget;

// What only the layers above can say for the online code's messages and announcements; installed at start-up.
struct FBwOnlineHooks
{
    // The display name of the world's map in the game's list of maps (the list's first when none matches).
    TFunction<FString(const UWorld&)> MapDisplayName;
    // The difficulty label of a difficulty name and skill level.
    TFunction<FString(const FString&, int32)> DifficultyLabel;
    // This build's version text.
    TFunction<FString()> BuildVersion;
    // Puts the loading screen on the viewport, without focus, its title and subtitle read whenever it paints;
    // dropping the holder it answers takes it off.
    TFunction<TSharedPtr<FBwViewportWidget>(UGameViewportClient&, TFunction<FText()> Title,
                                            TFunction<FText()> Subtitle)>
        ShowLoadingScreen;
    // Puts a held widget back on the viewport when a map change took it off; nothing when it is still there.
    TFunction<void(FBwViewportWidget&, UGameViewportClient&)> ShowWidgetOn;
};
FBwOnlineHooks& BwOnlineHooks();
