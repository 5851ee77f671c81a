/*
 * Plans what taking parts out of a merged tower would give, by forwarding each request to a
 * planner function held in one static pointer. The accessor returns that pointer by reference, so
 * the same call serves to install a planner and to read it.
 */
#include "Players/BwTakeOutOption.h"

#include "WorldActors/BwTowerBase.h"

#include <cmath>

FBwTakeOutPlanner& BwTakeOutPlanner()
{
    static FBwTakeOutPlanner Planner = nullptr;
    return Planner;
}

FBwTakeOutOption BwPlanTakeOut(const ABwTowerBase& Tower, const EBwTowerRole Role, const UBwGameRules& Rules,
                               const ABwPlayerState* const Player)
{
    FBwTakeOutOption Option;
    if (const FBwTakeOutPlanner Planner = BwTakeOutPlanner())
    {
        Option = Planner(Tower, Role, Rules, Player);
    }
    else
    {
        Option.Why = "It can't be taken apart.";
    }
    // Set after the planner has answered, so the option names the requested kind on the refused
    // path too.
    Option.Role = Role;
    return Option;
}

TArray<FBwTakeOutOption> BwPlanTakeOutOptions(const ABwTowerBase& Tower, const UBwGameRules& Rules,
                                              const ABwPlayerState* const Player)
{
    TArray<FBwTakeOutOption> Options;
    for (const auto& Entry : Tower.Spec.CountPartsByRole())
    {
        Options.push_back(BwPlanTakeOut(Tower, Entry.first, Rules, Player));
    }
    return Options;
}

bool BwIsBeyondMoveReach(const FBwTowerSpec& Part, const FBwTowerSpec& Rest, const FVector& NewSpot,
                         const FVector& OldSpot)
{
    const double DX = NewSpot.X - OldSpot.X;
    const double DY = NewSpot.Y - OldSpot.Y;
    // Height is ignored and touching counts as clear: radii 100 and 50 with a shift of (90, 120)
    // give 150 >= 150, which is true.
    return std::sqrt(DX * DX + DY * DY) >= static_cast<double>(Part.FootprintRadius) + Rest.FootprintRadius;
}
