/*
 * Plans taking one role's part out of a tower, leaving the tower itself unchanged, and packs the
 * part, the rest and any refusal into one option.
 */
#include "Match/BwTakeOutPlanner.h"

#include "Match/BwMergePlanningTakeApart.h"
#include "Players/BwMergeTowerList.h"
#include "Players/BwPlayerState.h"
#include "Players/BwTakeOutOption.h"
#include "WorldActors/BwTowerBase.h"

FBwPartRebuilding BwTakeOutRebuilding(const ABwTowerBase& Tower, const ABwPlayerState* const Player)
{
    const ABwPlayerState* const Trainee = Player ? Player : Tower.GetOwningPlayer();
    FBwPartRebuilding Rebuilding;
    if (Trainee)
    {
        // The lambda keeps a bare pointer to the player state, so the rebuilding must not be used
        // after that player state is gone.
        Rebuilding.SkillRankOf = [Trainee](const FName Node) { return Trainee->GetSkillRank(Node); };
    }
    Rebuilding.ThemeNaming = BwGetActiveThemeNamingRules(&Tower);
    return Rebuilding;
}

namespace BwTakeOutPlannerPrivate
{
// As the host plans it (ABwGameMode::TryExtractTower).
FBwTakeOutOption PlanTakeOut(const ABwTowerBase& Tower, const EBwTowerRole Role, const UBwGameRules& Rules,
                             const ABwPlayerState* const Player)
{
    const FBwPartRebuilding Rebuilding = BwTakeOutRebuilding(Tower, Player);
    const FBwTakeApartPlan Plan = BwTakeApartTower(Tower.Spec, Tower.TotalSpent, Role, &Rules, Rebuilding);
    FBwTakeOutOption Option;
    Option.Role = Role;
    // The fields below are filled whether or not the plan was refused; Why carries the refusal.
    Option.Why = Plan.Refusal;
    Option.Part = Plan.Taken.Spec;
    Option.PartLevel = Plan.Taken.Level;
    Option.PartCount = Plan.Taken.PartCount;
    Option.Rest = Plan.Rest.Spec;
    Option.RestCount = Plan.Rest.PartCount;
    return Option;
}
} // namespace BwTakeOutPlannerPrivate

void BwInstallTakeOutPlanner()
{
    // Assigns through the reference the call returns, so PlanTakeOut's signature has to stay the
    // one that slot takes.
    BwTakeOutPlanner() = &BwTakeOutPlannerPrivate::PlanTakeOut;
}
