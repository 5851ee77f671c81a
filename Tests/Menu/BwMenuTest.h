#pragma once

#include "Containers/Containers.h"
#include "Engine/TestWorld.h"
#include "Menu/BwMenuPlayerController.h"
#include "Profile/BwRecordHooks.h"
#include "Text/String.h"

#include "UITestSupport.h"
#include "UObject/StrongObjectPtr.h"
#include <string_view>

class UBwEpicOnlineSubsystem;
class UEngine;
class UGameInstance;

namespace BwMenuTest
{
// What hosting or joining asked the engine to open.
struct FOpened
{
    FString Address;
    bool bJoin = false;
};

// The menu map on a running interface: a game instance with its subsystems, a menu world (not begun until
// Start), an engine whose game world it is, and the menu player controller of its local player on the test's
// viewport. What the controller opens is kept in Opened instead of travelling; its join clock is Now. The
// host choices remembered in "BwCore.Menu" start empty, and the menu switches count as read unless a test says
// otherwise.
class FMenuTest : public BwUITest::FUITest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Spawns the controller and begins play: with the viewport the title screen is built, without it (as under
    // -nullrhi) only the switches drive the controller.
    void Start(bool bWithViewport = true);
    ABwMenuPlayerController& Menu() const { return *Controller; }
    UBwEpicOnlineSubsystem& Online() const;
    // The title screen's status line.
    FString Status() const;
    // The centre of the text where the last frame painted it (a test failure and the origin when it didn't).
    FVector2D CentreOfText(std::string_view Text) const;
    // The remembered host choice; empty when none is kept.
    static FString Remembered(const FString& Key);

    TStrongObjectPtr<UGameInstance> GameInstance;
    TStrongObjectPtr<UEngine> Engine;
    TUniquePtr<FTestWorld> World;
    ABwMenuPlayerController* Controller = nullptr;
    TArray<FOpened> Opened;
    double Now = 1000.0;
    // The daily-run day the menu takes for today: 10 March 2026.
    int32 Today = 68;

private:
    FString SavedCommandLine;
    // The records' hooks as the game installs them at start-up, and what the program had before.
    FBwRecordHooks SavedRecordHooks;
};

// Report servers that answer every post with the code (0: no answer at all), noting each address in Posted.
void AnswerReportPosts(int32 ResponseCode, TArray<FString>* Posted = nullptr);

// The level the tests host on, as DefaultGame.ini names it.
inline constexpr const char* MeadowLevel = "/Game/Maps/L_Meadow.L_Meadow";
} // namespace BwMenuTest
