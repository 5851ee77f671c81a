/*
 * Compares two sets of stats of one tower and appends a text row for each listed number that
 * differs. BwTowerStatRows brings both sides into their held form, binds them in an FRows and goes
 * through attack, range and then the traits, whose rows come from the trait table. Floats end up
 * in BwAddStatChangeRow and gold in BwAddWholeStatChangeRow, which drop unchanged numbers
 * themselves. Rows is never cleared here, so a caller that reuses an array has to empty it first.
 */
#include "TowerNumbers/BwStatChangeRows.h"

#include "Rules/BwMoneyRounding.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "Text/Text.h"
#include "TowerNumbers/BwNumberText.h"
#include "TowerNumbers/BwShortScaleText.h"
#include "TowerNumbers/BwTraitTable.h"
#include "TowerNumbers/BwTraitTexts.h"

#include <cmath>

namespace BwStatChangeRowsPrivate
{
// A row of floats compared the same for every stat: A and B are the held stats before and after.
struct FRows
{
    // References, not copies: the row array and both stats must outlive this object.
    TArray<FString>& Rows;
    bool bShowChange;
    const FBwTowerStats& A;
    const FBwTowerStats& B;

    template <class FValue>
    void Add(const char* const Label, const FValue& Value, const char* const Prefix = "", const char* const Suffix = "")
    {
        // One getter reads both sides, so a row can't compare two different stats. The cast lets
        // whole-number stats share the float path.
        BwAddStatChangeRow(Rows, bShowChange, Label, static_cast<float>(Value(A)), static_cast<float>(Value(B)), Prefix,
                           Suffix);
    }

    // A plain row for a switch that turns on.
    void AddTurnedOn(const char* const Label, const bool bBefore, const bool bAfter)
    {
        // A switch that turns off gets no row.
        if (!bBefore && bAfter)
        {
            Rows.push_back(Label);
        }
    }
};

// A trait's rows as its row of the trait table lists them.
void AddTraitRows(FRows& R, const EBwTrait Trait)
{
    const FBwTraitInfo* const Info = BwFindTraitInfo(Trait);
    if (!Info)
    {
        return;
    }
    using EKind = FBwTraitChangeRow::EKind;
    for (const FBwTraitChangeRow& Row : Info->ChangeRows)
    {
        switch (Row.Kind)
        {
        case EKind::Number:
            R.Add(Row.Label, Row.Number, Row.Prefix, Row.Suffix);
            break;
        case EKind::Gold:
            // Gold stays int64 up to the comparison, since a float can't hold every whole number
            // above 16,777,216.
            BwAddWholeStatChangeRow(R.Rows, R.bShowChange, Row.Label, Row.Gold(R.A), Row.Gold(R.B), Row.Prefix);
            break;
        case EKind::TurnedOn:
            R.AddTurnedOn(Row.Label, Row.Switch(R.A), Row.Switch(R.B));
            break;
        }
    }
}

// The size of a change of whole numbers: grouped below 1e12, short scale from there on.
FString WholeChange(const int64 Before, const int64 After)
{
    // Subtracting as doubles keeps two far-apart amounts from overflowing int64.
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
    // Written as a negated test so that a NaN difference is dropped too, such as that of two equal
    // infinities.
    if (!(std::fabs(After - Before) > 1e-8f))
    {
        return;
    }
    // The sign is chosen here and the size printed without one: 2 to 1.5 with the suffix " s" ends
    // in "(-0.5 s)". The prefix isn't repeated in the brackets.
    const FString Change = bShowChange ? FString::Printf(" (%s%s%s)", Before < After ? "+" : "-",
                                                         *BwNumberText(std::fabs(After - Before)), Suffix)
                                       : FString();
    Rows.push_back(FString::Printf("%s %s%s%s > %s%s%s%s", Label, Prefix, *BwNumberText(Before), Suffix, Prefix,
                                   *BwNumberText(After), Suffix, *Change));
}

void BwAddWholeStatChangeRow(TArray<FString>& Rows, const bool bShowChange, const char* const Label, const int64 Before,
                             const int64 After, const char* const Prefix)
{
    // Whole numbers compare exactly, so a change of 1 still gets a row.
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
    // A tower without a delivery gets no damage or interval row, but its range and traits are
    // still compared.
    if (Spec.Delivery != EBwDelivery::None)
    {
        R.Add("damage", [](const FBwTowerStats& S) { return S.Damage; });
        R.Add(
            "every", [](const FBwTowerStats& S) { return S.FireInterval; }, "", " s");
    }
    R.Add("range (cm)", [](const FBwTowerStats& S) { return S.Range; });
    // The spec's traits decide which rows are tried, so a stat that belongs only to a trait the
    // tower lacks isn't reported.
    for (const FBwTowerTrait& Entry : Spec.GetSortedTraits())
    {
        AddTraitRows(R, Entry.Trait);
    }
}
