/*
 * The fixture builds a small running game around the menu controller and replaces its ways out:
 * opening an address, the clock and the current day go through hooks into the fixture's own
 * members. SetUp() makes the game instance, engine and world but doesn't begin play, which leaves
 * room for a test to change the command line, config or hooks before Start(). TearDown() undoes
 * this and restores the global state it had saved, since hooks, config and command line are shared
 * by the whole process.
 */
#include "BwMenuTest.h"

#include "Config/ConfigCacheIni.h"
#include "Diagnostics/BwReportServers.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Match/BwRecordHooksSetup.h"
#include "Menu/SBwMainMenu.h"
#include "Misc/CommandLine.h"
#include "Online/BwEpicOnlineSubsystem.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"

namespace BwMenuTest
{
void AnswerReportPosts(const int32 ResponseCode, TArray<FString>* const Posted)
{
    // Posted is captured as a pointer, so the array has to live as long as posts can arrive.
    BwPostReportFileHook() = [ResponseCode, Posted](const FString& Address, const FString&, FBwReportPostDone Done)
    {
        if (Posted)
        {
            Posted->push_back(Address);
        }
        FBwReportPostResult Result;
        Result.bCompleted = ResponseCode != 0;
        Result.ResponseCode = ResponseCode;
        Done(Result);
        return true;
    };
}

void FMenuTest::SetUp()
{
    FUITest::SetUp();
    SavedCommandLine = FCommandLine::Get();
    // Copied before the install below overwrites the hooks, so that TearDown() can put them back.
    SavedRecordHooks = BwRecordHooks();
    BwInstallRecordHooks();
    GConfig->EmptySection(BwMenuConfigSection, GGameUserSettingsIni);
    GConfig->Flush(false, GGameUserSettingsIni);
    BwMenuSwitchesRead = true;
    // The hooks capture this fixture, so TearDown() has to clear them before it is destroyed.
    ABwMenuPlayerController::OpenAddressHook() = [this](ABwMenuPlayerController&, const FString& Address,
                                                        const bool bJoin) {
        Opened.push_back(FOpened{Address, bJoin});
    };
    // Now is read at each call, so a test moves the clock by assigning to it.
    ABwMenuPlayerController::ClockHook() = [this] { return Now; };
    ABwMenuPlayerController::TodayHook() = [this] { return Today; };

    GameInstance.Reset(NewObject<UGameInstance>());
    GameInstance->Init();
    Engine.Reset(NewObject<UEngine>());
    Engine->Init(false);
    GEngine = Engine.Get();
    FWorldCreationParams Params;
    Params.OwningGameInstance = GameInstance.Get();
    World = MakeUnique<FTestWorld>(Params, false);
    Engine->GetGameWorldContext()->SetCurrentWorld(World->Get());
}

void FMenuTest::TearDown()
{
    // The world goes first, while the engine and game instance it was made with still exist; the
    // controller pointer is dropped with it.
    World.reset();
    Controller = nullptr;
    GEngine = nullptr;
    Engine->PreExit();
    Engine.Reset();
    GameInstance->Shutdown();
    GameInstance.Reset();
    ABwMenuPlayerController::OpenAddressHook() = nullptr;
    BwPostReportFileHook() = nullptr;
    ABwMenuPlayerController::ClockHook() = nullptr;
    ABwMenuPlayerController::TodayHook() = nullptr;
    BwMenuSwitchesRead = false;
    FCommandLine::Set(SavedCommandLine);
    BwRecordHooks() = SavedRecordHooks;
    GConfig->EmptySection(BwMenuConfigSection, GGameUserSettingsIni);
    GConfig->Flush(false, GGameUserSettingsIni);
    FUITest::TearDown();
}

void FMenuTest::Start(const bool bWithViewport)
{
    Controller =
        (*World)->SpawnActor<ABwMenuPlayerController>(ABwMenuPlayerController::StaticClass(), FTransform::Identity);
    ASSERT_NE(Controller, nullptr);
    // The map, player and viewport are set before BeginPlay(), which is when the controller starts
    // its menu and needs them.
    Controller->HostMap = TSoftObjectPtr<UWorld>(FSoftObjectPath(MeadowLevel));
    ULocalPlayer* const Player = NewObject<ULocalPlayer>();
    Controller->SetPlayer(Player);
    if (bWithViewport)
    {
        Viewport->SetLocalPlayer(Player);
        Player->SetViewportClient(Viewport);
    }
    (*World)->BeginPlay();
}

UBwEpicOnlineSubsystem& FMenuTest::Online() const
{
    return *GameInstance->GetSubsystem<UBwEpicOnlineSubsystem>();
}

FString FMenuTest::Status() const
{
    return Controller && Controller->MainMenu ? Controller->MainMenu->GetStatusText().ToString() : FString();
}

FVector2D FMenuTest::CentreOfText(const std::string_view Text) const
{
    const FSlateDrawElement* const Element = BwUITest::FindTextElement(Elements, Text);
    // Reported without ending the test, because an ASSERT can't be used in a function that returns
    // a value.
    EXPECT_NE(Element, nullptr) << "no painted text \"" << Text << "\"";
    return Element ? Element->Position + Element->Size * 0.5 : FVector2D::ZeroVector;
}

FString FMenuTest::Remembered(const FString& Key)
{
    FString Value;
    // Value stays empty when the key is missing, so a missing key and an empty value look the same
    // to the caller.
    GConfig->GetString(BwMenuConfigSection, Key, Value, GGameUserSettingsIni);
    return Value;
}
} // namespace BwMenuTest
