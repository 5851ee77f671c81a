#include "TowerNumbers/BwStatChangeRows.h"

#include "Rules/BwMoneyRounding.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "Text/Text.h"
#include "TowerNumbers/BwNumberText.h"
#include "TowerNumbers/BwShortScaleText.h"
#include "TowerNumbers/BwTraitTexts.h"

#include <cmath>

namespace BwStatChangeRowsPrivate
{
// A row of floats compared the same for every stat: A and B are the held stats before and after.
struct FRows
{
    TArray<FString>& Rows;
    bool bShowChange;
    const FBwTowerStats& A;
    const FBwTowerStats& B;

    template <class FValue>
    void Add(const char* const Label, const FValue& Value, const char* const Prefix = "", const char* const Suffix = "")
    {
        BwAddStatChangeRow(Rows, bShowChange, Label, static_cast<float>(Value(A)), static_cast<float>(Value(B)), Prefix,
                           Suffix);
    }

    // A plain row for a switch that turns on.
    void AddTurnedOn(const char* const Label, const bool bBefore, const bool bAfter)
    {
        if (!bBefore && bAfter)
        {
            Rows.push_back(Label);
        }
    }
};

#define BW_STAT(Expression) [](const FBwTowerStats& S) { return Expression; }

void AddTraitRows(FRows& R, const EBwTrait Trait)
{
    switch (Trait)
    {
    case EBwTrait::Splash:
        R.Add("splash (cm)", BW_STAT(S.SplashRadius));
        break;
    case EBwTrait::Chain:
        R.Add("jumps", BW_STAT(S.ChainJumps));
        R.Add("jump reach (cm)", BW_STAT(S.ChainRange));
        R.Add("keeps a jump", BW_STAT(S.ChainDamageFalloff * 100.0f), "", "%");
        break;
    case EBwTrait::Burn:
        R.Add("burn", BW_STAT(S.BurnDamagePerSecond), "", "/s");
        R.Add("burns for", BW_STAT(S.BurnDuration), "", " s");
        R.Add("stacks", BW_STAT(S.BurnMaxStacks));
        R.Add("stacks per hit", BW_STAT(S.BurnStacksPerHit));
        R.Add("amp", BW_STAT(S.BurnDamageAmpPerStack * 100.0f), "+", "%");
        break;
    case EBwTrait::Slow:
        R.Add("slow", BW_STAT((1.0f - S.SlowMultiplier) * 100.0f), "", "%");
        R.Add("slow lasts", BW_STAT(S.SlowDuration), "", " s");
        break;
    case EBwTrait::FrostNova:
        R.Add("nova every (s)", BW_STAT(S.NovaSeconds));
        R.Add("nova size (cm)", BW_STAT(S.NovaRadius));
        R.Add("deep chill", BW_STAT(S.NovaFreezeDuration), "", " s");
        R.Add("nova damage", BW_STAT(S.NovaDamage));
        R.Add("brittle hit", BW_STAT(S.BrittleHit));
        break;
    case EBwTrait::Crit:
        R.Add("crit every", BW_STAT(BwCritEvery(S)));
        R.Add("crit", BW_STAT(S.CritMultiplier), "x");
        break;
    case EBwTrait::Ramp:
        R.Add("ramp", BW_STAT(S.RampPerShot * 100.0f), "+", "%");
        R.Add("ramp cap", BW_STAT(S.RampMaxBonus * 100.0f), "+", "%");
        break;
    case EBwTrait::ArmorPierce:
        R.Add("pierce", BW_STAT(S.ArmorPierce));
        break;
    case EBwTrait::Aura:
        R.Add("aura", BW_STAT(S.FireRateBonus * 100.0f), "+", "%");
        R.AddTurnedOn("reaches every tower on the map", R.A.bAuraGlobal, R.B.bAuraGlobal);
        break;
    case EBwTrait::Income:
        BwAddWholeStatChangeRow(R.Rows, R.bShowChange, "income", R.A.IncomePerWave, R.B.IncomePerWave, "+");
        R.Add("waits", BW_STAT(S.IncomeDelayWaves), "", " waves");
        R.Add("leech", BW_STAT(S.IncomeLeech * 100.0f), "", "%");
        R.Add("share of your gold", BW_STAT(S.IncomeGoldShare * 100.0f), "", "%");
        break;
    case EBwTrait::Reach:
        R.Add("reach", BW_STAT(S.RangeBonus * 100.0f), "+", "%");
        R.AddTurnedOn("reaches every tower on the map", R.A.bAuraGlobal, R.B.bAuraGlobal);
        break;
    case EBwTrait::Sunder:
        R.Add("sunder", BW_STAT(S.SunderArmor), "-");
        R.Add("sunder lasts", BW_STAT(S.SunderDuration), "", " s");
        R.AddTurnedOn("sunders every enemy in range", R.A.bSunderInRange, R.B.bSunderInRange);
        break;
    case EBwTrait::Poison:
        R.Add("poison", BW_STAT(S.PoisonDamagePerSecond), "", "/s");
        R.Add("stacks", BW_STAT(S.PoisonMaxStacks));
        R.Add("effects", BW_STAT(S.PoisonEffectAmpPerStack * 100.0f), "+", "%");
        R.Add("spread (cm)", BW_STAT(S.PoisonSpreadRadius));
        R.Add("passes on", BW_STAT(S.PoisonContagion * 100.0f), "", "% a second");
        R.Add("darts", BW_STAT(S.ShotCount));
        R.Add("stacks per hit", BW_STAT(S.PoisonStacksPerHit));
        break;
    case EBwTrait::Summon:
        R.Add("summon health", BW_STAT(S.SummonHealth));
        R.Add("at a time", BW_STAT(S.SummonMaxCount));
        R.Add("every", BW_STAT(S.SummonInterval), "", " s");
        break;
    case EBwTrait::Pierce:
        R.Add("pierces", BW_STAT(S.PierceCount));
        R.Add("line width (cm)", BW_STAT(S.PierceWidth));
        R.Add("health bite", BW_STAT(S.MaxHealthDamage * 100.0f), "", "%");
        break;
    case EBwTrait::Eat:
        R.Add("eats at once", BW_STAT(S.EatCount));
        R.Add("chew", BW_STAT(S.EatDamagePerSecond), "", "/s");
        R.Add("chews for", BW_STAT(S.EatSeconds), "", " s");
        R.Add("eaten per life", BW_STAT(S.EatsPerLife));
        break;
    case EBwTrait::Detonate:
        R.Add("goo lasts", BW_STAT(S.GooSeconds), "", " s");
        R.Add("burst", BW_STAT(BwSoftenScale(S.DetonateBonus) * 100.0f), "+", "%");
        break;
    case EBwTrait::Boomerang:
        R.Add("hits a throw", BW_STAT(S.ThrowHits));
        R.Add("bleed a metre", BW_STAT(S.BleedPerMetre * 100.0f), "", "%");
        R.Add("bleeds for", BW_STAT(S.BleedSeconds), "", " s");
        R.Add("throw width (cm)", BW_STAT(S.ThrowWidth));
        break;
    }
}

#undef BW_STAT

// The size of a change of whole numbers: grouped below 1e12, short scale from there on.
FString WholeChange(const int64 Before, const int64 After)
{
    const double Change = std::fabs(static_cast<double>(After) - static_cast<double>(Before));
    if (Change >= 1e12)
    {
        return BwShortScaleText(Change, 3);
    }
    return FText::AsNumber(BwRoundToInt64(Change)).ToString();
}
} // namespace BwStatChangeRowsPrivate

void BwAddStatChangeRow(TArray<FString>& Rows, const bool bShowChange, const char* const Label, const float Before,
                        const float After, const char* const Prefix, const char* const Suffix)
{
    if (!(std::fabs(After - Before) > 1e-8f))
    {
        return;
    }
    const FString Change = bShowChange ? FString::Printf(" (%s%s%s)", Before < After ? "+" : "-",
                                                         *BwNumberText(std::fabs(After - Before)), Suffix)
                                       : FString();
    Rows.push_back(FString::Printf("%s %s%s%s > %s%s%s%s", Label, Prefix, *BwNumberText(Before), Suffix, Prefix,
                                   *BwNumberText(After), Suffix, *Change));
}

void BwAddWholeStatChangeRow(TArray<FString>& Rows, const bool bShowChange, const char* const Label, const int64 Before,
                             const int64 After, const char* const Prefix)
{
    if (Before == After)
    {
        return;
    }
    const FString Change = bShowChange ? FString::Printf(" (%s%s)", Before < After ? "+" : "-",
                                                         *BwStatChangeRowsPrivate::WholeChange(Before, After))
                                       : FString();
    Rows.push_back(FString::Printf("%s %s%s > %s%s%s", Label, Prefix, *BwWholeNumberString(static_cast<double>(Before)),
                                   Prefix, *BwWholeNumberString(static_cast<double>(After)), *Change));
}

void BwTowerStatRows(TArray<FString>& Rows, const FBwTowerSpec& Spec, const FBwTowerStats& Before,
                     const FBwTowerStats& After, const bool bShowChange, const UBwGameRules* const Rules)
{
    using namespace BwStatChangeRowsPrivate;
    const FBwTowerStats A = BwStatsAsHeld(Before, Rules);
    const FBwTowerStats B = BwStatsAsHeld(After, Rules);
    FRows R{Rows, bShowChange, A, B};
    if (Spec.Delivery != EBwDelivery::None)
    {
        R.Add("damage", [](const FBwTowerStats& S) { return S.Damage; });
        R.Add(
            "every", [](const FBwTowerStats& S) { return S.FireInterval; }, "", " s");
    }
    R.Add("range (cm)", [](const FBwTowerStats& S) { return S.Range; });
    for (const FBwTowerTrait& Entry : Spec.GetSortedTraits())
    {
        AddTraitRows(R, Entry.Trait);
    }
}
