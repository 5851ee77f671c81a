// The combos this player knows: the profile's, and those made since, which the HUD's new-combo marks read.
#include "Engine/World.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwComboKeys.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwGameRules.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerQueries.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>
#include <utility>

// The flag makes this a one-time read of the profile, so later profile changes don't reach the set
// from here. Keys go in canonical form, the form the lookups below use too.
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
    // Without the seeding, combos already in the profile would read as new. With no game state or
    // rules the answer is false.
    EnsureKnownCombos();
    const ABwGameState* const State = BwGetGameState(GetWorld());
    return State && State->Rules && BwIsNewComboKey(BwCanonicalComboKey(Key), KnownCombos, *State->Rules);
}

// Hands out the member list itself, which a later call may clear and refill. Its entries are weak,
// so check each before use.
const TArray<TWeakObjectPtr<ABwTowerBase>>& ABwPlayerController::GetNewComboTowers()
{
    EnsureKnownCombos();
    const UBwTowerRegistry* const Registry = UWorld::GetSubsystem<UBwTowerRegistry>(GetWorld());
    const int64 Version = Registry ? Registry->TowerVersion : 0;
    const int32 Known = static_cast<int32>(KnownCombos.size());
    // The methods here only insert into the set, so an unchanged count means unchanged keys. With
    // the registry's version also the same, the last list is returned without the pair search.
    if (Version == NewComboRegistryVersion && Known == NewComboKnownCount)
    {
        return NewComboTowers;
    }
    NewComboRegistryVersion = Version;
    NewComboKnownCount = Known;
    NewComboTowers.clear();
    const ABwGameState* const State = BwGetGameState(GetWorld());
    const ABwPlayerState* const Me = BwGetPlayerState(this);
    if (!State || !State->Rules || !Me)
    {
        return NewComboTowers;
    }
    const UBwGameRules& Rules = *State->Rules;
    const TArray<FBwBeaconBeam>& Beams = BwGetBeaconBeams(this, Rules.Merge);

    // Towers with equal roles share a group, so each pair of groups is asked once.
    struct FOwnTower
    {
        ABwTowerBase* Tower = nullptr;
        int32 Group = 0;
        bool bBeamEnd = false;
    };
    TArray<FOwnTower> Own;
    TArray<TArray<EBwTowerRole>> Groups;
    for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        if (!Tower || Tower->Spec.Traits.empty() || Tower->GetOwningPlayer() != Me)
        {
            continue;
        }
        const TArray<EBwTowerRole> Roles = Tower->Spec.GetRoles();
        const auto Found = std::find(Groups.begin(), Groups.end(), Roles);
        // Taken before the push: for a role list not seen yet, the distance to the end is the
        // index it is about to get. Towers with roles R, R, S get groups 0, 0, 1.
        const int32 Group = static_cast<int32>(Found - Groups.begin());
        if (Found == Groups.end())
        {
            Groups.push_back(Roles);
        }
        const bool bEnd = std::any_of(Beams.begin(), Beams.end(),
                                      [Tower](const FBwBeaconBeam& Beam)
                                      { return Beam.TowerA == Tower->SimId || Beam.TowerB == Tower->SimId; });
        Own.push_back({Tower, Group, bEnd});
    }
    // Keyed by ordered pair, since the recipe is A's roles followed by B's: (0, 1) and (1, 0) are
    // asked separately. Ten towers in two groups need at most 4 answers for their 90 pairings.
    TMap<std::pair<int32, int32>, bool> Answers;
    for (const FOwnTower& A : Own)
    {
        if (!A.Tower->StandsInBeam(Beams, Rules.Merge))
        {
            continue;
        }
        for (const FOwnTower& B : Own)
        {
            // Compares towers, not groups, so two separate towers with equal roles are still tried
            // together. A beam's end tower is never the partner B.
            if (B.Tower == A.Tower || B.bBeamEnd)
            {
                continue;
            }
            const std::pair<int32, int32> Pair(A.Group, B.Group);
            auto Answer = Answers.find(Pair);
            if (Answer == Answers.end())
            {
                TArray<EBwTowerRole> Recipe = Groups[A.Group];
                Recipe.insert(Recipe.end(), Groups[B.Group].begin(), Groups[B.Group].end());
                const FString Key = BwCanonicalComboKey(BwComboKeyOfRecipe(Recipe));
                // An empty key counts as not new, and that answer is kept as well.
                Answer = Answers.emplace(Pair, !Key.IsEmpty() && BwIsNewComboKey(Key, KnownCombos, Rules)).first;
            }
            if (Answer->second)
            {
                NewComboTowers.push_back(A.Tower);
                // One new partner is enough, and stopping here keeps A from being listed twice.
                break;
            }
        }
    }
    return NewComboTowers;
}
