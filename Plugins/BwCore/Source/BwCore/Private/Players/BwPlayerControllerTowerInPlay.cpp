// Why a tower kind is in play for this player: the tower book's gate shows it beside a kind the player has
// towers of, standing or inside merges, and what to do before the kind can leave the bar.
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwTowersInPlayNotice.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

FText ABwPlayerController::GetTowerInPlayLabel(const int32 TowerIndex) const
{
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const ABwPlayerState* const Me = BwGetPlayerState(this);
    if (!State || !State->Rules || !Me || TowerIndex < 0 ||
        TowerIndex >= static_cast<int32>(State->Rules->Towers.size()) || !State->Rules->Towers[TowerIndex])
    {
        return FText();
    }
    const UBwTowerDefinition& Kind = *State->Rules->Towers[TowerIndex];
    TArray<const FBwTowerSpec*> Mine;
    for (const ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        if (Tower && Tower->HasSpec() && Tower->GetOwningPlayer() == Me)
        {
            Mine.push_back(&Tower->Spec);
        }
    }
    const FString Name = BwGetThemedTowerName(BwGetActiveThemeVoice(this), Kind.Spec);
    return FText::FromString(BwDescribeStandingTowers(Name, BwCountTowersWithRole(Kind.Spec.Look, Mine)));
}
