// The enemy and summon cards' picks: a summon picked on the map, and a card whose enemy died or whose summon is
// gone closing by itself.

#include "Players/BwPlayerController.h"

#include "Engine/World.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"
#include "WorldActors/BwTowerViews.h"

// Makes the summon card's subject a pair of tower and id, because a summon is an entry in its
// tower's Summons list and is found again by id each time.
void ABwPlayerController::PickSummon(ABwTowerBase* const Tower, const int32 SummonId)
{
    // The reset has to come before the two fields are set: CloseGoneCardSubject closes a card with
    // the same call, so a pick made ahead of it would be lost.
    ResetPickState();
    CardSummonTower = Tower;
    CardSummonId = SummonId;
}

bool ABwPlayerController::FindSummonNearCursor(float& OutDistance, const float MaxPixels, ABwTowerBase*& OutTower,
                                               int32& OutId) const
{
    // OutDistance is both the limit and the best so far. From 40, a summon at 25 pixels lowers it
    // to 25 and one at 30 is then passed over; one at exactly 40 never counts.
    OutDistance = MaxPixels;
    OutTower = nullptr;
    OutId = 0;
    FVector2D Mouse;
    if (!GetWorld() || !GetPointerPosition(Mouse))
    {
        return false;
    }
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        if (!Tower || Tower->IsActorBeingDestroyed())
        {
            continue;
        }
        for (const FBwSummonView& Summon : Tower->Summons)
        {
            FVector2D Screen;
            if (!ProjectWorldLocationToScreen(FVector(Summon.Location) + FVector(0.0, 0.0, 90.0), Screen))
            {
                continue;
            }
            const float Distance = static_cast<float>((Screen - Mouse).Size());
            if (Distance < OutDistance)
            {
                OutDistance = Distance;
                OutTower = Tower;
                OutId = Summon.Id;
            }
        }
    }
    return OutTower != nullptr;
}

bool ABwPlayerController::CloseGoneCardSubject()
{
    if (const ABwEnemy* const Enemy = InspectedEnemy.Get();
        Enemy && (!Enemy->IsAliveForShow() || Enemy->IsActorBeingDestroyed()))
    {
        ResetPickState();
        return true;
    }
    const ABwTowerBase* const Tower = CardSummonTower.Get();
    if (!Tower)
    {
        return false;
    }
    // A summon still listed under the id keeps its card open, whatever else in the list has
    // changed.
    for (const FBwSummonView& Summon : Tower->Summons)
    {
        if (Summon.Id == CardSummonId)
        {
            return false;
        }
    }
    // Only once the tower's summons have come: before that an empty list says nothing.
    if (!Tower->HasSpec())
    {
        return false;
    }
    ResetPickState();
    return true;
}
