#pragma once

#include "Containers/Containers.h"
#include "Containers/Ticker.h"
#include "OnlineServices.h"

class FJsonObject;
struct FHttpResponse;

// The game's side of the online-services stand-in (FOnlineService): every query is one POST to the service at
// ServiceUrl ("http://127.0.0.1:7790"), answered on the game thread. The device id lives in DeviceIdPath, written
// owner-only; it and the sign-in token are sent only in request bodies and never logged.
class FOnlineServicesHttp final : public IOnlineServices
{
public:
    // A sign-in is renewed this long before it lapses when the lapse notice is set.
    static constexpr double LapseNoticeSeconds = 300.0;
    // The longest sign-in the game believes, whatever the service says: a lapse that never came would leave the
    // game on a dead token, never renewing it.
    static constexpr double MaxSignInSeconds = 24.0 * 3600.0;

    FOnlineServicesHttp(const FString& InServiceUrl, const FString& InProductId, const FString& InSecret,
                        const FString& InDeviceIdPath);
    ~FOnlineServicesHttp() override;

    bool IsConfigured() const override { return true; }
    FString GetLocalUserId() const override { return UserId; }
    void QueryLeaderboardRanks(const FString& LeaderboardId, const FString& LocalUserId,
                               FLeaderboardRanksDone Done) override;
    void QueryActivePlayerSanctions(const FString& TargetUserId, const FString& LocalUserId,
                                    FPlayerSanctionsDone Done) override;
    void SignInAgain(const FString& DisplayName, FSignInDone Done) override;
    void SetSignInLapseNotice(TFunction<void()> Notice) override;
    void CreateDeviceId(const FString& DeviceModel, FSignInDone Done) override;
    void SignIn(const FString& DisplayName, FSignInDone Done) override;
    void QueryStats(const TArray<FString>& StatNames, FStatsDone Done) override;
    void IngestStats(const TArray<std::pair<FString, int32>>& Amounts, FSignInDone Done) override;
    void AnnounceHost(int32 Port, FSignInDone Done) override;
    void FindHost(const FString& JoinCode, FJoinAddressDone Done) override;
    void MakeLinkTicket(const FString& HostUserId, FJoinAddressDone Done) override;
    void CheckLinkTicket(const FString& Ticket, FJoinAddressDone Done) override;

    // The secret and the tokens travel in the requests: https:// to an IP literal, or http:// only to this PC.
    static bool IsUsableServiceUrl(const FString& Url, FString& OutWhy);
    // The result of an answer: Success for 2xx, InvalidUser for 401, NotFound for 404, else Failed.
    static EOnlineResult ResultOf(const FHttpResponse& Response);
    // How long a sign-in lasts by the answer's "expiresIn", held to MaxSignInSeconds; 0 for one that isn't a time
    // to sign in for (not above 0, or not a number).
    static double BoundSignInSeconds(double ExpiresIn);

private:
    // Posts Body (with the product, the secret and, when signed in, the token) to Path; Done gets the result
    // and, on success, the answer's object.
    void Post(const FString& Path, const TSharedPtr<FJsonObject>& Body,
              TFunction<void(EOnlineResult, const TSharedPtr<FJsonObject>&)> Done);
    FString ReadDeviceId() const;
    void ArmLapseNotice();

    FString ServiceUrl;
    FString ProductId;
    FString Secret;
    FString DeviceIdPath;
    FString UserId;
    FString Token;
    // When the sign-in lapses (FPlatformTime::Seconds); 0 before one.
    double SignedInUntil = 0.0;
    TFunction<void()> LapseNotice;
    FTSTicker::FDelegateHandle LapseTicker;
    // Lets answers that arrive after this object is gone do nothing.
    TSharedRef<bool> bAlive = MakeShared<bool>(true);
};
