#include "Online/BwEpicOnlineSubsystem.h"

#include "BwLog.h"
#include "Commandlets/Commandlet.h"
#include "Config/ConfigCacheIni.h"
#include "Engine/GameInstance.h"
#include "HAL/PlatformTime.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Online/BwOnlineLog.h"
#include "Online/BwOnlineLogRecord.h"
#include "OnlineServices.h"
#include "Json/JsonObject.h"

namespace BwEpicOnlineSubsystemPrivate
{
constexpr const char* ProductIdsSection = "EOSSDK.Platform.Brambleward";

FText StatusTextOf(const char* Key, const char* Text)
{
    return FText::AsLocalizable("BwEpicOnline", Key, Text);
}

void LogStart(const FString& Outcome, const char* Why)
{
    BwAppendOnlineLog("start", Outcome, Why ? BwMakeJsonWithField("why", MakeShared<FJsonValueString>(Why)) : nullptr);
}
} // namespace BwEpicOnlineSubsystemPrivate

bool BwIsAutomatedRun()
{
    const FString CommandLine = FCommandLine::Get();
    FString ProfileSlot;
    return FApp::IsUnattended() || !FApp::CanEverRender() || IsRunningCommandlet() ||
           FParse::Param(*CommandLine, "BwAutoPlay") ||
           (FParse::Value(*CommandLine, "BwProfileSlot=", ProfileSlot) && !ProfileSlot.IsEmpty());
}

UBwEpicOnlineSubsystem* UBwEpicOnlineSubsystem::Get(const UObject* const WorldContextObject)
{
    return UGameInstance::GetSubsystem<UBwEpicOnlineSubsystem>(GetGameInstanceFromContextObject(WorldContextObject));
}

bool UBwEpicOnlineSubsystem::IsOffForThisRun()
{
    const FString CommandLine = FCommandLine::Get();
    if (FParse::Param(*CommandLine, "BwOffline"))
    {
        return true;
    }
    return BwIsAutomatedRun() && !FParse::Param(*CommandLine, "BwOnline");
}

bool UBwEpicOnlineSubsystem::HasProductIds()
{
    using namespace BwEpicOnlineSubsystemPrivate;
    FString ProductId;
    FString ClientSecret;
    return GConfig && GConfig->GetString(ProductIdsSection, "ProductId", ProductId, GEngineIni) &&
           !ProductId.IsEmpty() && GConfig->GetString(ProductIdsSection, "ClientSecret", ClientSecret, GEngineIni) &&
           !ClientSecret.IsEmpty();
}

void UBwEpicOnlineSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    using namespace BwEpicOnlineSubsystemPrivate;
    Super::Initialize(Collection);
    RebuildBoardViews();
    if (IsOffForThisRun())
    {
        UE_LOG(LogBwCore, Log, "Epic Online Services: off for this run; home network only.");
        if (!BwIsAutomatedRun())
        {
            LogStart("off", "-BwOffline, or a dedicated server");
        }
        return;
    }
    if (!HasProductIds())
    {
        UE_LOG(LogBwCore, Log,
               "Epic Online Services: no product ids on this PC (ProductId and ClientSecret in [%s] of the engine "
               "settings); home network only.",
               ProductIdsSection);
        LogStart("notConfigured", nullptr);
        return;
    }
    const TSharedRef<IOnlineServices> Services = GetOnlineServices();
    if (Services->IsConfigured())
    {
        OnlineServices = Services;
        SetStatus(EBwOnlineStatus::SigningIn, StatusTextOf("SigningIn", "Signing in to Epic Online Services..."));
        StartSignIn();
        return;
    }
    SetStatus(EBwOnlineStatus::Failed,
              StatusTextOf("NoServices", "Epic Online Services didn't start, so games are on your network only."));
    LogStart("failed", "the online services didn't start");
}

void UBwEpicOnlineSubsystem::Deinitialize()
{
    OnStatusChanged.Clear();
    OnBoardsChanged.Clear();
    StopSignInRefresh();
    OnlineServices.reset();
    Super::Deinitialize();
}

void UBwEpicOnlineSubsystem::SetStatus(const EBwOnlineStatus NewStatus, const FText& NewStatusText)
{
    Status = NewStatus;
    StatusText = NewStatusText;
    OnStatusChanged.Broadcast();
}

IOnlineServices* UBwEpicOnlineSubsystem::GetPlatformHandle() const
{
    return OnlineServices && OnlineServices->IsConfigured() ? OnlineServices.get() : nullptr;
}

void UBwEpicOnlineSubsystem::StartSignIn()
{
    using namespace BwEpicOnlineSubsystemPrivate;
    const IOnlineServices* const Services = GetPlatformHandle();
    const FString UserId = Services ? BwEpicIdFromString(Services->GetLocalUserId()) : FString();
    if (UserId.IsEmpty())
    {
        SetStatus(
            EBwOnlineStatus::Failed,
            StatusTextOf("NoDeviceId", "Couldn't sign in to Epic Online Services, so games are on your network only."));
        LogStart("failed", "no user to sign in as");
        return;
    }
    EpicId = UserId;
    SignedInAt = FPlatformTime::Seconds();
    SetStatus(EBwOnlineStatus::SignedIn, FText());
    UE_LOG(LogBwCore, Log, "Epic Online Services: signed in as %s.", *EpicId);
    ScheduleSignInRefresh();
    RefreshBoards();
}
