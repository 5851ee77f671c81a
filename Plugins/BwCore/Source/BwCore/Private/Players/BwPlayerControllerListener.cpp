/*
 * Lends out the controller's tower volumes for changing and its selected tower for reading only.
 */
#include "Players/BwPlayerController.h"
#include "WorldActors/BwTowerBase.h"

FBwTowerVolumes& ABwPlayerController::GetTowerVolumes()
{
    return TowerVolumes;
}

const ABwTowerBase* ABwPlayerController::GetSelectedTower() const
{
    return SelectedTower.Get();
}
