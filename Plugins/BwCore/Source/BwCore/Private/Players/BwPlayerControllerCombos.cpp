// The combos this player knows: the profile's, and those made since, which the HUD's new-combo marks read.
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Profile/BwComboKeys.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwGameRules.h"

void ABwPlayerController::EnsureKnownCombos()
{
    if (bKnownCombosSeeded)
    {
        return;
    }
    bKnownCombosSeeded = true;
    for (const FString& Key : UBwPlayerProfile::Get()->Combos)
    {
        KnownCombos.insert(BwCanonicalComboKey(Key));
    }
}

void ABwPlayerController::AddKnownCombo(const FString& Key)
{
    EnsureKnownCombos();
    KnownCombos.insert(BwCanonicalComboKey(Key));
}

bool ABwPlayerController::IsNewCombo(const FString& Key)
{
    EnsureKnownCombos();
    const ABwGameState* const State = BwGetGameState(GetWorld());
    return State && State->Rules && BwIsNewComboKey(BwCanonicalComboKey(Key), KnownCombos, *State->Rules);
}
