#include "Match/BwTakeOutPlanner.h"

#include "Match/BwMergePlanningTakeApart.h"
#include "Players/BwMergeTowerList.h"
#include "Players/BwPlayerState.h"
#include "Players/BwTakeOutOption.h"
#include "WorldActors/BwTowerBase.h"

namespace BwTakeOutPlannerPrivate
{
// With the asking player's ranks, else the owner's, as the host plans it (ABwGameMode::TryExtractTower); towers
// merged again from several parts are named in the active theme's words, as the rest of the player's screen is.
FBwTakeOutOption PlanTakeOut(const ABwTowerBase& Tower, const EBwTowerRole Role, const UBwGameRules& Rules,
                             const ABwPlayerState* const Player)
{
    const ABwPlayerState* const Trainee = Player ? Player : Tower.GetOwningPlayer();
    FBwPartRebuilding Rebuilding;
    if (Trainee)
    {
        Rebuilding.SkillRankOf = [Trainee](const FName Node) { return Trainee->GetSkillRank(Node); };
    }
    Rebuilding.ThemeNaming = BwGetActiveThemeNamingRules(&Tower);
    const FBwTakeApartPlan Plan = BwTakeApartTower(Tower.Spec, Tower.TotalSpent, Role, &Rules, Rebuilding);
    FBwTakeOutOption Option;
    Option.Role = Role;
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
    BwTakeOutPlanner() = &BwTakeOutPlannerPrivate::PlanTakeOut;
}
