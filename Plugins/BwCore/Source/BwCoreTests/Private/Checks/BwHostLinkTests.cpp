/*
 * Checks the quiet threshold and its texts as plain functions, then walks one connection subsystem
 * through a series of endings. The subsystem holds a single pending message that taking empties,
 * so the steps build on each other and their order matters. The game instance must be initialised
 * before the subsystem is fetched, and is shut down on both ways out.
 */
#include "AutomationTest.h"
#include "Engine/GameInstance.h"
#include "Hud/BwHostSilenceTexts.h"
#include "Online/BwConnectionSubsystem.h"
#include "Players/BwHostLink.h"
#include "Players/BwPlayerNotice.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

// A joiner's side of a host that goes quiet or leaves: when the host counts as quiet, the silence banner, and the
// message the menu shows after the game ends that way.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwHostLinkTest, "Brambleward.Coop.HostLeaves",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwHostLinkTest::RunTest(const FString& /*Parameters*/)
{
    TestFalse("a connection that has just spoken isn't quiet", BwIsHostQuiet(0.0));
    // Together with the next check this requires BwHostQuietSeconds to be more than 2.
    TestFalse("a hitch of a second or two isn't the host gone", BwIsHostQuiet(1.0) || BwIsHostQuiet(2.0));
    TestTrue("the quiet starts at QuietSeconds", BwIsHostQuiet(BwHostQuietSeconds));
    TestFalse("just under it isn't", BwIsHostQuiet(BwHostQuietSeconds - 0.001));
    TestTrue("a connection that isn't a joined player's (-1) is never quiet", !BwIsHostQuiet(-1.0));
    // The seconds are cut off, not rounded: 7.9 reads as 7, not 8.
    TestTrue("the banner says how long, in whole seconds", BwHostSilenceText(7.9).Contains("7 s"));
    TestTrue("and what to do", BwHostQuietText().Contains("leave"));
    TestTrue("the host's goodbye gets a moment to leave the wire", BwHostGoodbyeSeconds > 0.0f);

    // The strong pointer keeps the garbage collector from taking the instance while the check uses
    // it.
    const TStrongObjectPtr<UGameInstance> GameInstance(NewObject<UGameInstance>());
    GameInstance->Init();
    UBwConnectionSubsystem* const Connection = UBwConnectionSubsystem::Get(GameInstance.Get());
    if (Connection == nullptr)
    {
        AddError("A fresh game instance has a connection subsystem");
        GameInstance->Shutdown();
        return false;
    }
    const FText Failure = FText::FromString("The connection to the host dropped.");
    TestTrue("nothing to say at first", Connection->TakePendingMessage().IsEmpty());
    // The goodbye comes before the failure, as when a host leaves and the connection then closes.
    // The later, vaguer message must not replace the first.
    Connection->OnHostLeaving();
    Connection->SetPendingMessage(Failure);
    TestEqual("the host's goodbye holds when the connection then closes", Connection->TakePendingMessage(),
              BwHostLeftGameText());
    TestTrue("a reason is shown once", Connection->TakePendingMessage().IsEmpty());
    Connection->SetPendingMessage(Failure);
    TestEqual("without a goodbye the failure's own reason is shown", Connection->TakePendingMessage(), Failure);
    Connection->OnHostLeaving();
    // The text itself is dropped here; the taking is what counts. It must also clear the mark left
    // by the goodbye, or the failure set next would be held back.
    Connection->TakePendingMessage();
    Connection->SetPendingMessage(Failure);
    TestEqual("a goodbye shown at the menu doesn't hide the next game's failure", Connection->TakePendingMessage(),
              Failure);
    Connection->NoteQuietHostLeave();
    TestEqual("leaving a quiet host says why", Connection->TakePendingMessage(), BwLeftQuietHostText());
    // If both texts were the same, the comparisons above couldn't tell which reason had been
    // given.
    TestFalse("the two reasons differ", BwHostLeftGameText().EqualTo(BwLeftQuietHostText()));
    GameInstance->Shutdown();
    return !HasAnyErrors();
}
