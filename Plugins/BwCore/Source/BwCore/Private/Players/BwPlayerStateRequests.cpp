/*
 * Takes in what a player sends about themselves and stores only a bounded or checked form of it.
 * Each setter returns without effect unless it runs with authority, then trims, filters or clears
 * the input instead of refusing it whole. Skill ranks arrive at ApplySkillRanks, which either
 * hands over to RollRandomSkillTree or passes the list to SetSkillRanks; both ways end in
 * SetSkillRanks.
 */
#include "BwLog.h"
#include "GameFramework/Controller.h"
#include "Kismet/GameplayStatics.h"
#include "Players/BwGameState.h"
#include "Players/BwMutatorList.h"
#include "Players/BwPlayerState.h"
#include "Players/BwRows.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwSkillPoints.h"
#include "WorldActors/BwCosmeticsRules.h"

#include <algorithm>

namespace BwPlayerStateRequestsLocal
{
constexpr size_t MostBenchedTowers = 64;
constexpr size_t MostMapBests = 32;

// Copies at most Most elements from the front: 70 names with a limit of 64 keep the first 64, and
// a shorter list is copied whole, since the end is never set beyond List.size().
template <class T>
TArray<T> FirstOf(const TArray<T>& List, const size_t Most)
{
    return TArray<T>(List.begin(), List.begin() + static_cast<std::ptrdiff_t>(std::min(List.size(), Most)));
}

const UBwGameRules* RulesOf(const ABwPlayerState& Player)
{
    const ABwGameState* const State = Cast<ABwGameState>(UGameplayStatics::GetGameState(&Player));
    return State ? State->Rules.Get() : nullptr;
}

} // namespace BwPlayerStateRequestsLocal

void ABwPlayerState::SetBenchedTowers(const TArray<FName>& Benched)
{
    if (HasAuthority())
    {
        BenchedTowers = BwPlayerStateRequestsLocal::FirstOf(Benched, BwPlayerStateRequestsLocal::MostBenchedTowers);
    }
}

void ABwPlayerState::SetMapBests(const TArray<FBwMapBest>& Bests)
{
    if (HasAuthority())
    {
        MapBests = BwPlayerStateRequestsLocal::FirstOf(Bests, BwPlayerStateRequestsLocal::MostMapBests);
    }
}

void ABwPlayerState::SetCosmetics(const FBwCosmetics& Chosen)
{
    if (HasAuthority())
    {
        Cosmetics = BwKnownCosmetics(Chosen);
    }
}

void ABwPlayerState::SetIntent(const FBwPlayerIntent& InIntent)
{
    if (!HasAuthority())
    {
        return;
    }
    // The whole intent is stored first and only its row is cleared when it doesn't hold up, so the
    // other fields still reach the other machines.
    Intent = InIntent;
    // A negative BuildTowerIndex means no tower is chosen. RowCount and RowLooks are reset
    // together because readers need the looks to match the count.
    if (Intent.BuildTowerIndex < 0 || !BwRowLooksMatchCount(Intent.RowLooks, Intent.RowCount))
    {
        Intent.RowCount = 0;
        Intent.RowLooks.clear();
    }
    ForceNetUpdate();
}

// The mutator decides which ranks count: with it on, the sent list is ignored. Without a game
// state or rules the random branch is skipped, and SetSkillRanks then clears the ranks.
void ABwPlayerState::ApplySkillRanks(const TArray<FBwSkillRank>& Ranks)
{
    if (!HasAuthority())
    {
        return;
    }
    const ABwGameState* const State = Cast<ABwGameState>(UGameplayStatics::GetGameState(this));
    const bool bRandomTree =
        State && State->Rules &&
        std::find(State->Mutators.begin(), State->Mutators.end(), BwRandomSkillTreeId()) != State->Mutators.end();
    if (bRandomTree)
    {
        // Must be set before the call below, which returns at once while the flag is false.
        bRandomSkillTree = true;
        RollRandomSkillTree();
        return;
    }
    SetSkillRanks(Ranks);
    // Counted after the filter, so the log shows how many of the sent entries were kept.
    const int32 Kept = static_cast<int32>(SkillRanks.size());
    UE_LOG(LogBwCore, Log, "%s plays with %d skill rank%s above the first (of %d sent).", *GetPlayerName(), Kept,
           Kept == 1 ? "" : "s", static_cast<int32>(Ranks.size()));
}

void ABwPlayerState::SetSkillRanks(const TArray<FBwSkillRank>& Ranks)
{
    using namespace BwPlayerStateRequestsLocal;
    if (!HasAuthority())
    {
        return;
    }
    const UBwGameRules* const Rules = RulesOf(*this);
    if (!Rules)
    {
        // Without rules no node can be checked: nothing above the first rank stands.
        SkillRanks.clear();
        return;
    }
    // The list is replaced, not merged, so a node missing from the new ranks falls back to rank 1.
    SkillRanks = Rules->FilterOpenRanks(Ranks);
}
