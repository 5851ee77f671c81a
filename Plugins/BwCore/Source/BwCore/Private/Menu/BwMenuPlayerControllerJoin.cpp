/*
 * Joins a host by address or join code and watches over the attempt. A code is looked up online
 * first, and JoinGame then runs again with the address found. An address starts the travel and a
 * ticker, which shows the seconds passing and ends the attempt if it times out or has quietly
 * died. A failure ends in EndJoin and the player's own cancel in CancelJoin; both take the menu
 * out of its joining state.
 */
#include "BwLog.h"
#include "Config/ConfigCacheIni.h"
#include "Containers/Ticker.h"
#include "Engine/Engine.h"
#include "Engine/PendingNetGame.h"
#include "HAL/PlatformTime.h"
#include "Menu/BwMenuPlayerController.h"
#include "Menu/SBwMainMenu.h"
#include "Online/BwConnectionSubsystem.h"
#include "Online/BwEpicOnlineSubsystem.h"
#include "Online/BwJoinMark.h"
#include "Online/BwOnlineLog.h"
#include "Online/BwPlayerIds.h"
#include "Platform/PlatformApplicationMisc.h"
#include "Json/JsonObject.h"

#define LOCTEXT_NAMESPACE "BwMainMenu"

namespace BwMenuJoinPrivate
{
TSharedPtr<FJsonObject> OneField(const FString& Name, const FString& Value)
{
    const TSharedPtr<FJsonObject> Details = MakeShared<FJsonObject>();
    Details->SetStringField(Name, Value);
    return Details;
}
} // namespace BwMenuJoinPrivate

TFunction<double()>& ABwMenuPlayerController::ClockHook()
{
    // One hook shared by all controllers, returned by reference so that a caller can replace the
    // clock. While it is empty, GetNowSeconds uses the platform's time; the join timing reads only
    // GetNowSeconds, so a replaced clock drives all of it.
    static TFunction<double()> Hook;
    return Hook;
}

double ABwMenuPlayerController::GetNowSeconds()
{
    return ClockHook() ? ClockHook()() : FPlatformTime::Seconds();
}

void ABwMenuPlayerController::JoinGame(const FString& Input)
{
    using namespace BwMenuJoinPrivate;
    if (Input.IsEmpty())
    {
        ShowStatus(LOCTEXT("NoAddress", "Type the host's address first."), true);
        return;
    }
    // Remembered before any check, so a refused code comes back too; only what fits the address box is kept.
    GConfig->SetString(BwMenuConfigSection, "LastJoinAddress", Input.Left(SBwMainMenu::MaxAddressLength),
                       GGameUserSettingsIni);
    GConfig->Flush(false, GGameUserSettingsIni);

    FString TravelAddress = Input;
    const bool bCode = BwIsValidJoinCode(Input);
    if (bCode)
    {
        const UBwEpicOnlineSubsystem* const Online = UBwEpicOnlineSubsystem::Get(this);
        // A code can't be looked up without being signed in. The two messages differ because
        // waiting helps in one case and not in the other.
        if (!Online || Online->Status != EBwOnlineStatus::SignedIn)
        {
            ShowStatus(Online && Online->Status == EBwOnlineStatus::SigningIn
                           ? LOCTEXT("CodeWhileSigningIn",
                                     "Still signing in to Epic Online Services: try the code again in a moment.")
                           : LOCTEXT("CodeNotSignedIn", "That's a join code, which needs Epic Online Services, and "
                                                        "this PC isn't signed in to it."),
                       true);
            return;
        }
        const FString Code = Input.TrimStartAndEnd();
        // Compared without outer spaces or case, so a pasted " AbC " still matches this PC's
        // "abc".
        if (Code.Equals(Online->EpicId, ESearchCase::IgnoreCase))
        {
            ShowStatus(LOCTEXT("OwnCode", "That's this PC's own join code: host with it, and send it to friends."),
                       true);
            return;
        }
        // The service knows where the code's host was seen from; the game itself goes over the usual link.
        UE_LOG(LogBwCore, Log, "Looking up the join code %s.", *Code.ToLower());
        BwAppendOnlineLog("join", "lookingUp", OneField("how", "internet"));
        ShowStatus(LOCTEXT("LookingUpCode", "Looking the join code up..."), false);
        // The answer may come after this controller has gone, so the callback holds it weakly.
        const TWeakObjectPtr<ABwMenuPlayerController> WeakThis(this);
        UBwEpicOnlineSubsystem::Get(this)->FindHostOfCode(
            Code,
            [WeakThis](const FString& Address, const FText& Why)
            {
                ABwMenuPlayerController* const Self = WeakThis.Get();
                if (!Self)
                {
                    return;
                }
                if (Address.IsEmpty())
                {
                    Self->ShowStatus(Why, true);
                    BwAppendOnlineLog("join", "codeNotFound", nullptr);
                    return;
                }
                // The address comes from outside the game, so its form is checked before it is
                // used for travel.
                if (!BwIsHostAddress(Address))
                {
                    UE_LOG(LogBwCore, Warning,
                           "The online service gave the join code an "
                           "address that isn't one: not joining.");
                    Self->ShowStatus(LOCTEXT("CodeBadAddress", "That join code's game can't be "
                                                               "reached."),
                                     true);
                    BwAppendOnlineLog("join", "codeNotFound", nullptr);
                    return;
                }
                UE_LOG(LogBwCore, Log, "The join code's game is at %s.", *Address);
                // Goes through JoinGame again so that a looked-up address gets the same travel,
                // status and ticker as one typed by hand.
                Self->JoinGame(Address);
            });
        return;
    }
    UE_LOG(LogBwCore, Log, "Joining %s.", *TravelAddress);
    if (MainMenu)
    {
        MainMenu->SetJoining(true);
        ShowStatus(FText::Format(LOCTEXT("Connecting", "Connecting to {0}..."), FText::FromString(Input)), false);
    }
    BwAppendOnlineLog("join", "started", OneField("how", bCode ? "internet" : "address"));
    BwMarkJoinStart();
    // A hook that is set takes over the opening of the address completely. Otherwise the travel is
    // absolute, so no options are carried over from the current address.
    if (OpenAddressHook())
    {
        OpenAddressHook()(*this, TravelAddress, true);
    }
    else
    {
        ClientTravel(TravelAddress, TRAVEL_Absolute, false);
    }
    // Removes the ticker of an earlier attempt, so that joining twice doesn't leave two running.
    // The fields below then start afresh before the new ticker can read them.
    StopJoinTimeout();
    JoinEndedSeenAt = 0.0;
    LastShownSecond = 0;
    JoinStartSeconds = GetNowSeconds();
    JoinAddress = Input;
    TWeakObjectPtr<ABwMenuPlayerController> WeakThis(this);
    // Runs every JoinCheckInterval until it returns false, which it also does once the controller
    // is gone.
    JoinTicker = FTSTicker::GetCoreTicker().AddTicker(
        FTickerDelegate([WeakThis](const float DeltaTime)
                        { return WeakThis.IsValid() && WeakThis.Get()->TickJoinTimeout(DeltaTime); },
                        [WeakThis] { return WeakThis.IsValid(); }),
        JoinCheckInterval);
}

// Tells three states apart: a connection still pending, which may time out; none pending and no
// travel waiting, which means failure once confirmed; and anything else, which only updates the
// seconds shown. Returning false removes the ticker, so the paths that end here just reset its
// handle.
bool ABwMenuPlayerController::TickJoinTimeout(float)
{
    // Without a menu there is nobody to show progress to, so the watch ends quietly.
    if (!IsValid(this) || IsActorBeingDestroyed() || !MainMenu)
    {
        JoinTicker.Reset();
        return false;
    }
    const double Now = GetNowSeconds();
    const double Elapsed = Now - JoinStartSeconds;
    FWorldContext* const Context = GEngine ? GEngine->GetWorldContextFromWorld(GetWorld()) : nullptr;
    const UPendingNetGame* const Pending = Context ? Context->PendingNetGame.Get() : nullptr;
    if (Pending)
    {
        // The connection is there, so an earlier sighting of "ended" was only a gap and is
        // forgotten.
        JoinEndedSeenAt = 0.0;
        // The limit covers reaching the host only. Once connected, a slow load may take longer
        // than this without being cut off.
        if (!Pending->bSuccessfullyConnected && Elapsed >= JoinTimeoutSeconds)
        {
            // Cancelled before the message is shown; otherwise the connection could still come
            // through after the player was told it had failed.
            GEngine->CancelPending(GetWorld());
            EndJoin(FText::Format(LOCTEXT("JoinTimedOut",
                                          "Couldn't reach the host after {0} seconds. They may have left, be hosting "
                                          "on their home network instead of over the internet, or be on a different "
                                          "build of the game. Check with them, then press Join to try again."),
                                  FText::AsNumber(static_cast<int32>(JoinTimeoutSeconds))),
                    "timedOut");
            return false;
        }
    }
    else if (Elapsed > JoinCheckInterval && (!Context || Context->TravelURL.IsEmpty()))
    {
        // Having nothing pending may be a brief gap between two steps, so the first sighting only
        // notes the time, with 0 meaning "not seen". If the confirm time were 2 seconds, a gap
        // first seen at 5.0 would end the join at the first tick from 7.0 on.
        if (JoinEndedSeenAt <= 0.0)
        {
            JoinEndedSeenAt = Now;
        }
        else if (Now - JoinEndedSeenAt >= JoinEndedConfirmSeconds)
        {
            // The failure's own message says more than the menu can guess.
            UBwConnectionSubsystem* const Connection = UBwConnectionSubsystem::Get(this);
            const FText Why = Connection ? Connection->TakePendingMessage() : FText::GetEmpty();
            EndJoin(!Why.IsEmpty() ? Why
                                   : LOCTEXT("JoinEnded", "The join didn't go through. Check the host is still in the "
                                                          "game, then press Join to try again."),
                    "failed");
            return false;
        }
    }
    // The cast cuts off the fraction, so 3.2 and 3.9 both give 3 and the status changes once a
    // second however often this runs. LastShownSecond starts at 0, which leaves the first
    // "Connecting to" text up for the first second.
    const int32 Seconds = static_cast<int32>(Elapsed);
    if (Seconds == LastShownSecond)
    {
        return true;
    }
    LastShownSecond = Seconds;
    const FText Address = FText::FromString(JoinAddress);
    ShowStatus(
        Elapsed >= JoinSlowSeconds
            ? FText::Format(LOCTEXT("ConnectingSlow", "Still trying to reach {0} ({1} s). Cancel to stop; it "
                                                      "gives up after {2}."),
                            Address, FText::AsNumber(Seconds), FText::AsNumber(static_cast<int32>(JoinTimeoutSeconds)))
            : FText::Format(LOCTEXT("ConnectingFor", "Connecting to {0}... {1} s"), Address, FText::AsNumber(Seconds)),
        false);
    return true;
}

void ABwMenuPlayerController::EndJoin(const FText& Message, const FString& Outcome)
{
    UE_LOG(LogBwCore, Warning, "Joining %s ended: %s", *JoinAddress, *Message.ToString());
    BwAppendOnlineLog("join", Outcome, BwMenuJoinPrivate::OneField("why", Message.ToString()));
    // Called from inside the tick, which returns false straight after and so removes the ticker;
    // only the handle has to be cleared here.
    JoinTicker.Reset();
    JoinEndedSeenAt = 0.0;
    if (MainMenu)
    {
        MainMenu->SetJoining(false);
        ShowStatus(Message, true);
    }
}

void ABwMenuPlayerController::CancelJoin()
{
    // Stopped before the connection is cancelled, so that no later tick takes the missing
    // connection for a failed join and shows an error over "Stopped joining."
    StopJoinTimeout();
    if (GEngine)
    {
        GEngine->CancelPending(GetWorld());
    }
    if (MainMenu)
    {
        BwAppendOnlineLog("join", "cancelled", nullptr);
        MainMenu->SetJoining(false);
        ShowStatus(LOCTEXT("Cancelled", "Stopped joining."), false);
    }
}

void ABwMenuPlayerController::CopyJoinCode()
{
    const UBwEpicOnlineSubsystem* const Online = UBwEpicOnlineSubsystem::Get(this);
    // When the PC isn't signed in, the clipboard is left as it was.
    if (!Online || Online->Status != EBwOnlineStatus::SignedIn)
    {
        return;
    }
    FPlatformApplicationMisc::ClipboardCopy(Online->EpicId);
    ShowStatus(LOCTEXT("CodeCopied", "Your join code is copied: send it to friends, and they paste it in JOIN."),
               false);
}

void ABwMenuPlayerController::StopJoinTimeout()
{
    // JoinGame also comes here on a first attempt, when there is no ticker to remove yet.
    if (JoinTicker.IsValid())
    {
        FTSTicker::RemoveTicker(JoinTicker);
    }
    JoinTicker.Reset();
}

#undef LOCTEXT_NAMESPACE
