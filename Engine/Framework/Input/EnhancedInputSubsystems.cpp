/*
 * Keeps the contexts in use sorted by priority and flattens them into one list of key mappings.
 * Adding, removing and clearing edit AppliedContexts first and then call
 * RequestRebuildControlMappings, which builds the whole list anew and hands it to the player's
 * input. Without an Enhanced Input object the edit still stands, and a later rebuild picks it up.
 */
#include "Input/EnhancedInputSubsystems.h"

#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "Input/EnhancedPlayerInput.h"
#include "Input/InputMappingContext.h"

#include <algorithm>

void UEnhancedInputLocalPlayerSubsystem::AddMappingContext(const UInputMappingContext* MappingContext,
                                                           const int32 Priority, const FModifyContextOptions& Options)
{
    if (!MappingContext)
    {
        return;
    }
    // Taking the old entry out first keeps a context in the list once, and puts it behind its
    // equals when it is added again.
    std::erase_if(AppliedContexts,
                  [MappingContext](const FAppliedContext& Applied) { return Applied.Context.Get() == MappingContext; });
    // The place is before the first strictly lower priority: with 5, 3, 3, 1 applied, a new 3 goes
    // between the last 3 and the 1. With nothing lower it goes at the end.
    const auto Place = std::find_if(AppliedContexts.begin(), AppliedContexts.end(),
                                    [Priority](const FAppliedContext& Applied) { return Applied.Priority < Priority; });
    // The subsystem holds the context while it is in use; nothing changes it through here.
    AppliedContexts.insert(Place, FAppliedContext{const_cast<UInputMappingContext*>(MappingContext), Priority});
    RequestRebuildControlMappings(Options);
}

void UEnhancedInputLocalPlayerSubsystem::RemoveMappingContext(const UInputMappingContext* MappingContext,
                                                              const FModifyContextOptions& Options)
{
    // Comparing sizes tells whether the context was in use; if it wasn't, the mappings and held
    // keys are left alone.
    const size_t Before = AppliedContexts.size();
    std::erase_if(AppliedContexts,
                  [MappingContext](const FAppliedContext& Applied) { return Applied.Context.Get() == MappingContext; });
    if (AppliedContexts.size() != Before)
    {
        RequestRebuildControlMappings(Options);
    }
}

void UEnhancedInputLocalPlayerSubsystem::ClearAllMappings()
{
    AppliedContexts.clear();
    // The rebuild hands over an empty list, which replaces the old mappings. The default options
    // also ignore held keys.
    RequestRebuildControlMappings();
}

bool UEnhancedInputLocalPlayerSubsystem::HasMappingContext(const UInputMappingContext* MappingContext) const
{
    return std::any_of(AppliedContexts.begin(), AppliedContexts.end(),
                       [MappingContext](const FAppliedContext& Applied)
                       { return Applied.Context.Get() == MappingContext; });
}

UEnhancedPlayerInput* UEnhancedInputLocalPlayerSubsystem::GetPlayerInput() const
{
    const ULocalPlayer* const LocalPlayer = GetLocalPlayer();
    const APlayerController* const Controller = LocalPlayer ? LocalPlayer->GetPlayerController() : nullptr;
    return Controller ? Cast<UEnhancedPlayerInput>(Controller->PlayerInput.Get()) : nullptr;
}

void UEnhancedInputLocalPlayerSubsystem::RequestRebuildControlMappings(const FModifyContextOptions& Options)
{
    UEnhancedPlayerInput* const PlayerInput = GetPlayerInput();
    if (!PlayerInput)
    {
        return;
    }
    TArray<FEnhancedActionKeyMapping> Mappings;
    for (const FAppliedContext& Applied : AppliedContexts)
    {
        if (!Applied.Context)
        {
            continue;
        }
        for (const FEnhancedActionKeyMapping& Mapping : Applied.Context->GetMappings())
        {
            // One incomplete mapping is left out without dropping the rest of its context.
            // Mappings of the same key in several contexts are all kept.
            if (Mapping.Action && Mapping.Key.IsValid())
            {
                Mappings.push_back(Mapping);
            }
        }
    }
    if (Options.bIgnoreAllPressedKeysUntilRelease)
    {
        PlayerInput->IgnoreHeldKeysUntilReleased();
    }
    PlayerInput->SetEnhancedActionMappings(std::move(Mappings));
}
