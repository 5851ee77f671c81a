// The AI kinds the host screen offers: the rules' own and the personas the packs hold, offered again when a theme
// change may have brought other packs.
#include "AI/BwPersonaPacks.h"
#include "BwLog.h"
#include "Menu/BwMenuPlayerController.h"
#include "Menu/SBwMainMenu.h"
#include "Rules/BwGameRules.h"

#include <algorithm>

// Without rules nothing is offered; without the persona subsystem the rules' own AIPlayers stand
// alone.
TArray<FBwAIPersonality> ABwMenuPlayerController::GetOfferedAIKinds() const
{
    if (!MenuRules)
    {
        return {};
    }
    UBwPersonaSubsystem* const Personas = UBwPersonaSubsystem::Get(this);
    return Personas ? Personas->GetPersonalities(*MenuRules) : MenuRules->AIPlayers;
}

void ABwMenuPlayerController::WatchPersonas()
{
    if (UBwPersonaSubsystem* const Personas = UBwPersonaSubsystem::Get(this))
    {
        // The weak lambda does nothing once this controller is gone. The handle is kept because
        // StopWatchingPersonas needs it to remove this one binding.
        PersonasChangedHandle = Personas->OnPersonasChanged.AddWeakLambda(this, [this] { HandlePersonasChanged(); });
    }
}

void ABwMenuPlayerController::StopWatchingPersonas()
{
    if (UBwPersonaSubsystem* const Personas = UBwPersonaSubsystem::Get(this))
    {
        Personas->OnPersonasChanged.Remove(PersonasChangedHandle);
    }
    // Reset even when the subsystem is already gone, so no stale handle stays behind.
    PersonasChangedHandle.Reset();
}

// Drops the chosen AI kinds that are no longer offered, then sends the menu the new options and
// the shortened choice. Without rules nothing is offered, so the whole choice is cleared.
void ABwMenuPlayerController::HandlePersonasChanged()
{
    const TArray<FBwAIPersonality> Offered = GetOfferedAIKinds();
    const auto IsOffered = [&Offered](const FName Id)
    {
        return std::any_of(Offered.begin(), Offered.end(),
                           [Id](const FBwAIPersonality& Personality) { return Personality.Id == Id; });
    };
    const size_t Before = ChosenAI.size();
    // remove_if moves the kept ids forward in their old order and erase cuts off the rest. An id
    // chosen twice is kept or dropped both times.
    ChosenAI.erase(
        std::remove_if(ChosenAI.begin(), ChosenAI.end(), [&IsOffered](const FName Id) { return !IsOffered(Id); }),
        ChosenAI.end());
    UE_LOG(LogBwCore, Log, "AI kinds offered again: %d (%d chosen ones gone).", static_cast<int32>(Offered.size()),
           static_cast<int32>(Before - ChosenAI.size()));
    RefreshHostAIOptions();
    if (MainMenu)
    {
        MainMenu->SetHostChosenAI(ChosenAI);
    }
}

void ABwMenuPlayerController::RefreshHostAIOptions()
{
    if (MainMenu && MenuRules)
    {
        MainMenu->SetHostAIOptions(GetOfferedAIKinds());
    }
}
