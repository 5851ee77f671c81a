/*
 * Checks the sentences that describe an enemy: its boss version, the statuses on a live one, its
 * speed and the boost an affix gives. Most cases start from a neutral object, change a few fields
 * and compare the whole text, so a part that should stay silent is checked along with those that
 * should speak. Numbers sit at or next to the points where the wording changes.
 */
#include "Hud/BwEnemyTexts.h"

#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "TowerNumbers/BwBossAffixes.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwEnemy.h"

#include <gtest/gtest.h>

#include <functional>

namespace BwEnemyTextsTestPrivate
{
// An ordinary kind whose boss version changes nothing.
TStrongObjectPtr<UBwEnemyDefinition> PlainBossKind()
{
    // Health, size, gold and points are printed even at x1, whereas the fields left at their
    // defaults add nothing to the sentence.
    TStrongObjectPtr<UBwEnemyDefinition> Kind(NewObject<UBwEnemyDefinition>());
    FBwBossVersion& Boss = Kind->Boss;
    Boss.HealthMultiplier = 1.0f;
    Boss.SizeMultiplier = 1.0f;
    Boss.BountyMultiplier = 1.0f;
    Boss.ScoreMultiplier = 1.0f;
    Boss.FreezeResistance = 0.2f;
    return Kind;
}

// An empty list gives an empty string, which is what the cases without statuses expect.
std::string Joined(const TArray<FString>& Lines)
{
    return FString::Join(Lines, " | ").ToStdString();
}
} // namespace BwEnemyTextsTestPrivate

using namespace BwEnemyTextsTestPrivate;

TEST(BwEnemyTexts, ABossVersionListsWhatItAddsAndAlwaysBossKindsHaveNone)
{
    const TStrongObjectPtr<UBwEnemyDefinition> Kind = PlainBossKind();
    // The kind's own freeze resistance of 0.2 is below the 0.5 passed in, so the larger one is
    // printed as 50%. Further down, 0.75 beats the same 0.5.
    EXPECT_EQ(BwDescribeBossVersion(*Kind, 0.5f, 3).ToStdString(),
              "Boss: health x1, x1 the size, x1 gold, x1 points, costs 3 lives, shrugs off at least 50% of any deep "
              "chill; never swallowed.");

    TStrongObjectPtr<UBwEnemyDefinition> Summoned(NewObject<UBwEnemyDefinition>());
    Summoned->DisplayName = FText::FromString("Grunt");
    const TStrongObjectPtr<UBwEnemyDefinition> Full = PlainBossKind();
    FBwBossVersion& Boss = Full->Boss;
    Boss.HealthMultiplier = 1.5f;
    Boss.SizeMultiplier = 2.0f;
    Boss.SpeedMultiplier = 0.8f;
    Boss.ArmorAdd = 4.0f;
    // The summoned kind appears by its display name, which is why that was set above.
    Boss.SummonEnemy = Summoned.Get();
    Boss.SummonEvery = 6.0f;
    Boss.SummonCount = 2;
    Boss.SprintEvery = 10.0f;
    Boss.SprintSeconds = 2.5f;
    Boss.SprintSpeedMultiplier = 2.0f;
    Boss.SwallowCooldownMultiplier = 0.5f;
    Boss.FreezeResistance = 0.75f;
    Full->Swallow.bSwallows = true;
    // The boss multiplier of 0.5 applies to this, so the text says every 2.5 s.
    Full->Swallow.Cooldown = 5.0f;
    Full->Swallow.Radius = 400.0f;
    EXPECT_EQ(BwDescribeBossVersion(*Full, 0.5f, 10).ToStdString(),
              "Boss: health x1.5, x2 the size, x1 gold, x1 points, costs 10 lives, speed x0.8, +4 armour, calls in 2 "
              "Grunt at the start of the path every 6 s, sprints x2 for 2.5 s every 10 s, swallows every 2.5 s from "
              "400 (cm), shrugs off at least 75% of any deep chill; never swallowed.");
    // Without swallowing the swallow multipliers say nothing.
    Full->Swallow.bSwallows = false;
    // Looks for the whole phrase, because the sentence still ends with "never swallowed".
    EXPECT_EQ(BwDescribeBossVersion(*Full, 0.5f, 10).ToStdString().find("swallows every"), std::string::npos);

    // A kind that is always a boss has no separate boss version to describe.
    Full->bIsBoss = true;
    EXPECT_TRUE(BwDescribeBossVersion(*Full, 0.5f, 10).IsEmpty());
}

TEST(BwEnemyTexts, ALiveEnemysStatusesComeInTheCardsOrder)
{
    TStrongObjectPtr<ABwEnemy> Enemy(NewObject<ABwEnemy>());
    // Some states hide others: frozen hides slowed, and a swallower that is full or digesting
    // shows no cooldown even with a low readiness. Armour left is the base less what was lost and
    // sundered, 10 - 3.5 - 4 = 2.5; below zero it also tells how much harder hits land.
    const struct
    {
        const char* What;
        std::function<void(ABwEnemy&)> Set;
        const char* Listed;
    } Cases[] = {
        {"nothing on it", [](ABwEnemy&) {}, ""},
        {"one burn stack", [](ABwEnemy& E) { E.BurnStacks = 1; }, "Burning (1 stack)"},
        {"burning and poisoned", [](ABwEnemy& E) { E.BurnStacks = 2, E.PoisonStacks = 1; },
         "Burning (2 stacks) | Poisoned (1 stack)"},
        {"frozen hides slowed", [](ABwEnemy& E) { E.bFrozen = true, E.bSlowed = true; }, "Frozen"},
        {"slowed", [](ABwEnemy& E) { E.bSlowed = true; }, "Slowed"},
        {"gooed, bleeding, digesting", [](ABwEnemy& E) { E.bGooed = true, E.bBleeding = true, E.bDigesting = true; },
         "Goo: thrown short, not swallowed or guarded, cured first | Bleeding: loses health as it walks | Digesting"},
        {"sundered below nothing", [](ABwEnemy& E) { E.Stats.Armor = 10.0f, E.Sundered = 12.0f; },
         "Sundered: armour 10 -> -2 (hits land 2 harder)"},
        {"sundered a little", [](ABwEnemy& E) { E.Stats.Armor = 10.0f, E.Sundered = 4.0f; },
         "Sundered: armour 10 -> 6"},
        {"armour lost counts too", [](ABwEnemy& E) { E.Stats.Armor = 10.0f, E.ArmorLost = 3.5f, E.Sundered = 4.0f; },
         "Sundered: armour 10 -> 2.5"},
        {"marked", [](ABwEnemy& E) { E.MarkedBy = 0; }, "Marked: towers pick it first and it takes more damage"},
        {"a full swallower",
         [](ABwEnemy& E) { E.Stats.Swallow.bSwallows = true, E.SwallowsLeft = 0, E.SwallowReadiness = 10; },
         "Full: swallows no more"},
        {"a swallower cooling down",
         [](ABwEnemy& E) { E.Stats.Swallow.bSwallows = true, E.SwallowsLeft = 3, E.SwallowReadiness = 254; },
         "Swallows left: 3 | Swallow cooling down"},
        {"a ready swallower without a count",
         [](ABwEnemy& E) { E.Stats.Swallow.bSwallows = true, E.SwallowsLeft = -1, E.SwallowReadiness = 255; }, ""},
        {"a digesting swallower doesn't cool down",
         [](ABwEnemy& E)
         { E.Stats.Swallow.bSwallows = true, E.SwallowsLeft = 2, E.bDigesting = true, E.SwallowReadiness = 0; },
         "Digesting | Swallows left: 2"},
    };
    for (const auto& Case : Cases)
    {
        ABwEnemy& E = *Enemy;
        // One enemy serves all the cases, so every field a case may set is put back first. A new
        // case that sets another field needs that field reset here too.
        E.BurnStacks = E.PoisonStacks = 0;
        E.bFrozen = E.bSlowed = E.bGooed = E.bBleeding = E.bDigesting = false;
        E.Stats = FBwEnemyStats();
        E.Sundered = E.ArmorLost = 0.0f;
        // -1 stands for no marker, since 0 is a valid one and already lists the mark.
        E.MarkedBy = -1;
        // -1 means no count to show, while 0 means full.
        E.SwallowsLeft = -1;
        // 255 is ready; 254 still counts as cooling down.
        E.SwallowReadiness = 255;
        Case.Set(E);
        EXPECT_EQ(Joined(BwListEnemyStatuses(E)), Case.Listed) << Case.What;
    }
}

TEST(BwEnemyTexts, SpeedWordsChangeJustPastTheirEdges)
{
    const struct
    {
        float Speed;
        const char* Line;
    } Cases[] = {
        {249.0f, "Speed 249 (cm/s): slow"},
        {250.0f, "Speed 250 (cm/s): steady"},
        {400.0f, "Speed 400 (cm/s): steady"},
        {400.5f, "Speed 400 (cm/s): fast"},
    };
    for (const auto& Case : Cases)
    {
        FBwEnemyStats Stats;
        Stats.Speed = Case.Speed;
        EXPECT_EQ(BwDescribeEnemySpeed(Stats).ToStdString(), Case.Line) << Case.Speed;
    }
}

TEST(BwEnemyTexts, AnAffixsBoostNamesEachPartItChanges)
{
    // Multipliers are told as the change from 1, so 1.5 is 50% more. The armour sentence starts
    // with the flat amount even if that is 0, once there is an amount per wave. "Immune" needs
    // both resistances at 1; with one of them lower, each gets its own percentage. The cleanse
    // count includes the boss itself, so a maximum of 1 leaves 0 allies.
    const struct
    {
        const char* What;
        std::function<void(FBwBossAffix&)> Set;
        const char* Text;
    } Cases[] = {
        {"nothing", [](FBwBossAffix&) {}, ""},
        {"health and speed", [](FBwBossAffix& A) { A.HealthMultiplier = 1.5f, A.SpeedMultiplier = 1.25f; },
         "50% more health; 25% faster"},
        {"armour each wave from none", [](FBwBossAffix& A) { A.ArmorPerWave = 2.0f; },
         "0 more armour, and 2 more for each wave"},
        {"armour alone", [](FBwBossAffix& A) { A.ArmorAdd = 7.5f; }, "7.5 more armour"},
        {"immune", [](FBwBossAffix& A) { A.SlowResistance = 1.0f, A.FreezeResistance = 1.0f; },
         "immune to slows, chills and freezes"},
        {"both shares", [](FBwBossAffix& A) { A.SlowResistance = 1.0f, A.FreezeResistance = 0.5f; },
         "shrugs off 100% of slows and chills; shrugs off 50% of freezes"},
        {"regeneration", [](FBwBossAffix& A) { A.RegenPerSecond = 0.015f; },
         "heals 1.5% of its health a second (not while burning or poisoned)"},
        {"escort",
         [](FBwBossAffix& A) { A.SummonEnemyName = FName("Grunt"), A.SummonEvery = 10.0f, A.SummonCount = 2; },
         "calls in 2 Grunt every 10 s (+2 if it already calls help)"},
        {"sprints",
         [](FBwBossAffix& A) { A.SprintEvery = 8.0f, A.SprintSeconds = 1.5f, A.SprintSpeedMultiplier = 2.5f; },
         "sprints at x2.5 for 1.5 seconds every 8 seconds"},
        {"brood", [](FBwBossAffix& A) { A.SplitEnemyName = FName("Runner"), A.SplitCount = 4; },
         "bursts into 4 Runner where it falls"},
        {"ward", [](FBwBossAffix& A) { A.bAddsGuard = true, A.Guard.Share = 0.5f, A.Guard.MaxGuarded = 3; },
         "takes 50% of the hits meant for its 3 nearest allies"},
        {"cleanse reaching only itself",
         [](FBwBossAffix& A) { A.bAddsCure = true, A.Cure.Cooldown = 5.0f, A.Cure.MaxCured = 1; },
         "every 5 s cleanses burns, poisons, slows and sunders off itself and its 0 nearest allies"},
    };
    for (const auto& Case : Cases)
    {
        // A new affix for each case, so nothing carries over from the one before.
        FBwBossAffix Affix;
        Case.Set(Affix);
        EXPECT_EQ(BwEnemyBoostText(Affix).ToStdString(), Case.Text) << Case.What;
    }
    // Every built-in affix says something.
    for (const FBwBossAffix& Affix : BwGetBossAffixes())
    {
        EXPECT_FALSE(BwEnemyBoostText(Affix).IsEmpty()) << Affix.Id.ToString().ToStdString();
    }
}
