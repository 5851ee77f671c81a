// The aura and Reach sources of a tower or a spot, read from the world's tower context (the simulation's own
// records on the host, the mirrored ones elsewhere) and turned into tower actors for the HUD's windows.

#include "WorldActors/BwAuraSourceViews.h"

#include "Sim/State/BwSimState.h"
#include "Sim/Towers/BwTowerContext.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

TArray<FBwAuraSourceView> BwMakeAuraSourceViews(const UObject* const WorldContextObject,
                                                const TArray<FBwAuraSource>& Sources)
{
    TArray<FBwAuraSourceView> Views;
    Views.reserve(Sources.size());
    for (const FBwAuraSource& Source : Sources)
    {
        // The braces fill the view by position: Strength becomes Bonus and Weight becomes Share. A
        // source whose tower isn't found still gets an entry, so the summed bonus keeps its part.
        Views.push_back(
            {UBwTowerRegistry::FindTower(WorldContextObject, Source.TowerId), Source.Strength, Source.Weight});
    }
    return Views;
}

TArray<FBwAuraSourceView> BwAuraSourcesAtLocation(const UObject* const WorldContextObject, const FVector& Point,
                                                  const ABwTowerBase* const Tower)
{
    TArray<FBwAuraSource> Sources;
    // Id 0 stands for a spot with no tower of its own to leave out.
    FBwTowerContext::GetAuraBonusesAt(Sources, BwTowerListOf(WorldContextObject), Point, Tower ? Tower->SimId : 0);
    return BwMakeAuraSourceViews(WorldContextObject, Sources);
}

float BwAuraBetweenTowers(const ABwTowerBase& Source, const ABwTowerBase* const Receiver)
{
    if (!Receiver)
    {
        return 0.0f;
    }
    const FBwTowerContext& Context = BwTowerListOf(&Source);
    const FBwSimState* const Sim = BwGetSimState(&Source);
    const FBwSimTower* const From = Sim ? Sim->FindTower(Source.SimId) : nullptr;
    const FBwSimTower* const To = Sim ? Sim->FindTower(Receiver->SimId) : nullptr;
    // Both records have to come from the same place: if either tower is missing from the
    // simulation state, both fall back to the actors' SimRecord rather than mixing one of each.
    if (From && To)
    {
        return Context.GetAuraBetween(*From, *To);
    }
    return Context.GetAuraBetween(Source.SimRecord, Receiver->SimRecord);
}

float ABwTowerBase::GetAuraBonus() const
{
    // Takes the context's ready Total, while GetAuraSourceViews turns the Sources of the same call
    // into tower actors.
    return SimId != 0 ? BwTowerListOf(this).GetAuraSources(SimRecord).Total : 0.0f;
}

TArray<FBwAuraSourceView> ABwTowerBase::GetAuraSourceViews() const
{
    if (SimId == 0)
    {
        return {};
    }
    return BwMakeAuraSourceViews(this, BwTowerListOf(this).GetAuraSources(SimRecord).Sources);
}

TArray<FBwAuraSourceView> ABwTowerBase::GetReachSourceViews() const
{
    if (SimId == 0)
    {
        return {};
    }
    // The Reach sources come from GetAuraBonuses, the fire-rate ones from GetAuraSources; the two
    // names are easily swapped.
    return BwMakeAuraSourceViews(this, BwTowerListOf(this).GetAuraBonuses(SimRecord).Sources);
}

float BwSumAuraRangeBonus(const TArray<FBwAuraSourceView>& Sources)
{
    float Sum = 0.0f;
    for (const FBwAuraSourceView& Source : Sources)
    {
        // Two sources of 0.2 with shares 1 and 0.5 add up to 0.3; an empty list gives 0.
        Sum += Source.Share * Source.Bonus;
    }
    return Sum;
}
