/*
 * Tells the player about waiting crash records and sends or declines them as they answer; it also
 * opens the report prompt and holds two test actions. The answer leads to AnswerCrashNotice, which
 * closes the notice before it turns to the crash subsystem. Callbacks that may run later hold the
 * controller weakly, because a widget, request or ticker can outlive it.
 */
#include "BwLog.h"
#include "Containers/Ticker.h"
#include "Diagnostics/BwCrashReportSubsystem.h"
#include "Diagnostics/BwReportServers.h"
#include "Diagnostics/BwReportSubsystem.h"
#include "Engine/GameViewportClient.h"
#include "Menu/BwMenuPlayerController.h"
#include "Menu/SBwCrashNotice.h"
#include "Menu/SBwMainMenu.h"
#include "MenuScreens/SBwReportPrompt.h"
#include "Time/Timespan.h"
#include "UObject/WeakObjectPtr.h"

#define LOCTEXT_NAMESPACE "BwMainMenu"

void ABwMenuPlayerController::ShowCrashNotice()
{
    UBwCrashReportSubsystem* const CrashReports = UBwCrashReportSubsystem::Get(this);
    UGameViewportClient* const Viewport = GetViewportClient();
    // The check for an empty list is what makes Waiting[0] below valid, and a notice already on
    // screen keeps a second from being stacked on it.
    if (!CrashReports || CrashReports->Waiting.empty() || !Viewport || CrashNotice)
    {
        return;
    }
    const FBwCrashRecord& Newest = CrashReports->Waiting[0];
    const TArray<FString> Servers = BwGetReportServers(CrashReports);
    // The file system's time is UTC; the player reads the notice by their own clock.
    const FDateTime When = Newest.Time.ToLocal();
    TWeakObjectPtr<ABwMenuPlayerController> WeakThis(this);
    // Builds one delegate for each button; bSend is copied into it, so the two differ only in the
    // answer they carry.
    const auto Answer = [WeakThis](const bool bSend)
    {
        return FSimpleDelegate::CreateLambda(
            [WeakThis, bSend]
            {
                if (ABwMenuPlayerController* const Self = WeakThis.Get())
                {
                    Self->AnswerCrashNotice(bSend);
                }
            });
    };
    // Only the first record is described, with the count standing for the rest. Without a report
    // server the notice gets an empty server name.
    CrashNotice = SNew(SBwCrashNotice)
                      .When(When)
                      .WhatWentWrong(Newest.Message)
                      .WaitingCount(static_cast<int32>(CrashReports->Waiting.size()))
                      .Server(Servers.empty() ? FString() : Servers[0])
                      .AccentColor(GetScreenAccent())
                      .OnSend(Answer(true))
                      .OnDontSend(Answer(false));
    // Order 10 puts the notice beneath the mutator warning, which is added at 40.
    Viewport->AddViewportWidgetContent(CrashNotice, 10);
}

void ABwMenuPlayerController::CloseCrashNotice()
{
    if (!CrashNotice)
    {
        return;
    }
    if (UGameViewportClient* const Viewport = GetViewportClient())
    {
        Viewport->RemoveViewportWidgetContent(CrashNotice);
    }
    // Cleared even when there is no viewport to remove it from, since a pointer still set would
    // keep ShowCrashNotice from opening another.
    CrashNotice.reset();
}

void ABwMenuPlayerController::AnswerCrashNotice(const bool bSend)
{
    UBwCrashReportSubsystem* const CrashReports = UBwCrashReportSubsystem::Get(this);
    // Closed before the subsystem is checked, so the notice goes away whatever happens next.
    CloseCrashNotice();
    if (!CrashReports)
    {
        return;
    }
    // Agreeing to send with no server set counts as declining.
    if (!bSend || BwGetReportServers(CrashReports).empty())
    {
        CrashReports->DeclineAll();
        return;
    }
    // Shown before the send starts, so it can't replace the result that the callback shows.
    ShowStatus(LOCTEXT("SendingCrash", "Sending the crash report..."), false);
    TWeakObjectPtr<ABwMenuPlayerController> WeakThis(this);
    CrashReports->SendWaiting(
        [WeakThis](const bool bSuccess, const FString& Text)
        {
            ABwMenuPlayerController* const Self = WeakThis.Get();
            if (!Self)
            {
                return;
            }
            UE_LOG(LogBwCore, Log, "CrashReports: %s", *Text);
            Self->ShowStatus(FText::FromString(Text), !bSuccess);
        });
}

void ABwMenuPlayerController::RunCrashTest()
{
    // Fatal verbosity ends the process once the message is logged, which is the crash the test
    // wants.
    UE_LOG(LogBwCore, Fatal, "CrashTest: crashing on purpose (-BwCrashAt), to test crash reporting.");
}

void ABwMenuPlayerController::OpenReportPrompt()
{
    if (!ReportPrompt)
    {
        // Made on first use and kept, so later openings share the same host.
        ReportPrompt = MakeShared<FBwReportPromptHost>();
    }
    SBwReportPrompt::Show(ReportPrompt, GetViewportClient(), GetGameInstance(), GetScreenAccent(), false);
}

void ABwMenuPlayerController::SendTestReport(const FString& Note)
{
    // As the report prompt does: the picture first, then the folder a moment later, once the picture is written.
    BwTakeReportScreenshot(UBwReportSubsystem::Get(this));
    TWeakObjectPtr<ABwMenuPlayerController> WeakThis(this);
    // Runs once, about a second from now: both returns give false, which removes the ticker.
    FTSTicker::GetCoreTicker().AddTicker(
        "BwMenuTestReport", 1.0f,
        [WeakThis, Note](float)
        {
            UBwReportSubsystem* const Reports = WeakThis.IsValid() ? UBwReportSubsystem::Get(WeakThis.Get()) : nullptr;
            const FString Folder = Reports ? Reports->WriteReport(Note) : FString();
            // An empty folder covers a missing subsystem as well as a failed write, so Reports is
            // not null after this check.
            if (Folder.IsEmpty())
            {
                UE_LOG(LogBwCore, Warning, "MenuTest: the report couldn't be written.");
                return false;
            }
            Reports->SendReport(
                Folder, [](const bool bSuccess, const FString& Text)
                { UE_LOG(LogBwCore, Log, "MenuTest: report %s (%s).", bSuccess ? "sent" : "not sent", *Text); });
            return false;
        });
}

#undef LOCTEXT_NAMESPACE
