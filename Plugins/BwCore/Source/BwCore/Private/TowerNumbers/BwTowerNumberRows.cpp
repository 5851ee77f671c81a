/*
 * Turns a tower's stats into labelled rows for showing or comparing. The attack rows come first
 * when the spec has a delivery, then the rows of the spec's traits, whose labels, conditions and
 * value functions come from the trait table. Both kinds are appended to one list through
 * BwAddTowerNumberRow, so their order is the order of the calls.
 */
#include "TowerNumbers/BwTowerNumberRows.h"

#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwTraitTable.h"
#include "TowerNumbers/BwTraitTexts.h"

#include <algorithm>

namespace BwTowerNumberRowsPrivate
{
struct FRowList
{
    TArray<FBwTowerNumberRow>& Rows;

    void Add(const char* const Label, const float Value, const int32 Decimals, const char* const Prefix = "",
             const char* const Suffix = "", const bool bHigherIsBetter = true)
    {
        BwAddTowerNumberRow(Rows, Label, Value, Decimals, Prefix, Suffix, bHigherIsBetter);
    }
};

void AddAttackRows(FRowList& R, const FBwTowerStats& S, const UBwGameRules* const Rules)
{
    // The least interval of 1e-4 keeps a zero or negative one from giving an infinite or negative
    // rate.
    const float Interval = std::max(S.FireInterval, 1e-4f);
    float Rate = 1.0f / Interval;
    // With damage 10, interval 0.1 and a floor of 0.5 s, the rate drops from 10 to 2 and the hit
    // below becomes 10 / (2 * 0.1) = 50: still 100 a second.
    if (Rules && Rules->Tamed.bOn && Rules->Tamed.FireFloorSeconds > 0.0f)
    {
        Rate = std::min(Rate, 1.0f / Rules->Tamed.FireFloorSeconds);
    }
    // A floored rate deals the same damage a second in larger hits.
    R.Add("Damage per hit", S.Damage / (std::max(Rate, 1e-4f) * Interval), 1);
    R.Add("Attacks a second", Rate, 2);
    R.Add("Range", S.Range, 0, "", " (cm)");
}

// A trait's rows as its row of the trait table lists them, each where its condition holds.
void AddTraitRows(FRowList& R, const EBwTrait Trait, const FBwTraitRowInputs& In)
{
    const FBwTraitInfo* const Info = BwFindTraitInfo(Trait);
    if (!Info)
    {
        return;
    }
    for (const FBwTraitNumberRow& Row : Info->NumberRows)
    {
        // A row without a condition is shown for any tower that has the trait.
        if (Row.When && !Row.When(In))
        {
            continue;
        }
        const int32 Decimals = Row.DecimalsOf ? Row.DecimalsOf(In) : Row.Decimals;
        R.Add(Row.Label, Row.Value(In), Decimals, Row.Prefix, Row.Suffix, Row.bHigherIsBetter);
    }
}
} // namespace BwTowerNumberRowsPrivate

FString FBwTowerNumberRow::ValueText() const
{
    // Values that differ only beyond the shown digits give the same text: 1.501 and 1.502 with 2
    // decimals are both "1.50".
    return Prefix + FString::Printf("%.*f", Decimals, static_cast<double>(Value)) + Suffix;
}

void BwAddTowerNumberRow(TArray<FBwTowerNumberRow>& Rows, const FString& Label, const float Value, const int32 Decimals,
                         const FString& Prefix, const FString& Suffix, const bool bHigherIsBetter)
{
    FBwTowerNumberRow Row;
    Row.Label = Label;
    Row.Value = Value;
    Row.Decimals = Decimals;
    Row.Prefix = Prefix;
    Row.Suffix = Suffix;
    Row.bHigherIsBetter = bHigherIsBetter;
    Rows.push_back(std::move(Row));
}

void BwDestroyTowerNumberRows(TArray<FBwTowerNumberRow>& Rows, const int32 Count)
{
    // A negative Count removes nothing and one beyond the list's size empties it, so the erased
    // range stays inside the list.
    const size_t Removed = std::min(static_cast<size_t>(std::max(Count, 0)), Rows.size());
    Rows.erase(Rows.begin(), Rows.begin() + static_cast<std::ptrdiff_t>(Removed));
}

TArray<FBwTowerNumberRow> BwTowerNumberRows(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, const float ChewSpeed,
                                            const UBwGameRules* const Rules)
{
    using namespace BwTowerNumberRowsPrivate;
    TArray<FBwTowerNumberRow> Rows;
    FRowList R{Rows};
    if (Spec.Delivery != EBwDelivery::None)
    {
        AddAttackRows(R, Stats, Rules);
    }
    const FBwTowerStats Held = BwStatsAsHeld(Stats, Rules);
    const FBwTraitRowInputs In{Spec, Stats, Held, ChewSpeed};
    for (const FBwTowerTrait& Entry : Spec.Traits)
    {
        AddTraitRows(R, Entry.Trait, In);
    }
    return Rows;
}
