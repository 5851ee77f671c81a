/*
 * Pins the names, order and numbers of the game's enumerations through the engine's reflection
 * data. A table pairs a reflected UEnum with its expected names in one space-separated string and
 * with a separate count. The test splits that string, checks the count, and then uses a name's
 * position in the list as the number the enumerator must have. Names are looked up in both
 * directions, so a renamed, moved, added or removed enumerator in a listed enumeration fails here
 * until its row is changed to match.
 */
#include "Rules/BwGameTypes.h"

#include "UObject/Enum.h"

#include <gtest/gtest.h>

namespace
{
// One row of the table: the reflected enumeration and what it must contain. The names pointer
// refers to a string literal, so a row owns nothing and is cheap to copy.
struct FBwEnumCase
{
    UEnum* Enum;
    // The enumerators in number order: the n-th name is numbered n.
    const char* Names;
    // Number of names, written by hand and not derived from the string, so that a slip in the long
    // literal shows up as a mismatch. It leaves out the hidden last entry, whose number equals
    // this count.
    int32 Count;
};

// Splits at whitespace, so "Multiply Add Set" gives three parts at indexes 0, 1 and 2. Those
// indexes serve as the expected enumerator numbers.
TArray<FString> SplitEnumNames(const char* const Names)
{
    TArray<FString> Parts;
    FString(Names).ParseIntoArrayWS(Parts);
    return Parts;
}
} // namespace

TEST(BwGameTypes, EveryEnumerationHasItsNamesAndNumbers)
{
    // Long name lists are built from adjacent literals, which C++ joins without a separator. The
    // space at the end of a continued piece is therefore needed: without it "Eat " and "Detonate"
    // would fuse into one name and the count would come out one short. A new enumerator at the end
    // needs its name and a higher count. One put in the middle also shifts all later numbers, so
    // one after "Slow" would move "FrostNova" from 4 to 5.
    const FBwEnumCase Cases[] = {
        {StaticEnum<EBwTrait>(),
         "Splash Chain Burn Slow FrostNova Crit Ramp ArmorPierce Aura Income Reach Sunder Poison Summon Pierce Eat "
         "Detonate Boomerang",
         18},
        {StaticEnum<EBwTraitTier>(), "Primary Secondary Tertiary", 3},
        {StaticEnum<EBwStat>(),
         "Damage Range FireInterval SplashRadius ChainJumps BurnDamagePerSecond BurnMaxStacks BurnDamageAmpPerStack "
         "SlowMultiplier CritInterval CritMultiplier NovaSeconds NovaFreezeDuration NovaDamage RampPerShot "
         "RampMaxBonus ArmorPierce FireRateBonus AuraGlobal IncomePerWave RangeBonus SunderArmor SunderDuration "
         "ChainRange PoisonDamagePerSecond PoisonMaxStacks PoisonEffectAmpPerStack SummonHealth SummonMaxCount "
         "SummonInterval PierceCount PierceWidth PoisonContagion EatDamagePerSecond EatCount DetonateBonus "
         "GooSeconds BleedPerMetre BleedSeconds ThrowHits ThrowWidth ChainDamageKept BurnSeconds CritRate SlowDepth "
         "HealthBite IncomeLeech IncomeDelayWaves EatSeconds EatsPerLife ShotCount PoisonSpreadRadius "
         "PoisonStacksPerHit BrittleHit SunderInRange IncomeGoldShare IncomeShareFromWave",
         57},
        {StaticEnum<EBwWayOp>(), "Multiply Add Set", 3},
        {StaticEnum<EBwTowerRole>(),
         "SingleTarget Splash Slow Support Chain Burn Economy Poison Summoner Railgun Trapper Gourmand Detonator "
         "Boomerang",
         14},
        {StaticEnum<EBwDelivery>(), "None Projectile Pulse", 3},
        {StaticEnum<EBwTargetingMode>(),
         "First Last Strongest Closest Unafflicted Weakest Fastest BossFirst GuardedLast", 9},
        {StaticEnum<EBwAttackModifier>(),
         "None FocusFire ClusterShell ColdStacks Overcharge Overload Wildfire Festering Martyrs Ricochet "
         "ProtectionRacket Feast TimeFuse Orbit",
         14},
        {StaticEnum<EBwUniqueSkill>(), "None AttackModifier Weight", 3},
        {StaticEnum<EBwDamageType>(), "Physical Blast Lightning Fire Frost Poison Summon", 7},
        {StaticEnum<EBwDamageKind>(), "Hit Burn Poison Summon Eat Strain Bleed Confetti", 8},
        {StaticEnum<EBwDamageNumberKind>(), "Hit Crit Burn Armoured Poison", 5},
        {StaticEnum<EBwEnemySkill>(),
         "None Health Armor ThickHide Speed SlowResistance FreezeResistance Horde Packed Frequency GuardCount "
         "WardReach ThrowDistance ThrowRate CureCount SwallowReach SwallowCopies SplitCopies BodyLength HeadArmor "
         "BossHealth BossArmor BossSummons",
         23},
        {StaticEnum<EBwEnemyMotion>(), "Walk Hop Flop Slither Float None", 6},
        {StaticEnum<EBwTetherLook>(), "Rope Tongue Vine Chain", 4},
        {StaticEnum<EBwMatchPhase>(), "Building WaveInProgress Won Lost", 4},
        {StaticEnum<EBwGoldMode>(), "Shared SharedIncome Split", 3},
        {StaticEnum<EBwIncomeRouting>(), "Owner Everyone", 2},
        {StaticEnum<EBwGoldSource>(), "Kills Leech Income WaveBonus Refunds Spending Tempo GiftsReceived GiftsGiven",
         9},
        {StaticEnum<EBwMapType>(), "Valley Chaos OpenPath", 3},
        {StaticEnum<EBwPlacement>(),
         "Ok OffMap OnPath Overlaps TooSteep Foliage NearCore AtRim AtEnds EnemyInTheWay NotInBeam", 11},
        {StaticEnum<EBwApproval>(), "Waiting Approved Declined", 3},
        {StaticEnum<EBwMergeReasonKind>(), "None Skills Owner Trait Stat", 5},
        {StaticEnum<EBwVoteKind>(), "None Pause Resume Speed", 4},
        {StaticEnum<EBwMoment>(),
         "WaveStart WaveCleared Milestone LifeLost LowLives LastLife BossDown MergeMade SignatureMade GameOver "
         "NewBest PlayerLeft PlayerTakenOver PlayerBack",
         14},
        {StaticEnum<EBwRunTag>(), "WithAI EnteredSeed Daily Duel Mutator", 5},
        {StaticEnum<EBwAchievementKind>(),
         "WinQuick WinQuickHard WinQuickFlawless ReachWave BuildTowers Merge MegaMerge TowerDamage ClearFoliage "
         "DefeatBoss LevelTower SignatureTower Potluck",
         13},
        {StaticEnum<EBwLedgerKind>(), "Game Sent Adopted Flagged", 4},
        {StaticEnum<EBwOnlineStatus>(), "Off SigningIn SignedIn Failed", 4},
        {StaticEnum<EBwDamageNumbersMode>(), "On CritsOnly Off", 3},
        {StaticEnum<EBwEffectsDetail>(), "Full Reduced Minimal", 3},
        {StaticEnum<EBwAIChatter>(), "Quiet Normal Chatty", 3},
        {StaticEnum<EBwThemeSurface>(), "Ground Path Pad Marker", 4},
    };
    for (const FBwEnumCase& Case : Cases)
    {
        // Must come first, because the messages below dereference the pointer to print the
        // enumeration's name. A failed ASSERT leaves the whole test, so the rows after it are not
        // checked in that run.
        ASSERT_NE(Case.Enum, nullptr);
        const TArray<FString> Names = SplitEnumNames(Case.Names);
        // Compares the row with itself before the enumeration is looked at. It has to be an
        // ASSERT, since the loop below indexes the names up to the count and would run past the
        // array if there were fewer.
        ASSERT_EQ(static_cast<int32>(Names.size()), Case.Count) << *Case.Enum->GetName();
        // Stored as one byte, numbered from 0 without gaps, with the engine's hidden "_MAX" after the last.
        EXPECT_EQ(Case.Enum->GetUnderlyingTypeName().ToStdString(), "uint8") << *Case.Enum->GetName();
        // The extra one is the hidden entry. For the three names Multiply, Add and Set the
        // enumeration reports 4 entries and a highest value of 3.
        EXPECT_EQ(Case.Enum->NumEnums(), Case.Count + 1) << *Case.Enum->GetName();
        EXPECT_EQ(Case.Enum->GetMaxEnumValue(), Case.Count) << *Case.Enum->GetName();
        // Stops before the count, so the hidden entry is not looked up by name.
        for (int32 Number = 0; Number < Case.Count; ++Number)
        {
            // Compared as standard strings, which makes the check sensitive to case.
            EXPECT_EQ(Case.Enum->GetNameStringByValue(Number).ToStdString(), Names[Number].ToStdString())
                << *Case.Enum->GetName() << " " << Number;
            // The reverse lookup. The same name may have different numbers in different
            // enumerations, as "Splash" is 0 in EBwTrait but 1 in EBwTowerRole, so it is asked of
            // the row's own enumeration.
            EXPECT_EQ(Case.Enum->GetValueByNameString(Names[Number]), Number) << *Names[Number];
        }
    }
}
