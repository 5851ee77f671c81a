/*
 * Renews a live sign-in from three triggers: a repeating ticker, the services' lapse notice and a
 * one-shot retry after a failure. All go through RenewSignIn, where bRenewing lets one request run
 * at a time. The result comes back to OnSignInRenewed, which restarts the age count, adds a retry,
 * stops the refresh or declares the sign-in lapsed. ScheduleSignInRefresh sets up the notice and
 * the ticker together, and StopSignInRefresh takes both down along with the retry. The callbacks
 * hold the subsystem weakly, since they may fire after it is gone.
 */
#include "BwLog.h"
#include "HAL/PlatformTime.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Online/BwEpicOnlineSubsystem.h"
#include "Online/BwOnlineLog.h"
#include "Online/BwOnlineLogRecord.h"
#include "OnlineServices.h"
#include "UObject/WeakObjectPtr.h"
#include "Json/JsonValue.h"

#include <algorithm>

// Keeping the sign-in alive: it lasts an hour on the services' side.

namespace BwSignInRenewalPrivate
{
constexpr double SignInLifetimeSeconds = 3600.0;
// A renewal that fails this long after the last sign-in can't be retried in time: sign in from the start.
constexpr double LapseSeconds = 3510.0;
// Starting from a failure at the default 1500 s, 2010 s remain before LapseSeconds: room for about
// 100 tries.
constexpr float RetrySeconds = 20.0f;
constexpr float DefaultRefreshSeconds = 1500.0f;
constexpr float ShortestRefreshSeconds = 5.0f;

void LogRenewal(const FString& Outcome, const FString& Why)
{
    BwAppendOnlineLog("signInRenewed", Outcome, BwMakeJsonWithField("why", MakeShared<FJsonValueString>(Why)));
}
} // namespace BwSignInRenewalPrivate

// A period below the shortest is ignored, not raised to it: BwSignInRefresh=3 gives 1500 s, not 5
// s.
float UBwEpicOnlineSubsystem::GetSignInRefreshSeconds()
{
    float Seconds = 0.0f;
    return FParse::Value(FCommandLine::Get(), "BwSignInRefresh=", Seconds) &&
                   Seconds >= BwSignInRenewalPrivate::ShortestRefreshSeconds
               ? Seconds
               : BwSignInRenewalPrivate::DefaultRefreshSeconds;
}

IOnlineServices* UBwEpicOnlineSubsystem::RenewSignIn(const FString& Reason)
{
    IOnlineServices* const Services = GetPlatformHandle();
    // The services are returned even when no renewal starts, so a non-null result doesn't mean
    // that one did.
    if (!Services || bRenewing || Status != EBwOnlineStatus::SignedIn)
    {
        return Services;
    }
    // Set before the call: if the callback ran inside SignInAgain, setting it afterwards would
    // leave it true and block later renewals.
    bRenewing = true;
    const TWeakObjectPtr<UBwEpicOnlineSubsystem> Weak(this);
    Services->SignInAgain(GetBoardName(),
                          [Weak, Reason](const EOnlineResult Result)
                          {
                              if (UBwEpicOnlineSubsystem* const Self = Weak.Get())
                              {
                                  Self->OnSignInRenewed(Reason, Result);
                              }
                          });
    return Services;
}

void UBwEpicOnlineSubsystem::RenewOnLapseNotice()
{
    const double Now = FPlatformTime::Seconds();
    // Below 0 means no notice has come yet. With the default period, a notice 600 s after the last
    // one acted on is only logged.
    if (LapseRenewedAt >= 0.0 && Now - LapseRenewedAt < GetSignInRefreshSeconds())
    {
        UE_LOG(LogBwCore, Log,
               "Epic Online Services: the sign-in says it is about to lapse again, %.0f s after the last renewal it "
               "asked for; the schedule renews it next.",
               Now - LapseRenewedAt);
        return;
    }
    // Stamped at the ask, not at success, so a renewal that fails holds further notices back too;
    // the retry ticker takes over from there.
    LapseRenewedAt = Now;
    RenewSignIn("Epic said it is about to lapse");
}

void UBwEpicOnlineSubsystem::OnSignInRenewed(const FString& Reason, const EOnlineResult Result)
{
    using namespace BwSignInRenewalPrivate;
    // Cleared whatever the result, or RenewSignIn would turn the retry and the schedule away.
    bRenewing = false;
    const double Now = FPlatformTime::Seconds();
    if (Result == EOnlineResult::Success)
    {
        SignedInAt = Now;
        UE_LOG(LogBwCore, Log, "Epic Online Services: signed in again (%s); good for another hour.", *Reason);
        LogRenewal("ok", Reason);
        return;
    }
    // Counted from the last success, not the last attempt, so failures don't extend it: one at
    // 3000 s leaves 600 s and retries, one at 3520 s is past LapseSeconds and gives up.
    const double Age = Now - SignedInAt;
    const FString Why = LexToString(Result);
    UE_LOG(LogBwCore, Warning, "Epic Online Services: couldn't sign in again (%s); %.0f s of the sign-in left.", *Why,
           std::max(SignInLifetimeSeconds - Age, 0.0));
    // On failure "why" holds the result; on success it holds what triggered the renewal.
    LogRenewal("failed", Why);
    // Services that can't sign in again never will: trying every few seconds would only fill the log.
    if (Result == EOnlineResult::NotConfigured)
    {
        StopSignInRefresh();
        return;
    }
    if (Age >= LapseSeconds)
    {
        OnSignInLapsed();
        return;
    }
    // Replaces a retry still waiting, so that failures from different triggers don't each leave a
    // ticker behind.
    FTSTicker::RemoveTicker(RetryTicker);
    const TWeakObjectPtr<UBwEpicOnlineSubsystem> Weak(this);
    RetryTicker = FTSTicker::GetCoreTicker().AddTicker("BwSignInRetry", RetrySeconds,
                                                       [Weak](float)
                                                       {
                                                           if (UBwEpicOnlineSubsystem* const Self = Weak.Get())
                                                           {
                                                               Self->RenewSignIn("trying again");
                                                           }
                                                           // One shot: a further failure adds the next retry
                                                           // through OnSignInRenewed.
                                                           return false;
                                                       });
}

void UBwEpicOnlineSubsystem::ScheduleSignInRefresh()
{
    IOnlineServices* const Services = GetPlatformHandle();
    // The flag stands for the ticker as well, so a repeated call doesn't restart the refresh
    // period.
    if (!Services || bLapseNoticeSet)
    {
        return;
    }
    bLapseNoticeSet = true;
    const TWeakObjectPtr<UBwEpicOnlineSubsystem> Weak(this);
    Services->SetSignInLapseNotice(
        [Weak]
        {
            if (UBwEpicOnlineSubsystem* const Self = Weak.Get())
            {
                Self->RenewOnLapseNotice();
            }
        });
    FTSTicker::RemoveTicker(RefreshTicker);
    RefreshTicker = FTSTicker::GetCoreTicker().AddTicker("BwSignInRefresh", GetSignInRefreshSeconds(),
                                                         [Weak](float)
                                                         {
                                                             UBwEpicOnlineSubsystem* const Self = Weak.Get();
                                                             if (!Self)
                                                             {
                                                                 return false;
                                                             }
                                                             Self->RenewSignIn("on schedule");
                                                             // Keeps repeating whatever came of this turn;
                                                             // RenewSignIn itself skips turns that fall while not
                                                             // signed in or already renewing.
                                                             return true;
                                                         });
}

void UBwEpicOnlineSubsystem::StopSignInRefresh()
{
    FTSTicker::RemoveTicker(RefreshTicker);
    FTSTicker::RemoveTicker(RetryTicker);
    RefreshTicker.Reset();
    RetryTicker.Reset();
    if (bLapseNoticeSet)
    {
        if (IOnlineServices* const Services = GetPlatformHandle())
        {
            Services->SetSignInLapseNotice(nullptr);
        }
        // Dropped even when the services are gone, so that ScheduleSignInRefresh can set
        // everything up again.
        bLapseNoticeSet = false;
    }
}
