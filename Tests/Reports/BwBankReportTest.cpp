#include "BwReportGolden.h"

#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

using namespace BwReportGolden;

namespace BwBankReportTest
{
// A Railgun and a Bank, with an empty slot between them that the report passes over.
void RailgunAndBank(UBwGameRules& Rules)
{
    KeepKinds(Rules, {"Railgun", "Bank"});
    Rules.Towers.insert(Rules.Towers.begin() + 1, nullptr);
}
} // namespace BwBankReportTest

// The Bank by level, then a Railgun with 1, 2, 3 and 5 Banks merged in ("Bank" once, "Banks" after).
TEST(BwBankReport, GoldenLinesOnTheFixture)
{
    ExpectGoldenLines("BankReport", &FBwReportContext::BankReport, "", "BankReport.txt",
                      &BwBankReportTest::RailgunAndBank);
}

// The Railgun is found whatever the case of its name; without a tower led by Income (a Poison tower with Income
// as a second trait is none) the report says what it needs and measures nothing.
TEST(BwBankReport, ItNeedsATowerLedByIncomeAndARailgun)
{
    struct FCase
    {
        const char* Name;
        bool bBankLeads;
        bool bMeasured;
    };
    for (const FCase& Case : {FCase{"RAILGUN", true, true}, FCase{"Railgun", false, false}})
    {
        FBwMatchSetUp SetUp;
        SetUp.EditRules = [&Case](UBwGameRules& Rules)
        {
            KeepKinds(Rules, {"Railgun", "Bank"});
            // The kinds are the process's shipped ones: the test edits copies of its own.
            for (TObjectPtr<UBwTowerDefinition>& Definition : Rules.Towers)
            {
                Definition = DuplicateObject<UBwTowerDefinition>(Definition.Get(), &Rules);
                FBwTowerSpec& Spec = Definition->Spec;
                if (Spec.DisplayName.ToString() == "Railgun")
                {
                    Spec.DisplayName = FText::FromString(Case.Name);
                }
                else if (!Case.bBankLeads)
                {
                    for (FBwTowerTrait& Held : Spec.Traits)
                    {
                        Held.Tier = EBwTraitTier::Secondary;
                    }
                    FBwTowerTrait Lead;
                    Lead.Trait = EBwTrait::Poison;
                    Spec.Traits.insert(Spec.Traits.begin(), Lead);
                }
            }
        };
        FBwMatchTestWorld Match(SetUp);
        FLogCapture Log;
        FBwReportContext Context(*Match.GameMode);
        EXPECT_EQ(Context.BankReport(), Case.bMeasured) << Case.Name;
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "BankReport: needs a tower led by Income and a Railgun"),
                  Case.bMeasured ? 0 : 1)
            << Case.Name;
    }
}
