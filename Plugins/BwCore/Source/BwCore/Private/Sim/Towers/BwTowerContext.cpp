#include "Sim/Towers/BwTowerContext.h"

#include "FrameProfile/BwFrameProfile.h"
#include "Math/MathUtility.h"
#include "Rules/BwGameRules.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Towers/BwTowerSpeed.h"

#include <algorithm>
#include <functional>

namespace BwTowerContextPrivate
{
// Without rules several bonuses stack at half each: not the rules' default, which is a gentler 0.25.
constexpr float NoRulesStackFalloff = 0.5f;

bool HasTraits(const FBwSimTower& Tower)
{
    return !Tower.Spec.Traits.empty();
}

// The tamed scaling keeps an aura within its cap while it is on and the cap is set.
float CapAuraStrength(const float Strength, const UBwGameRules* const Rules)
{
    if (Rules && Rules->Tamed.bOn && Rules->Tamed.AuraCap > 0.0f)
    {
        return FMath::Min(Strength, Rules->Tamed.AuraCap);
    }
    return Strength;
}

// A tower that an Overcharge aura may pick: one that attacks, summons or eats.
bool IsOverchargeReceiver(const FBwSimTower& Tower)
{
    return HasTraits(Tower) && (Tower.Spec.Delivery != EBwDelivery::None || Tower.Spec.HasTrait(EBwTrait::Summon) ||
                                Tower.Spec.HasTrait(EBwTrait::Eat));
}

// Whether A comes before B among an Overcharge aura's candidates: more gold first, then the lower id.
bool IsMoreValuable(const FBwSimTower& A, const FBwSimTower& B)
{
    return A.TotalSpent != B.TotalSpent ? A.TotalSpent > B.TotalSpent : A.Id < B.Id;
}

// A cached list that no longer holds: the refill is counted and the caller fills Sources again.
void ForgetSourceList(FBwAuraSourceList& List)
{
    BwFrameProfile::AddCount(EBwFrameCounter::BuffMisses, 1);
    List.Sources.clear();
}

// Sorts and weighs the filled sources and keys the list to the context.
void FinishSourceList(FBwAuraSourceList& List, const FBwTowerContext& Context, const double ValidUntil)
{
    FBwAuraSourceList::SortAndWeigh(List.Sources, Context.GetAuraStackFalloff());
    List.Total = FBwAuraSourceList::GetTotal(List.Sources);
    List.BuiltAtVersion = Context.BuiltAtVersion;
    List.Rules = Context.Rules;
    List.ValidUntil = ValidUntil;
}

// Fills a tower's fire-rate aura sources again: every giver's aura on it, valid until the surge or the first crit
// pulse among them ends. Apart from GetAuraSources, which every tower's turn asks and rarely finds stale.
void FillAuraSources(const FBwTowerContext& Context, const FBwSimTower& Tower, FBwAuraSourceList& Cache)
{
    const FBwScopedPhaseTimer Timer(EBwFramePhase::DeepBuffRebuild);
    double ValidUntil = std::numeric_limits<double>::max();
    if (Context.SurgeUntil > Context.SimTime)
    {
        ValidUntil = Context.SurgeUntil;
    }
    for (const int32 Index : Context.GetAuraGiverIndexes())
    {
        const FBwSimTower* const Giver = Context.Towers[Index];
        const float Strength = Context.GetAuraBetween(*Giver, Tower);
        if (!(Strength > 0.0f))
        {
            continue;
        }
        Cache.Sources.push_back(FBwAuraSource{Giver->Id, Giver->Location, Strength, 1.0f});
        if (Giver->AuraPulseUntil > Context.SimTime)
        {
            ValidUntil = FMath::Min(ValidUntil, Giver->AuraPulseUntil);
        }
    }
    FinishSourceList(Cache, Context, ValidUntil);
}

// Fills a tower's reach sources again: every other tower whose reach bonus reaches it. Apart from
// GetAuraBonuses, which every range look-up asks.
void FillReachSources(const FBwTowerContext& Context, const FBwSimTower& Tower, FBwAuraSourceList& Cache)
{
    const FBwScopedPhaseTimer Timer(EBwFramePhase::DeepBuffRebuild);
    for (const int32 Index : Context.GetReachGiverIndexes())
    {
        const FBwSimTower* const Giver = Context.Towers[Index];
        if ((Tower.Id != 0 && Tower.Id == Giver->Id) || !Giver->AuraReaches(Tower.Location, Context.Rules))
        {
            continue;
        }
        Cache.Sources.push_back(
            FBwAuraSource{Giver->Id, Giver->Location, Giver->GetStats(Context.Rules).RangeBonus, 1.0f});
    }
    // Reach never runs out by time.
    FinishSourceList(Cache, Context, std::numeric_limits<double>::max());
}

// Finds the towers the tower's bonus can touch again: those within its aura's range as GetAuraBetween measures it,
// and whether its reach reaches any other. Nothing either test reads changes before the tower version does.
void FillTouchList(const FBwTowerContext& Context, const FBwSimTower& Tower, FBwTouchList& List)
{
    List.AuraIndexes.clear();
    List.bReachTouches = false;
    const bool bGivesAura = HasTraits(Tower) && Tower.Spec.HasTrait(EBwTrait::Aura);
    bool bGlobal = false;
    float Reach = 0.0f;
    if (bGivesAura)
    {
        const FBwTowerStats& Stats = Tower.GetStats(Context.Rules);
        bGlobal = Stats.bAuraGlobal;
        Reach = Context.GetRangeWithAuras(Tower, Stats.Range);
    }
    for (size_t Index = 0; Index < Context.Towers.size(); ++Index)
    {
        const FBwSimTower* const Other = Context.Towers[Index];
        if (!Other || Other == &Tower || Other->Id == Tower.Id)
        {
            continue;
        }
        if (bGivesAura && (bGlobal || !(FVector::Dist2D(Tower.Location, Other->Location) > Reach)))
        {
            List.AuraIndexes.push_back(static_cast<int32>(Index));
        }
        if (!List.bReachTouches && Tower.AuraReaches(Other->Location, Context.Rules))
        {
            List.bReachTouches = true;
        }
    }
    List.BuiltAtVersion = Context.BuiltAtVersion;
    List.Rules = Context.Rules;
}
} // namespace BwTowerContextPrivate

// ---- Source lists

void FBwAuraSourceList::Sort(TArray<FBwAuraSource>& Sources)
{
    std::sort(Sources.begin(), Sources.end(),
              [](const FBwAuraSource& A, const FBwAuraSource& B)
              {
                  if (A.Strength != B.Strength)
                  {
                      return A.Strength > B.Strength;
                  }
                  if (A.Location.Y != B.Location.Y)
                  {
                      return A.Location.Y < B.Location.Y;
                  }
                  return A.Location.X < B.Location.X;
              });
}

void FBwAuraSourceList::SortAndWeigh(TArray<FBwAuraSource>& Sources, const float Falloff)
{
    Sort(Sources);
    float Weight = 1.0f;
    for (FBwAuraSource& Source : Sources)
    {
        Source.Weight = Weight;
        Weight *= Falloff;
    }
}

float FBwAuraSourceList::GetTotal(const TArray<FBwAuraSource>& Sources)
{
    float Total = 0.0f;
    for (const FBwAuraSource& Source : Sources)
    {
        Total += Source.Strength * Source.Weight;
    }
    return Total;
}

float BwStackWithFalloff(const std::span<float> Values, const float Falloff)
{
    std::sort(Values.begin(), Values.end(), std::greater<float>());
    float Total = 0.0f;
    float Factor = 1.0f;
    for (const float Value : Values)
    {
        Total += Value * Factor;
        Factor *= Falloff;
    }
    return Total;
}

// ---- Global bonuses

float FBwTowerContext::GetAuraStackFalloff() const
{
    return Rules ? Rules->AuraStackFalloff : BwTowerContextPrivate::NoRulesStackFalloff;
}

float FBwTowerContext::GetGlobalAuraBonus() const
{
    StackScratch.clear();
    const bool bSurging = SurgeUntil > SimTime;
    for (const FBwSimTower* const Tower : Towers)
    {
        if (!Tower || !BwTowerContextPrivate::HasTraits(*Tower) || !Tower->Spec.HasTrait(EBwTrait::Aura))
        {
            continue;
        }
        const FBwTowerStats& Stats = Tower->GetStats(Rules);
        if (!Stats.bAuraGlobal)
        {
            continue;
        }
        float Strength = BwTowerContextPrivate::CapAuraStrength(Stats.FireRateBonus, Rules);
        if (bSurging)
        {
            Strength *= SurgeMultiplier;
        }
        StackScratch.push_back(Strength);
    }
    return BwStackWithFalloff(StackScratch, GetAuraStackFalloff());
}

float FBwTowerContext::GetGlobalReachBonus() const
{
    StackScratch.clear();
    for (const FBwSimTower* const Tower : Towers)
    {
        if (!Tower || !BwTowerContextPrivate::HasTraits(*Tower) || !Tower->Spec.HasTrait(EBwTrait::Reach))
        {
            continue;
        }
        const FBwTowerStats& Stats = Tower->GetStats(Rules);
        if (Stats.bAuraGlobal && Stats.RangeBonus > 0.0f)
        {
            StackScratch.push_back(Stats.RangeBonus);
        }
    }
    return BwStackWithFalloff(StackScratch, GetAuraStackFalloff());
}

// ---- Givers

const TArray<int32>& FBwTowerContext::GetAuraGiverIndexes() const
{
    return FindGiverIndexes().Aura;
}

const TArray<int32>& FBwTowerContext::GetReachGiverIndexes() const
{
    return FindGiverIndexes().Reach;
}

const FBwTowerContext::FGiverIndexes& FBwTowerContext::FindGiverIndexes() const
{
    // Keyed by the list alone, never emptied between calls: a fill's own range look-ups ask again while it walks
    // the indexes.
    if (Givers.BuiltAtVersion == BuiltAtVersion && Givers.TowerCount == Towers.size() &&
        Givers.TowerData == Towers.data()) [[likely]]
    {
        return Givers;
    }
    Givers.Aura.clear();
    Givers.Reach.clear();
    for (size_t Index = 0; Index < Towers.size(); ++Index)
    {
        const FBwSimTower* const Tower = Towers[Index];
        if (!Tower)
        {
            continue;
        }
        if (Tower->Spec.HasTrait(EBwTrait::Aura))
        {
            Givers.Aura.push_back(static_cast<int32>(Index));
        }
        if (Tower->Spec.HasTrait(EBwTrait::Reach))
        {
            Givers.Reach.push_back(static_cast<int32>(Index));
        }
    }
    Givers.BuiltAtVersion = BuiltAtVersion;
    Givers.TowerCount = Towers.size();
    Givers.TowerData = Towers.data();
    return Givers;
}

// ---- Fire-rate auras

float FBwTowerContext::GetAuraBetween(const FBwSimTower& Source, const FBwSimTower& Receiver) const
{
    if (&Source == &Receiver || Source.Id == Receiver.Id || !BwTowerContextPrivate::HasTraits(Source) ||
        !Source.Spec.HasTrait(EBwTrait::Aura))
    {
        return 0.0f;
    }
    // Copied out: the range look-up below may fill other caches of the source.
    const FBwTowerStats& Stats = Source.GetStats(Rules);
    const bool bGlobal = Stats.bAuraGlobal;
    const float OwnRange = Stats.Range;
    const float FireRateBonus = Stats.FireRateBonus;
    const float CritMultiplier = Stats.CritMultiplier;
    if (!bGlobal && FVector::Dist2D(Source.Location, Receiver.Location) > GetRangeWithAuras(Source, OwnRange))
    {
        return 0.0f;
    }
    const float Base = BwTowerContextPrivate::CapAuraStrength(FireRateBonus, Rules);
    const float CritFactor = SimTime >= Source.AuraPulseUntil ? 1.0f : CritMultiplier;
    const float SurgeFactor = SimTime >= SurgeUntil ? 1.0f : SurgeMultiplier;
    return Base * CritFactor * (SurgeFactor * GetOverchargeShare(Source, Receiver));
}

float FBwTowerContext::GetOverchargeShare(const FBwSimTower& Source, const FBwSimTower& Receiver) const
{
    using namespace BwTowerContextPrivate;
    if (!Rules || !Source.Training.HasAttackModifier(Source.Spec, EBwAttackModifier::Overcharge))
    {
        return 1.0f;
    }
    if (!IsOverchargeReceiver(Receiver))
    {
        return 0.0f;
    }
    const FBwTowerStats& Stats = Source.GetStats(Rules);
    const bool bGlobal = Stats.bAuraGlobal;
    const double Reach = GetRangeWithAuras(Source, Stats.Range);
    const double ReachSquared = Reach * Reach;
    const auto IsCandidate = [&Source, bGlobal, ReachSquared](const FBwSimTower& Tower)
    {
        return Tower.Id != Source.Id && IsOverchargeReceiver(Tower) &&
               (bGlobal || FVector::DistSquared2D(Tower.Location, Source.Location) <= ReachSquared);
    };
    if (!IsCandidate(Receiver))
    {
        return 0.0f;
    }
    // The receiver is among the chosen few when fewer than that many candidates rank before it: the same
    // answer as sorting the candidates, without a list.
    const int32 Chosen = FMath::Max(1, Rules->Modifiers.OverchargeTowers);
    int32 Ahead = 0;
    for (const FBwSimTower* const Tower : Towers)
    {
        if (Tower && Tower->Id != Receiver.Id && IsCandidate(*Tower) && IsMoreValuable(*Tower, Receiver))
        {
            if (++Ahead >= Chosen)
            {
                return 0.0f;
            }
        }
    }
    const float Strength = Source.Training.GetAttackModifierStrength(Source.Spec, EBwAttackModifier::Overcharge, Rules);
    return Strength * FMath::Max(0.0f, Rules->Modifiers.OverchargeMultiplier - 1.0f) + 1.0f;
}

const FBwAuraSourceList& FBwTowerContext::GetAuraSources(const FBwSimTower& Tower) const
{
    return BwAuraSourcesOf(*this, Tower);
}

const FBwAuraSourceList& FBwTowerContext::RefillAuraSources(const FBwSimTower& Tower) const
{
    using namespace BwTowerContextPrivate;
    FBwAuraSourceList& Cache = Tower.AuraSourceCache;
    ForgetSourceList(Cache);
    FillAuraSources(*this, Tower, Cache);
    return Cache;
}

// ---- Support towers

bool FBwTowerContext::TouchesAnotherTower(const FBwSimTower& Tower, const bool bGivesAura, const bool bGivesReach) const
{
    FBwTouchList& List = Tower.TouchCache;
    if (List.BuiltAtVersion == 0 || List.BuiltAtVersion != BuiltAtVersion || List.Rules != Rules) [[unlikely]]
    {
        BwTowerContextPrivate::FillTouchList(*this, Tower, List);
    }
    if (bGivesReach && List.bReachTouches)
    {
        return true;
    }
    if (!bGivesAura)
    {
        return false;
    }
    for (const int32 Index : List.AuraIndexes)
    {
        const FBwSimTower* const Other = static_cast<size_t>(Index) < Towers.size() ? Towers[Index] : nullptr;
        if (Other && GetAuraBetween(Tower, *Other) > 0.0f)
        {
            return true;
        }
    }
    return false;
}

// ---- Reach

const FBwAuraSourceList& FBwTowerContext::GetAuraBonuses(const FBwSimTower& Tower) const
{
    using namespace BwTowerContextPrivate;
    FBwAuraSourceList& Cache = Tower.ReachSourceCache;
    if (!BwReusesSourceList(Cache, *this)) [[unlikely]]
    {
        ForgetSourceList(Cache);
        FillReachSources(*this, Tower, Cache);
    }
    return Cache;
}

float FBwTowerContext::GetRangeWithAuras(const FBwSimTower& Tower, const float Range) const
{
    return (1.0f + GetAuraBonuses(Tower).Total) * Range;
}

void FBwTowerContext::GetAuraBonusesAt(TArray<FBwAuraSource>& OutSources, const FBwTowerContext& Context,
                                       const FVector& Point, const int32 IgnoreTowerId)
{
    OutSources.clear();
    for (const FBwSimTower* const Giver : Context.Towers)
    {
        if (!Giver || (IgnoreTowerId != 0 && Giver->Id == IgnoreTowerId) || !Giver->AuraReaches(Point, Context.Rules))
        {
            continue;
        }
        OutSources.push_back(
            FBwAuraSource{Giver->Id, Giver->Location, Giver->GetStats(Context.Rules).RangeBonus, 1.0f});
    }
    FBwAuraSourceList::SortAndWeigh(OutSources, Context.GetAuraStackFalloff());
}
