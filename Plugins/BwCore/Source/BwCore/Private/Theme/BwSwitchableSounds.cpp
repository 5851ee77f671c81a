/*
 * Filters the slot registry of the default rules down to the sounds in use and keeps the result in
 * a function static. Later calls return the same list without loading the rules again, whether the
 * first call filled it or failed.
 */
#include "Theme/BwSwitchableSounds.h"

#include "BwLog.h"
#include "Theme/BwDefaultGameModeRules.h"
#include "Theme/BwThemeSlotRegistry.h"

const TArray<FBwThemeSlot>& BwSwitchableSounds()
{
    static TArray<FBwThemeSlot> Sounds;
    static bool bBuilt = false;
    if (bBuilt)
    {
        return Sounds;
    }
    // Marked before it is filled: a build that fails is not tried again.
    bBuilt = true;
    FString Error;
    const UBwGameRules* const Rules = BwLoadDefaultRules(Error);
    if (!Rules)
    {
        UE_LOG(LogBwCore, Warning, "No list of the game's sounds (to switch them off): %s.", *Error);
        return Sounds;
    }
    for (FBwThemeSlot& Slot : BwBuildThemeSlotRegistry(*Rules))
    {
        if (Slot.Kind == EBwThemeSlotKind::Sound && Slot.UsedFrom.IsEmpty())
        {
            Sounds.push_back(std::move(Slot));
        }
    }
    return Sounds;
}
