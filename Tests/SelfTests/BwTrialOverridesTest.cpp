/*
 * Tests the command line switches that try out other game numbers for a match. Each test puts its
 * own command line in place with FSwitches, then calls either one reader, which handles one group
 * of switches and returns a text about them, or BwApplyTrialOverrides, which handles all groups
 * and logs them. The fixture supplies fresh rules with two tower kinds, and its teardown undoes
 * whatever was applied. The tests that apply the whole trial all pass -BwTryInMatch; those that
 * call a reader directly do without it.
 */
#include "SelfTests/BwTrialOverrides.h"

#include "BwLog.h"
#include "LogCapture.h"
#include "Misc/CommandLine.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Text/Text.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace BwTrialOverridesTest
{
// A command line of the test's own, put back when it goes.
class FSwitches
{
public:
    // The old command line is copied in the initialiser, before the body replaces it; the other
    // way round there would be nothing to put back.
    explicit FSwitches(const FString& Switches) : Saved(FCommandLine::Get()) { FCommandLine::Set(Switches); }
    ~FSwitches() { FCommandLine::Set(Saved); }
    // A copy would put the saved command line back a second time, perhaps while another one is
    // meant to be in force.
    FSwitches(const FSwitches&) = delete;
    FSwitches& operator=(const FSwitches&) = delete;

private:
    FString Saved;
};

// Rules of class defaults with two tower kinds, Marksman and Frost: damage 10 with an upgrade of 20 and a way step
// of 30, PierceCount 3 for the integer rounding.
class BwTrialOverrides : public ::testing::Test
{
protected:
    // Each kind gets three steps, the base, one upgrade and one upgrade of a branch, because an
    // override must reach all of them. Their damages differ (10, 20, 30), so a test can tell
    // whether each was scaled from its own number.
    void SetUp() override
    {
        Rules.Reset(NewObject<UBwGameRules>());
        for (const char* const Name : {"Marksman", "Frost"})
        {
            UBwTowerDefinition* const Kind = NewObject<UBwTowerDefinition>();
            Kind->Spec.DisplayName = FText::FromString(Name);
            Kind->Spec.Stats.Damage = 10.0f;
            Kind->Spec.Stats.PierceCount = 3;
            Kind->Spec.Upgrades.resize(1);
            Kind->Spec.Upgrades[0].Stats.Damage = 20.0f;
            Kind->Spec.Branches.resize(1);
            Kind->Spec.Branches[0].Upgrades.resize(1);
            Kind->Spec.Branches[0].Upgrades[0].Stats.Damage = 30.0f;
            // Held strongly for as long as the fixture lives, since Marksman() and Frost() hand
            // out references into these objects. They go by position, so the order of the names
            // above matters.
            Kinds.push_back(TStrongObjectPtr<UBwTowerDefinition>(Kind));
            Rules->Towers.push_back(Kind);
        }
    }
    // Runs while Rules and Kinds still exist, so the undo has live objects to write to and no
    // override is carried into the next test.
    void TearDown() override { BwUndoTrialOverrides(); }

    FBwTowerSpec& Marksman() const { return Kinds[0]->Spec; }
    FBwTowerSpec& Frost() const { return Kinds[1]->Spec; }

    TStrongObjectPtr<UBwGameRules> Rules;
    TArray<TStrongObjectPtr<UBwTowerDefinition>> Kinds;
};
// Needs no rules, so it is a plain TEST under a suite name of its own; a suite can't mix TEST with
// the fixture's TEST_F.
TEST(BwTrialOverridesTest, ASwitchDecimalIsANumberAFloatHolds)
{
    // An empty Expected means the text is refused. Spaces around the number and a bare point after
    // it are accepted, an exponent is not, even where a float could hold the value. The long ones
    // lie on either side of the largest float, and the last has hundreds of digits, to show that
    // it is refused and doesn't come back as infinity.
    const struct
    {
        const char* Text;
        TOptional<double> Expected;
    } Cases[] = {
        {"0.25", 0.25},
        {" -3 ", -3.0},
        {"2.", 2.0},
        {"1e30", TOptional<double>()},
        {"99999999999", 99999999999.0},
        {"abc", TOptional<double>()},
        {"", TOptional<double>()},
        {"340282340000000000000000000000000000000", 3.4028234e38},
        {"3402823500000000000000000000000000000000", TOptional<double>()},
        {"1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000",
         TOptional<double>()},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwParseSwitchDecimal(Case.Text), Case.Expected) << Case.Text;
    }
}
} // namespace BwTrialOverridesTest

using namespace BwTrialOverridesTest;

TEST_F(BwTrialOverrides, TheSwitchAloneDescribesTheRulesAsTheyAre)
{
    const FSwitches Switches("-BwTryInMatch");
    FLogCapture Log;
    BwApplyTrialOverrides(*Rules);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log,
                        "This match's endless waves: health x4.50 at the first, +12.0% a wave; kill gold +8.0% a "
                        "wave; 30 enemies and 3.0 more a wave."),
              1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log,
                        "This match's cascade payloads: marked shot 0.30, shell 0.30 (0 an enemy a cascade; 0, no "
                        "limit), arc 0.30, lance 0.30, spirit 0.30, detonation 0.30, cut 0.30."),
              1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "This match's mega merges: +10% of the weaker's rate; of its hit +10%"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "This match's status curve: knee +"), 1);
    // These three groups have no line at all when no switch changes them, whereas the four above
    // state their numbers even when untouched.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "This match's towers"), 0);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "This match's Gourmand"), 0);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "This match's summons"), 0);
}

TEST_F(BwTrialOverrides, EachTowerPieceGetsItsNoteAndTheSoundOnesChangeEveryStep)
{
    // Two good pieces followed by three that are wrong in different ways: the tower, the field and
    // the form. A wrong piece gets its note in brackets and doesn't stop the good ones from being
    // applied.
    const FSwitches Switches(
        "-BwTryTowerStats=Marksman.Damage*1.5,Frost.Range=900,Nobody.Damage=1,Marksman.Colour=3,Marksman");
    EXPECT_EQ(BwReadTryTowerStats(*Rules).ToStdString(),
              "Marksman.Damage*1.5, Frost.Range=900, Nobody.Damage=1 (no tower called Nobody), Marksman.Colour=3 (no "
              "number called Colour), Marksman (not Kind.Field*X or Kind.Field=X)");
    // Every step is multiplied from its own number: 10, 20 and 30 times 1.5 give 15, 30 and 45.
    EXPECT_FLOAT_EQ(Marksman().Stats.Damage, 15.0f);
    EXPECT_FLOAT_EQ(Marksman().Upgrades[0].Stats.Damage, 30.0f);
    EXPECT_FLOAT_EQ(Marksman().Branches[0].Upgrades[0].Stats.Damage, 45.0f);
    EXPECT_FLOAT_EQ(Frost().Stats.Damage, 10.0f);
    EXPECT_FLOAT_EQ(Frost().Stats.Range, 900.0f);
    // A number set with = also goes to every step, not just to the base.
    EXPECT_FLOAT_EQ(Frost().Upgrades[0].Stats.Range, 900.0f);
}

TEST_F(BwTrialOverrides, AWholeNumberTimesAFractionIsRoundedHalfUp)
{
    // Kind and field are matched in any letter case, while the text returned keeps them as typed.
    // 3 * 1.5 is 4.5, which becomes 5.
    const FSwitches Switches("-BwTryTowerStats=frost.piercecount*1.5");
    EXPECT_EQ(BwReadTryTowerStats(*Rules).ToStdString(), "frost.piercecount*1.5");
    EXPECT_EQ(Frost().Stats.PierceCount, 5);
    EXPECT_EQ(Marksman().Stats.PierceCount, 3);
}

// A result the field can't hold is refused whole, in every step of the kind: never cut to the field's bounds
// or wrapped round to a negative count.
TEST_F(BwTrialOverrides, ANumberTheFieldCantHoldIsNotedAndNotApplied)
{
    // 3e38 still fits a float, so the switch's number itself is read. It is the product that
    // doesn't fit, 10 * 3e38 for the damage and 3 * 3e38 for the count, and the note therefore
    // names the field.
    const char* const Huge = "300000000000000000000000000000000000000";
    const struct
    {
        FString Piece;
        int32 PierceCount;
        float Damage;
        float UpgradeDamage;
    } Cases[] = {
        {FString("Marksman.PierceCount*") + Huge, 3, 10.0f, 20.0f},
        {"Marksman.PierceCount=99999999999", 3, 10.0f, 20.0f},
        {"Marksman.PierceCount=-99999999999", 3, 10.0f, 20.0f},
        {FString("Marksman.Damage*") + Huge, 3, 10.0f, 20.0f},
        // The base step holds its product and the upgrade's doesn't: neither changes.
        {"Marksman.Damage*20000000000000000000000000000000000000", 3, 10.0f, 20.0f},
        {"Marksman.PierceCount=2147483647", 2147483647, 10.0f, 20.0f},
        {"Marksman.Damage*1000000000000000000000000000000000000", 3, 1e37f, 2e37f},
    };
    // In the case with two steps, 10 * 2e37 is 2e38 and fits, but 20 * 2e37 is 4e38, above the
    // largest float of about 3.4e38. All steps have to be tried before any is written, or the base
    // would already have changed.
    for (const auto& Case : Cases)
    {
        const FSwitches Switches("-BwTryTowerStats=" + Case.Piece);
        // Nothing undoes the overrides between cases, so the numbers are set back by hand;
        // otherwise the count of 2147483647 would still stand in the case after it.
        Marksman().Stats.PierceCount = 3;
        Marksman().Stats.Damage = 10.0f;
        Marksman().Upgrades[0].Stats.Damage = 20.0f;
        // Read off the expected numbers: a case fits if it changes the count or the base damage. A
        // new fitting case has to change one of them, or the test will wait for a note that never
        // comes.
        const bool bFits = Case.PierceCount != 3 || Case.Damage != 10.0f;
        const FString FieldName = Case.Piece.Contains("Pierce") ? "PierceCount" : "Damage";
        EXPECT_EQ(BwReadTryTowerStats(*Rules).ToStdString(),
                  (bFits ? Case.Piece : Case.Piece + " (a number " + FieldName + " can't hold)").ToStdString());
        EXPECT_EQ(Marksman().Stats.PierceCount, Case.PierceCount) << *Case.Piece;
        EXPECT_FLOAT_EQ(Marksman().Stats.Damage, Case.Damage) << *Case.Piece;
        EXPECT_FLOAT_EQ(Marksman().Upgrades[0].Stats.Damage, Case.UpgradeDamage) << *Case.Piece;
    }
}

// A log turned down below Log writes no "This match's" line, and every group of the trial is in force all the
// same.
TEST_F(BwTrialOverrides, AQuietLogStillPlaysTheTrial)
{
    // One switch for each of six groups, so a group that did its work only while writing its log
    // line would show up below as unchanged.
    const FSwitches Switches("-BwTryInMatch -BwTryRateShare=0.5 -BwTryHealthGrowth=0.2 -BwCascadeStrengths=Arc:0.7 "
                             "-BwTryTowerStats=Marksman.Damage*2 -BwTryEatRend=0.25 -BwTrySummonsHold=0");
    const ELogVerbosity Was = LogBwCore.GetVerbosity();
    LogBwCore.SetVerbosity(ELogVerbosity::Warning);
    {
        const FLogCapture Log;
        BwApplyTrialOverrides(*Rules);
        EXPECT_EQ(Log.Count(ELogVerbosity::Log, "This match's"), 0);
    }
    // The level is put back before the numbers are checked, so it is restored whatever they turn
    // out to be.
    LogBwCore.SetVerbosity(Was);
    EXPECT_FLOAT_EQ(Rules->Merge.MegaBaseShare, 0.5f);
    EXPECT_FLOAT_EQ(Rules->Endless.HealthGrowth, 0.2f);
    EXPECT_FLOAT_EQ(Rules->SignatureFusions.ArcStrength, 0.7f);
    EXPECT_FLOAT_EQ(Marksman().Stats.Damage, 20.0f);
    EXPECT_FLOAT_EQ(Rules->EatRendBonus, 0.25f);
    EXPECT_FALSE(Rules->bSummonsHold);
}

TEST_F(BwTrialOverrides, ARendAloneHasNoLeadingComma)
{
    // Without another eating switch the rend is the first part of the text, so no separator may
    // stand before it. The share 0.25 is written as +25%.
    const FSwitches Switches("-BwTryEatRend=0.25");
    EXPECT_EQ(BwReadTryEatSwitches(*Rules).ToStdString(), "a boss spat out takes +25% for 6.0 s");
    EXPECT_FLOAT_EQ(Rules->EatRendBonus, 0.25f);
}

// Input that isn't what a switch takes is named in its line and changes nothing: never read as 0.
TEST_F(BwTrialOverrides, BadInputIsNotedAndNotApplied)
{
    {
        // Good and bad pieces are mixed, within one list as well as between switches: the
        // multiplier, Pierce and Burn1 must take effect although their neighbours are refused.
        const FSwitches Switches("-BwTryRateShare=abc -BwTryMegaMultiplier=3 -BwTryHitShares=Splsh:2,Chain,Pierce:0.5 "
                                 "-BwTryMegaAdds=Burn1:0.5,Burnx:1");
        const FBwMergeRules Before = Rules->Merge;
        const FString Text = BwReadTryMergeSwitches(Rules->Merge);
        EXPECT_FLOAT_EQ(Rules->Merge.MegaBaseShare, Before.MegaBaseShare);
        EXPECT_FLOAT_EQ(Rules->Merge.MegaPrimaryMultiplier, 3.0f);
        EXPECT_FLOAT_EQ(Rules->Merge.MegaHitShares[EBwTrait::Pierce], 0.5f);
        // An unchanged size shows that neither the misspelt Splsh nor the valueless Chain left an
        // entry behind.
        EXPECT_EQ(Rules->Merge.MegaHitShares.size(), Before.MegaHitShares.size());
        // The refused pieces close the text, and not in the order typed: Chain stands before
        // Splsh, though it came after it in the switch.
        EXPECT_TRUE(Text.EndsWith("; not taken: -BwTryRateShare=abc (no number), Chain (no \":\"), Splsh:2 (no trait "
                                  "called Splsh), Burnx:1 (not a trait and its step, as Burn1)"))
            << *Text;
        EXPECT_TRUE(Text.Contains(" Burn1 +0.50")) << *Text;
    }
    {
        // 2.5 is a number but the count takes whole ones only, so it is refused and not rounded.
        // The growth beside it is still applied.
        const FSwitches Switches("-BwTryBaseCount=2.5 -BwTryHealthGrowth=0.2");
        const int32 Count = Rules->Endless.BaseCount;
        const FString Text = BwReadTryWaveSwitches(Rules->Endless);
        EXPECT_EQ(Rules->Endless.BaseCount, Count);
        EXPECT_FLOAT_EQ(Rules->Endless.HealthGrowth, 0.2f);
        EXPECT_TRUE(Text.EndsWith("; not taken: -BwTryBaseCount=2.5 (no whole number)")) << *Text;
    }
    {
        // One list carries both the strengths and the whole number ShellHits. The two good entries
        // are applied and the other two refused, one for its value and one for its name.
        const FSwitches Switches("-BwCascadeStrengths=Shell:0.4,ShellHits:2,Bogus:1,Arc:x");
        const FString Text = BwReadCascadeStrengths(Rules->SignatureFusions);
        EXPECT_FLOAT_EQ(Rules->SignatureFusions.ShellStrength, 0.4f);
        EXPECT_EQ(Rules->SignatureFusions.ShellHitsAnEnemy, 2);
        // The rules started from class defaults, so a newly made FBwSignatureFusions holds the
        // number that Arc must still have.
        EXPECT_FLOAT_EQ(Rules->SignatureFusions.ArcStrength, FBwSignatureFusions().ArcStrength);
        EXPECT_TRUE(Text.EndsWith("; not taken: Arc:x (x is no number), Bogus:1 (no payload called Bogus)")) << *Text;
    }
    {
        const FSwitches Switches("-BwTryTowerStats=Marksman.Damage*lots -BwTrySummonsHold=yes");
        EXPECT_EQ(BwReadTryTowerStats(*Rules).ToStdString(), "Marksman.Damage*lots (lots is no number)");
        EXPECT_FLOAT_EQ(Marksman().Stats.Damage, 10.0f);
        const bool bHold = Rules->bSummonsHold;
        // Read as 0, "yes" would switch the hold off, as -BwTrySummonsHold=0 does. It has to leave
        // the flag as it was and say that nothing changed.
        EXPECT_EQ(BwReadTrySummonSwitches(*Rules).ToStdString(),
                  "nothing changed; not taken: -BwTrySummonsHold=yes (no whole number)");
        EXPECT_EQ(Rules->bSummonsHold, bHold);
    }
}

// The rules a process keeps loaded are a trial's for its match only: a restart tries the numbers again from the
// asset's own, never on top of the last match's.
TEST_F(BwTrialOverrides, ARestartAppliesTheTrialOnceNotTwice)
{
    const FSwitches Switches("-BwTryInMatch -BwTryTowerStats=Marksman.Damage*1.5 -BwTryRateShare=0.5");
    const FLogCapture Log;
    BwApplyTrialOverrides(*Rules);
    EXPECT_FLOAT_EQ(Marksman().Stats.Damage, 15.0f);
    EXPECT_FLOAT_EQ(Rules->Merge.MegaBaseShare, 0.5f);
    // The undo has to bring back the numbers from before the trial, 10 and not 15, for the next
    // start to work from.
    BwUndoTrialOverrides();
    EXPECT_FLOAT_EQ(Marksman().Stats.Damage, 10.0f);
    EXPECT_FLOAT_EQ(Rules->Merge.MegaBaseShare, FBwMergeRules().MegaBaseShare);
    // A second match start without the undo between, as a match that never loaded another map.
    BwApplyTrialOverrides(*Rules);
    // The second call must start again from the asset's 10 and 20. Multiplying what the first call
    // left would give 22.5 and 45 in place of 15 and 30.
    BwApplyTrialOverrides(*Rules);
    EXPECT_FLOAT_EQ(Marksman().Stats.Damage, 15.0f);
    EXPECT_FLOAT_EQ(Marksman().Upgrades[0].Stats.Damage, 30.0f);
}
