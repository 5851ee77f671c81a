/*
 * Builds a table of constant rows, one for each trait in trait order, that ties together a trait's
 * texts, key numbers, companion values, change rows and number rows. The rows hold function
 * pointers, member pointers and spans over the constant arrays above them, so nothing is computed
 * until a caller runs a row's function on a stats block. The text functions turn stats into
 * sentences, short numbers and crit phrases, with a few values taken from the game rules or their
 * defaults. Small constexpr builders fill the row structs, and static_asserts at the end stop the
 * build when a row is out of order or incomplete. There is no mutable state here.
 */
#include "TowerNumbers/BwTraitTable.h"

#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwAddUpMerge.h"
#include "TowerNumbers/BwNumberText.h"
#include "TowerNumbers/BwStatusCurve.h"
#include "TowerNumbers/BwTraitTexts.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The file reads in the order of a trait's row: its sentences, short numbers and crit phrase, its key numbers
// and companion values, its change rows and number rows, then the table that ties each trait's parts together.
namespace BwTraitTablePrivate
{
using Stat = EBwStat;
using T = EBwTrait;
using F = FBwTowerStats;
using FIn = FBwTraitRowInputs;

// ---- Texts

// The rules' values the sentences read, or their built-in defaults.
struct FTextRules
{
    // These three defaults are what the sentences show when no rules object is passed.
    bool bEatBosses = true;
    float GooSealShare = 0.5f;
    float BleedArmorBonus = 2.0f;
};

// Returns the three values by value, with the defaults left in place when Rules is null. The
// sentences go through this instead of reading Rules directly, so they can be built without a
// rules object.
FTextRules ReadRules(const UBwGameRules* const Rules)
{
    FTextRules Read;
    if (Rules)
    {
        Read.bEatBosses = Rules->bEatBosses;
        Read.GooSealShare = Rules->GooSealShare;
        Read.BleedArmorBonus = Rules->BleedArmorBonus;
    }
    return Read;
}

// Short name for the number formatter, used all through the texts below. It returns a temporary
// string, so the pointer that * takes from it for %s lasts only until the end of that full
// expression: use it inside the Printf call and don't store it.
FString N(const float Value)
{
    return BwNumberText(Value);
}

// "everywhere", or the range with " around".
FString Around(const F& S)
{
    // A global aura ignores Range, so the distance is left out rather than shown as a number that
    // means nothing.
    return S.bAuraGlobal ? FString("everywhere") : BwDistanceText(S.Range) + " around";
}

FString SplashSentence(const F& S, const UBwGameRules*)
{
    // The sentence functions share one signature, so that the table can hold them as one pointer
    // type. That is why the rules parameter stands here unnamed and unused.
    return FString::Printf("Splash: hits everything within %s of the target", *BwDistanceText(S.SplashRadius));
}

FString ChainSentence(const F& S, const UBwGameRules*)
{
    // ChainDamageFalloff is the share of damage kept on a jump, not the share lost. A value of 0.8
    // therefore reads as 20% weaker each jump.
    return FString::Printf("Chain: jumps to %d more enemies, %s weaker each jump", S.ChainJumps,
                           *BwPercentText(1.0f - S.ChainDamageFalloff));
}

FString BurnSentence(const F& S, const UBwGameRules*)
{
    FString Text = FString::Printf("Burn: %s/s per stack, %d stack%s per hit (max %d)", *N(S.BurnDamagePerSecond),
                                   S.BurnStacksPerHit, BwPluralS(S.BurnStacksPerHit), S.BurnMaxStacks);
    // The damage-taken clause appears only for a burn that has this bonus. A plain burn would
    // otherwise advertise +0%.
    if (S.BurnDamageAmpPerStack > 0.0f)
    {
        // The point past which the bonus fades is read from the status curve at the time of the
        // call, so the text follows that curve's knee instead of keeping its own copy of the
        // number.
        Text += FString::Printf(", +%s damage taken a stack (fades past +%s)", *BwPercentText(S.BurnDamageAmpPerStack),
                                *BwPercentText(BwGetStatusCurveTrial().Knee));
    }
    return Text;
}

FString SlowSentence(const F& S, const UBwGameRules*)
{
    // SlowMultiplier is the share of speed left, so the slow's depth is one less it: 0.7 reads as
    // a 30% slow. The short text, the change row and the number row turn it round in the same way.
    return FString::Printf("Slow: a %s slow for %s s", *BwPercentText(1.0f - S.SlowMultiplier), *N(S.SlowDuration));
}

FString FrostNovaSentence(const F& S, const UBwGameRules*)
{
    FString Text =
        FString::Printf("Frost nova every %s s: %s wide, %s s deep chill (iced over, much slower), %s damage",
                        *N(S.NovaSeconds), *BwDistanceText(S.NovaRadius), *N(S.NovaFreezeDuration), *N(S.NovaDamage));
    // The brittle hit is an optional extra of the nova. At 0 the sentence ends after the nova's
    // damage.
    if (S.BrittleHit > 0.0f)
    {
        Text +=
            FString::Printf("; every shot is a flat %s hit that strips as much armour (for half a second, each shot "
                            "refreshing it)",
                            *N(S.BrittleHit));
    }
    return Text;
}

FString CritSentence(const F& S, const UBwGameRules*)
{
    return FString::Printf("Every %s attack is a crit: x%s damage", *BwCritIntervalText(S), *N(S.CritMultiplier));
}

FString RampSentence(const F& S, const UBwGameRules*)
{
    return FString::Printf("Ramp: +%s fire rate per attack while firing, up to +%s", *BwPercentText(S.RampPerShot),
                           *BwPercentText(S.RampMaxBonus));
}

FString ArmorPierceSentence(const F& S, const UBwGameRules*)
{
    return FString::Printf("Armour pierce: ignores %s armour", *N(S.ArmorPierce));
}

FString AuraSentence(const F& S, const UBwGameRules*)
{
    // The two forms differ in more than the radius: the global one tells that further auras add
    // less each, the local one that auras stack. A change to either stacking rule must be carried
    // into its own branch.
    return S.bAuraGlobal ? FString::Printf("Aura: +%s fire rate to every tower on the map (more add less each)",
                                           *BwPercentText(S.FireRateBonus))
                         : FString::Printf("Aura: +%s fire rate to towers within %s (auras stack)",
                                           *BwPercentText(S.FireRateBonus), *BwDistanceText(S.Range));
}

FString IncomeSentence(const F& S, const UBwGameRules*)
{
    // The pay is formatted from a double, which holds whole numbers exactly up to 2^53. A float
    // would start to round them past 16,777,216.
    const FString Gold = BwWholeNumberString(static_cast<double>(S.IncomePerWave));
    // A delay below 1 means it pays from the first cleared wave, so the waiting clause is dropped.
    FString Text = S.IncomeDelayWaves < 1
                       ? FString::Printf("Income: +%s gold every cleared wave", *Gold)
                       : FString::Printf("Income: +%s gold every cleared wave, once it has stood through %d waves",
                                         *Gold, S.IncomeDelayWaves);
    if (S.IncomeGoldShare > 0.0f)
    {
        // The limit of 3 times the flat pay is written into the text and not read from the stats,
        // while the starting wave and the share are. Whoever changes that limit has to change this
        // sentence too.
        Text += FString::Printf("; from wave %d it pays %s of the gold its owner holds when that is more, never more "
                                "than 3 times the flat pay",
                                S.IncomeShareFromWave, *BwPercentText(S.IncomeGoldShare));
    }
    // Leech is told apart from the wave pay because it comes from hits. It can be present with or
    // without the share clause above.
    if (S.IncomeLeech > 0.0f)
    {
        Text += FString::Printf("; leech: its hits earn %s of an enemy's gold in all", *BwPercentText(S.IncomeLeech));
    }
    return Text;
}

FString ReachSentence(const F& S, const UBwGameRules*)
{
    return S.bAuraGlobal
               ? FString::Printf("Reach: +%s range to every other tower on the map, auras and beams too (stacks)",
                                 *BwPercentText(S.RangeBonus))
               : FString::Printf("Reach: +%s range to other towers within %s, auras and beams too (stacks)",
                                 *BwPercentText(S.RangeBonus), *BwDistanceText(S.Range));
}

FString SunderSentence(const F& S, const UBwGameRules*)
{
    // bSunderInRange picks who is affected: everyone within Range, or just the enemies that a beam
    // or hit reaches. The second form leaves Range out, since the radius doesn't decide anything
    // there.
    return S.bSunderInRange
               ? FString::Printf("Sunder: -%s armour for %s s on every enemy within %s; below zero each point adds "
                                 "a point to every hit (stacks like auras)",
                                 *N(S.SunderArmor), *N(S.SunderDuration), *BwDistanceText(S.Range))
               : FString::Printf("Sunder: -%s armour for %s s on enemies its beams touch or hits land on; below "
                                 "zero each point adds a point to every hit (stacks like auras)",
                                 *N(S.SunderArmor), *N(S.SunderDuration));
}

FString PoisonSentence(const F& S, const UBwGameRules*)
{
    // One stack a hit reads as "a stack", so the sentence says "a stack per hit" and not "1 stacks
    // per hit".
    const FString PerHit =
        S.PoisonStacksPerHit == 1 ? FString("a stack") : FString::Printf("%d stacks", S.PoisonStacksPerHit);
    FString Text = FString::Printf("Poison: %s/s a stack for %s s, %s per hit (max %d); each stack makes other effects "
                                   "on it %s stronger (slow, freeze, burn, sunder, chain)",
                                   *N(S.PoisonDamagePerSecond), *N(S.PoisonDuration), *PerHit, S.PoisonMaxStacks,
                                   *BwPercentText(S.PoisonEffectAmpPerStack));
    // ShotCount is the number of darts an attack. One dart is the ordinary attack and gets no
    // clause. The doubled percent signs are needed because this text is itself a format string.
    if (S.ShotCount > 1)
    {
        Text += FString::Printf("; %d darts an attack, each at another enemy with the whole shot (merged: darts after "
                                "the first hit for 100%% / 60%% / 30%% if Poison leads / is second / third)",
                                S.ShotCount);
    }
    // The chance to pass a stack on is nested inside the spread clause: without a radius there is
    // no neighbour to reach, so contagion alone is not mentioned. The number row for it asks for
    // both values too.
    if (S.PoisonSpreadRadius > 0.0f)
    {
        Text += FString::Printf("; spreads to enemies within %s of the hit", *BwDistanceText(S.PoisonSpreadRadius));
        if (S.PoisonContagion > 0.0f)
        {
            Text += FString::Printf(", %s a second to pass a stack to a neighbour", *BwPercentText(S.PoisonContagion));
        }
    }
    return Text;
}

FString SummonSentence(const F& S, const UBwGameRules*)
{
    return FString::Printf("Summons: up to %d, one every %s s, %s health each; they wait within %s, then charge "
                           "the nearest enemy anywhere and trade health for health (armour ignored)",
                           S.SummonMaxCount, *N(S.SummonInterval), *N(S.SummonHealth), *BwDistanceText(S.Range));
}

FString PierceSentence(const F& S, const UBwGameRules*)
{
    // The shares for a merged Pierce are fixed text, so they read the same whatever place Pierce
    // has in this tower. Only the width and the count come from the stats.
    FString Text = FString::Printf("Pierce: a %s-wide line through up to %d enemies, each taking what's left of the "
                                   "shot, which stops at one it doesn't kill (merged: past the first, 100%% / 60%% / "
                                   "30%% of what's left if Pierce leads / is second / third)",
                                   *BwDistanceText(S.PierceWidth), S.PierceCount);
    if (S.MaxHealthDamage > 0.0f)
    {
        // A boss loses a quarter of the share: with MaxHealthDamage at 0.08 the text says 8%, and
        // 2% for a boss.
        Text += FString::Printf("; survivors lose %s of their health over the next second (boss %s), stacks once",
                                *BwPercentText(S.MaxHealthDamage), *BwPercentText(S.MaxHealthDamage * 0.25f));
    }
    return Text;
}

FString EatSentence(const F& S, const UBwGameRules* const Rules)
{
    // The most that one hold can deal, which is also the health limit for eating a boss. For
    // example, 4 s at 50/s makes 200, and the text gives 100 for an armoured one.
    const float Chew = S.EatSeconds * S.EatDamagePerSecond;
    // The rule decides which promise the player reads: with bEatBosses on, a boss is chewed like
    // any enemy and may be spat out wounded; with it off, it is eaten only when within one chew.
    // Both branches quote the same two health numbers.
    const FString Boss =
        ReadRules(Rules).bEatBosses
            ? FString::Printf("Boss or miniboss: chewed like any enemy; eaten only within one chew of its health (%s, "
                              "%s armoured), else spat out wounded",
                              *N(Chew), *N(Chew * 0.5f))
            : FString::Printf("Boss or miniboss: eaten only within one chew of its health (%s damage, %s armoured)",
                              *N(Chew), *N(Chew * 0.5f));
    // The half damage on armoured enemies and the 3 s before an enemy can be retaken are constants
    // in this call. They pass through the formatters so that they look like the numbers taken from
    // the stats.
    FString Text = FString::Printf("Eat: holds up to %d enem%s, chewing each up to %s s at %s/s (armour ignored; %s "
                                   "less on armoured). Killed in its mouth: eaten, bounty and score kept. Alive: spat "
                                   "out, can't be retaken for %s s. %s. Never a Centipede.",
                                   S.EatCount, BwPluralEnemy(S.EatCount), *N(S.EatSeconds), *N(S.EatDamagePerSecond),
                                   *BwPercentText(0.5f), *N(3.0f), *Boss);
    // EatsPerLife at 0 means that eating gives no lives back, so the clause is left out instead of
    // saying "every 0 eaten".
    if (S.EatsPerLife > 0)
    {
        Text += FString::Printf("; every %d eaten gives a life back (x%s as many for each life back in a wave)",
                                S.EatsPerLife, *N(1.5f));
    }
    return Text;
}

FString DetonateSentence(const F& S, const UBwGameRules* const Rules)
{
    // The bonus shown is the softened one, not the raw stat. The short text, the change row and
    // the number row pass it through BwSoftenScale as well, so the four agree; change them
    // together.
    return FString::Printf(
        "Detonate: coats its target in goo for %s s and sets off the burn and poison on it at once, %s more than "
        "they would have dealt (the stacks are used up), and cashes in a bleed as if it walked every metre of road "
        "ahead in range. Goo: a Berserker's throw lands short, a Glutton can't swallow it, a Paladin doesn't guard "
        "it, a Plague Doctor's cure strips it first, and burn and poison on it last %s longer",
        *N(S.GooSeconds), *BwPercentText(BwSoftenScale(S.DetonateBonus)),
        *BwPercentText(ReadRules(Rules).GooSealShare));
}

FString BoomerangSentence(const F& S, const UBwGameRules* const Rules)
{
    // BleedArmorBonus is what armour adds on top of the plain bleed, so 1 is added to show the
    // whole multiplier: the default of 2 reads as "toward x3". The other numbers come from the
    // stats.
    return FString::Printf(
        "Boomerang: thrown in a wide arc (%s wide) that comes back, hitting up to %d enem%s a throw, the first it "
        "was aimed at for sure (only where it leads: merged under another tower's attack it throws nothing). Every "
        "enemy it hits bleeds: it loses %s of the health it has for every metre it walks, for %s s (armour makes it "
        "bite harder, toward x%s; a boss takes a quarter; one bleed at a time, a new hit starts the time again)",
        *BwDistanceText(S.ThrowWidth), S.ThrowHits, BwPluralEnemy(S.ThrowHits), *BwPercentText(S.BleedPerMetre),
        *N(S.BleedSeconds), *N(ReadRules(Rules).BleedArmorBonus + 1.0f));
}

// ---- Short numbers

FString SplashShort(const F& S, const UBwGameRules*)
{
    return FString::Printf("%s around", *BwDistanceText(S.SplashRadius));
}

FString ChainShort(const F& S, const UBwGameRules*)
{
    return FString::Printf("%d jumps, -%s each", S.ChainJumps, *BwPercentText(1.0f - S.ChainDamageFalloff));
}

FString BurnShort(const F& S, const UBwGameRules*)
{
    FString Text =
        FString::Printf("%s/s x %d stacks, %d a hit", *N(S.BurnDamagePerSecond), S.BurnMaxStacks, S.BurnStacksPerHit);
    if (S.BurnDamageAmpPerStack > 0.0f)
    {
        Text += FString::Printf(", +%s taken a stack", *BwPercentText(S.BurnDamageAmpPerStack));
    }
    return Text;
}

FString SlowShort(const F& S, const UBwGameRules*)
{
    return FString::Printf("%s slow for %s s", *BwPercentText(1.0f - S.SlowMultiplier), *N(S.SlowDuration));
}

FString FrostNovaShort(const F& S, const UBwGameRules*)
{
    return FString::Printf("every %s s: %s wide, %s s deep chill", *N(S.NovaSeconds), *BwDistanceText(S.NovaRadius),
                           *N(S.NovaFreezeDuration));
}

FString CritShort(const F& S, const UBwGameRules*)
{
    return FString::Printf("every %s: x%s", *BwCritIntervalText(S), *N(S.CritMultiplier));
}

FString RampShort(const F& S, const UBwGameRules*)
{
    return FString::Printf("+%s an attack, up to +%s", *BwPercentText(S.RampPerShot), *BwPercentText(S.RampMaxBonus));
}

FString ArmorPierceShort(const F& S, const UBwGameRules*)
{
    return FString::Printf("ignores %s armour", *N(S.ArmorPierce));
}

FString AuraShort(const F& S, const UBwGameRules*)
{
    return FString::Printf("+%s fire rate, %s", *BwPercentText(S.FireRateBonus), *Around(S));
}

FString IncomeShort(const F& S, const UBwGameRules*)
{
    const FString Gold = BwWholeNumberString(static_cast<double>(S.IncomePerWave));
    // The wait and the share of held gold stay out of the short text; only a leech earns a place
    // beside the pay.
    return S.IncomeLeech > 0.0f ? FString::Printf("+%s a wave, leech %s", *Gold, *BwPercentText(S.IncomeLeech))
                                : FString::Printf("+%s a wave", *Gold);
}

FString ReachShort(const F& S, const UBwGameRules*)
{
    return FString::Printf("+%s range, %s", *BwPercentText(S.RangeBonus), *Around(S));
}

FString SunderShort(const F& S, const UBwGameRules*)
{
    return FString::Printf("-%s armour for %s s", *N(S.SunderArmor), *N(S.SunderDuration));
}

FString PoisonShort(const F& S, const UBwGameRules*)
{
    FString Text = FString::Printf("%s/s x %d stacks, %s s, +%s effects a stack", *N(S.PoisonDamagePerSecond),
                                   S.PoisonMaxStacks, *N(S.PoisonDuration), *BwPercentText(S.PoisonEffectAmpPerStack));
    // Two darts is the first count worth showing, the same limit that the long sentence sets with
    // "> 1".
    if (S.ShotCount >= 2)
    {
        Text += FString::Printf(", %d darts", S.ShotCount);
    }
    return Text;
}

FString SummonShort(const F& S, const UBwGameRules*)
{
    return FString::Printf("%d out, %s health, every %s s", S.SummonMaxCount, *N(S.SummonHealth), *N(S.SummonInterval));
}

FString PierceShort(const F& S, const UBwGameRules*)
{
    return FString::Printf("through up to %d enemies, what it has left each, %s wide", S.PierceCount,
                           *BwDistanceText(S.PierceWidth));
}

FString EatShort(const F& S, const UBwGameRules*)
{
    // The test is turned round from the long sentence's "> 0", but for a whole number it splits
    // the cases at the same place: 0 or less gives no life clause.
    return S.EatsPerLife < 1
               ? FString::Printf("%d at once, %s/s, %s s each", S.EatCount, *N(S.EatDamagePerSecond), *N(S.EatSeconds))
               : FString::Printf("%d at once, %s/s, %s s each, a life per %d eaten", S.EatCount,
                                 *N(S.EatDamagePerSecond), *N(S.EatSeconds), S.EatsPerLife);
}

FString DetonateShort(const F& S, const UBwGameRules*)
{
    return FString::Printf("goo %s s, bursts stacks +%s", *N(S.GooSeconds),
                           *BwPercentText(BwSoftenScale(S.DetonateBonus)));
}

FString BoomerangShort(const F& S, const UBwGameRules*)
{
    return FString::Printf("%d hit%s a throw, bleed %s a metre for %s s", S.ThrowHits, BwPluralS(S.ThrowHits),
                           *BwPercentText(S.BleedPerMetre), *N(S.BleedSeconds));
}

// ---- Crit phrases: what a crit does with each trait it rides on

FString Multiplier(const F& S)
{
    // Gives the crit multiplier as text, such as "x2.5", for the phrases where a crit simply
    // multiplies the trait's own effect.
    return "x" + N(S.CritMultiplier);
}

FString SplashCrit(const FBwTowerSpec&, const F&, const FBwCritVariants& CV, const UBwGameRules*)
{
    // SplashScatter is already the extra share, so 0.5 reads as 50% wider. The nova's scale
    // further down is a whole factor and needs 1 taken off first; don't mix the two up.
    return FString::Printf("a crit's blast is %s wider", *BwPercentText(CV.SplashScatter));
}

FString ChainCrit(const FBwTowerSpec&, const F&, const FBwCritVariants& CV, const UBwGameRules*)
{
    // Holds two separate effects: extra jumps when the shot itself is a crit, and a crit on every
    // so many jumps when it isn't.
    return FString::Printf("a crit jumps %d more time%s; every %s jump of other shots crits", CV.ChainExtraJumps,
                           BwPluralS(CV.ChainExtraJumps), *BwOrdinalText(CV.ChainJumpEvery));
}

FString BurnCrit(const FBwTowerSpec&, const F& S, const FBwCritVariants& CV, const UBwGameRules*)
{
    return FString::Printf("every %s tick of its burn crits (%s)", *BwOrdinalText(CV.BurnTickEvery), *Multiplier(S));
}

FString SlowCrit(const FBwTowerSpec&, const F& S, const FBwCritVariants& CV, const UBwGameRules*)
{
    const float Slow = 1.0f - S.SlowMultiplier;
    // The crit works on the slow's depth, not on the speed left, and is held at 0.9. With a
    // multiplier of 0.6 the depth is 0.4, and a strength of 1.5 makes it 0.6; a strength of 3
    // would give 1.2, which becomes 0.9.
    const float Crit = std::min(Slow * CV.SlowStrength, 0.9f);
    // The larger of the two is shown, so that a crit never reads as weaker than the plain slow: a
    // depth of 0.95 stays 0.95 although the line above stops at 0.9. The duration grows by the
    // crit multiplier alone.
    return FString::Printf("a crit's slow is %s for %s s", *BwPercentText(std::max(Crit, Slow)),
                           *N(S.CritMultiplier * S.SlowDuration));
}

FString FrostNovaCrit(const FBwTowerSpec&, const F& S, const FBwCritVariants& CV, const UBwGameRules*)
{
    // The chill of an ordinary crit is only a share of the nova's: a multiplier of 2, a chill of
    // 1.5 s and a FreezeShare of 0.5 give 1.5 s. NovaRadiusScale is a whole factor, so 1.25 reads
    // as 25% wider.
    return FString::Printf("a crit chills deep for %s s; a critical nova is %s wider, %s damage and chill",
                           *N(S.CritMultiplier * S.NovaFreezeDuration * CV.FreezeShare),
                           *BwPercentText(CV.NovaRadiusScale - 1.0f), *Multiplier(S));
}

FString RampCrit(const FBwTowerSpec&, const F&, const FBwCritVariants& CV, const UBwGameRules*)
{
    // The ordinary step of the attack is counted in: with 2 extra steps a crit ramps 3 at once.
    return FString::Printf("a crit ramps %d steps at once", CV.RampExtraSteps + 1);
}

FString ArmorPierceCrit(const FBwTowerSpec&, const F&, const FBwCritVariants&, const UBwGameRules*)
{
    return "a crit ignores all armour";
}

FString AuraCrit(const FBwTowerSpec&, const F& S, const FBwCritVariants& CV, const UBwGameRules*)
{
    // This is the pulse's whole bonus, not an amount on top of the usual one: a multiplier of 2 on
    // a 20% aura reads as +40%.
    return FString::Printf("a crit pulse gives its aura +%s fire rate for %s s",
                           *BwPercentText(S.CritMultiplier * S.FireRateBonus), *N(CV.AuraPulseSeconds));
}

FString IncomeCrit(const FBwTowerSpec& Spec, const F& S, const FBwCritVariants& CV, const UBwGameRules* const Rules)
{
    // Income has no attacks to count, so the phrase gives a share of payouts instead: the tower's
    // Crit strength times IncomeChance, such as 0.6 x 0.5 for 30%. It is the one crit phrase that
    // needs the tower's spec and the rules.
    return FString::Printf("%s of payouts crit (%s)",
                           *BwPercentText(Spec.GetTraitStrength(EBwTrait::Crit, Rules) * CV.IncomeChance),
                           *Multiplier(S));
}

FString SunderCrit(const FBwTowerSpec&, const F& S, const FBwCritVariants&, const UBwGameRules*)
{
    return FString::Printf("a crit sunders -%s armour", *N(S.CritMultiplier * S.SunderArmor));
}

FString PoisonCrit(const FBwTowerSpec&, const F& S, const FBwCritVariants& CV, const UBwGameRules*)
{
    return FString::Printf("every %s tick of its poison crits (%s)", *BwOrdinalText(CV.PoisonTickEvery),
                           *Multiplier(S));
}

// ---- Key numbers

constexpr FBwTraitKey Key(const EBwStat InStat, const EBwKeyWrite Write = EBwKeyWrite::AsIs)
{
    // The middle value says whether the key is the stat less one. Here it is false, so the key
    // number is the stat itself. A row that names no write mode gets AsIs.
    return FBwTraitKey{InStat, false, Write};
}

// A number kept as the stat less one.
constexpr FBwTraitKey KeyLessOne(const EBwStat InStat, const EBwKeyWrite Write = EBwKeyWrite::AsIs)
{
    // For stats where 1 means no effect, so that the key number starts from 0. A crit multiplier
    // of 2.5 has the key 1.5, and a PierceCount of 4 has the key 3.
    return FBwTraitKey{InStat, true, Write};
}

// These three names only keep the table's rows short. Which one a row picks decides how its key
// number is written back, so treat a change there as a change to game numbers.
constexpr EBwKeyWrite InLimits = EBwKeyWrite::InLimits;
constexpr EBwKeyWrite Capped = EBwKeyWrite::Capped;
constexpr EBwKeyWrite AtLeastOne = EBwKeyWrite::AtLeastOne;

// ---- Companion values

using EMerge = EBwCompanionMerge;

// The overloads pick the member pointer to fill from the field's own type, and leave the other two
// at their defaults. Larger is the default merge, so a field where less is stronger has to name
// its merge in the lists below.
constexpr FBwTraitCompanion Companion(float F::*const Field, const EMerge Merge = EMerge::Larger)
{
    FBwTraitCompanion Result;
    Result.Float = Field;
    Result.Merge = Merge;
    return Result;
}

constexpr FBwTraitCompanion Companion(int32 F::*const Field, const EMerge Merge = EMerge::Larger)
{
    FBwTraitCompanion Result;
    Result.Whole = Field;
    Result.Merge = Merge;
    return Result;
}

// A switch has no larger or smaller, so this overload offers no merge to choose and sets Gained.
constexpr FBwTraitCompanion Companion(bool F::*const Field)
{
    FBwTraitCompanion Result;
    Result.Flag = Field;
    Result.Merge = EMerge::Gained;
    return Result;
}

constexpr FBwTraitCompanion ChainCompanions[] = {Companion(&F::ChainRange), Companion(&F::ChainDamageFalloff)};
constexpr FBwTraitCompanion BurnCompanions[] = {Companion(&F::BurnDuration), Companion(&F::BurnMaxStacks)};
constexpr FBwTraitCompanion SlowCompanions[] = {Companion(&F::SlowDuration)};
// Fewer seconds between novas is stronger, so this one merges toward the smaller value while the
// radius keeps the default.
constexpr FBwTraitCompanion FrostNovaCompanions[] = {Companion(&F::NovaSeconds, EMerge::SmallerWhenBothSet),
                                                     Companion(&F::NovaRadius)};
// The interval counts attacks between crits, so fewer is stronger and the default merge would
// weaken the tower.
constexpr FBwTraitCompanion CritCompanions[] = {Companion(&F::CritInterval, EMerge::SmallerSetCount)};
constexpr FBwTraitCompanion RampCompanions[] = {Companion(&F::RampResetDelay)};
// Aura and Reach share the switch: a global reach is only ever gained.
constexpr FBwTraitCompanion GlobalCompanions[] = {Companion(&F::bAuraGlobal)};
// Here 0 is a real value meaning no wait, so the plain Smaller fits: merging waits of 0 and 3
// leaves 0.
constexpr FBwTraitCompanion IncomeCompanions[] = {Companion(&F::IncomeDelayWaves, EMerge::Smaller)};
constexpr FBwTraitCompanion SunderCompanions[] = {Companion(&F::SunderDuration)};
// ShotCount is listed here because the darts belong to poison, as its sentence, change row and
// number row also treat them.
constexpr FBwTraitCompanion PoisonCompanions[] = {Companion(&F::PoisonDuration), Companion(&F::PoisonMaxStacks),
                                                  Companion(&F::PoisonSpreadRadius), Companion(&F::PoisonContagion),
                                                  Companion(&F::ShotCount)};
// A shorter interval means more summons, hence Smaller. SummonSpeed is merged along with the
// others but has no change row or number row, so a change in it doesn't show in those lists.
constexpr FBwTraitCompanion SummonCompanions[] = {
    Companion(&F::SummonMaxCount), Companion(&F::SummonInterval, EMerge::Smaller), Companion(&F::SummonSpeed)};
constexpr FBwTraitCompanion PierceCompanions[] = {Companion(&F::PierceWidth), Companion(&F::MaxHealthDamage)};
// EatsPerLife at 0 means no lives at all, so a plain Smaller would let an eater without the gift
// beat one that gives a life per 10. Of the two hold times the shorter one is kept.
constexpr FBwTraitCompanion EatCompanions[] = {Companion(&F::EatSeconds, EMerge::Smaller),
                                               Companion(&F::EatsPerLife, EMerge::SmallerWhenBothSet)};
constexpr FBwTraitCompanion DetonateCompanions[] = {Companion(&F::GooSeconds)};
constexpr FBwTraitCompanion BoomerangCompanions[] = {Companion(&F::BleedSeconds), Companion(&F::ThrowWidth)};

// ---- Change rows: the held stats before and after, compared row by row

using EChange = FBwTraitChangeRow::EKind;

// Makes a function from an expression over S. The lambda captures nothing, so it converts to a
// plain function pointer and can stand in a constexpr row. The cast lets whole-number and float
// stats share one type. A comma in the expression must sit inside parentheses, or the preprocessor
// splits the argument.
#define BW_STAT(Expression) [](const FBwTowerStats& S) -> float { return static_cast<float>(Expression); }

// Leaves Kind at its default, which marks an ordinary number row. The label, prefix and suffix are
// kept as bare pointers, so pass string literals, which live as long as the program.
constexpr FBwTraitChangeRow Change(const char* const Label, float (*const Number)(const F&),
                                   const char* const Prefix = "", const char* const Suffix = "")
{
    FBwTraitChangeRow Row;
    Row.Label = Label;
    Row.Number = Number;
    Row.Prefix = Prefix;
    Row.Suffix = Suffix;
    return Row;
}

// Gold has its own kind and an int64 getter, because a float can't tell large sums apart:
// 16,777,217 would become 16,777,216, and a gain of 1 gold could vanish from the comparison.
constexpr FBwTraitChangeRow GoldChange(const char* const Label, int64 (*const Gold)(const F&), const char* const Prefix)
{
    FBwTraitChangeRow Row;
    Row.Kind = EChange::Gold;
    Row.Label = Label;
    Row.Gold = Gold;
    Row.Prefix = Prefix;
    return Row;
}

// For switches, where there is no amount to print: the label alone tells what was gained.
constexpr FBwTraitChangeRow TurnedOn(const char* const Label, bool (*const Switch)(const F&))
{
    FBwTraitChangeRow Row;
    Row.Kind = EChange::TurnedOn;
    Row.Label = Label;
    Row.Switch = Switch;
    return Row;
}

// A named function, since the macro above would turn the gold into a float.
int64 IncomePerWave(const F& S)
{
    return S.IncomePerWave;
}

// One row shared by Aura and Reach, which both read the same switch.
constexpr FBwTraitChangeRow GoesGlobal =
    TurnedOn("reaches every tower on the map", [](const F& S) { return S.bAuraGlobal; });

constexpr FBwTraitChangeRow SplashChanges[] = {Change("splash (cm)", BW_STAT(S.SplashRadius))};
// Shares are multiplied by 100 to go with the "%" suffix, here and in the lists below: a falloff
// of 0.8 shows as 80%.
constexpr FBwTraitChangeRow ChainChanges[] = {
    Change("jumps", BW_STAT(S.ChainJumps)),
    Change("jump reach (cm)", BW_STAT(S.ChainRange)),
    Change("keeps a jump", BW_STAT(S.ChainDamageFalloff * 100.0f), "", "%"),
};
constexpr FBwTraitChangeRow BurnChanges[] = {
    Change("burn", BW_STAT(S.BurnDamagePerSecond), "", "/s"),
    Change("burns for", BW_STAT(S.BurnDuration), "", " s"),
    Change("stacks", BW_STAT(S.BurnMaxStacks)),
    Change("stacks per hit", BW_STAT(S.BurnStacksPerHit)),
    Change("amp", BW_STAT(S.BurnDamageAmpPerStack * 100.0f), "+", "%"),
};
// Compares the depth and not the multiplier, so that a stronger slow gives a larger number: going
// from 0.7 to 0.6 shows as 30% to 40%.
constexpr FBwTraitChangeRow SlowChanges[] = {
    Change("slow", BW_STAT((1.0f - S.SlowMultiplier) * 100.0f), "", "%"),
    Change("slow lasts", BW_STAT(S.SlowDuration), "", " s"),
};
constexpr FBwTraitChangeRow FrostNovaChanges[] = {
    Change("nova every (s)", BW_STAT(S.NovaSeconds)),
    Change("nova size (cm)", BW_STAT(S.NovaRadius)),
    Change("deep chill", BW_STAT(S.NovaFreezeDuration), "", " s"),
    Change("nova damage", BW_STAT(S.NovaDamage)),
    Change("brittle hit", BW_STAT(S.BrittleHit)),
};
// Uses the interval that BwCritEvery works out instead of the raw CritInterval field, so this row
// compares the same figure that the number row shows.
constexpr FBwTraitChangeRow CritChanges[] = {
    Change("crit every", BW_STAT(BwCritEvery(S))),
    Change("crit", BW_STAT(S.CritMultiplier), "x"),
};
constexpr FBwTraitChangeRow RampChanges[] = {
    Change("ramp", BW_STAT(S.RampPerShot * 100.0f), "+", "%"),
    Change("ramp cap", BW_STAT(S.RampMaxBonus * 100.0f), "+", "%"),
};
constexpr FBwTraitChangeRow ArmorPierceChanges[] = {Change("pierce", BW_STAT(S.ArmorPierce))};
constexpr FBwTraitChangeRow AuraChanges[] = {
    Change("aura", BW_STAT(S.FireRateBonus * 100.0f), "+", "%"),
    GoesGlobal,
};
constexpr FBwTraitChangeRow IncomeChanges[] = {
    GoldChange("income", &IncomePerWave, "+"),
    Change("waits", BW_STAT(S.IncomeDelayWaves), "", " waves"),
    Change("leech", BW_STAT(S.IncomeLeech * 100.0f), "", "%"),
    Change("share of your gold", BW_STAT(S.IncomeGoldShare * 100.0f), "", "%"),
};
constexpr FBwTraitChangeRow ReachChanges[] = {
    Change("reach", BW_STAT(S.RangeBonus * 100.0f), "+", "%"),
    GoesGlobal,
};
// SunderArmor is stored as a positive amount. The minus sign is only a prefix, so a larger number
// is still the stronger sunder.
constexpr FBwTraitChangeRow SunderChanges[] = {
    Change("sunder", BW_STAT(S.SunderArmor), "-"),
    Change("sunder lasts", BW_STAT(S.SunderDuration), "", " s"),
    TurnedOn("sunders every enemy in range", [](const F& S) { return S.bSunderInRange; }),
};
// The two stack counts mean different things: "stacks" is the most an enemy can carry, "stacks per
// hit" is what one hit adds.
constexpr FBwTraitChangeRow PoisonChanges[] = {
    Change("poison", BW_STAT(S.PoisonDamagePerSecond), "", "/s"),
    Change("stacks", BW_STAT(S.PoisonMaxStacks)),
    Change("effects", BW_STAT(S.PoisonEffectAmpPerStack * 100.0f), "+", "%"),
    Change("spread (cm)", BW_STAT(S.PoisonSpreadRadius)),
    Change("passes on", BW_STAT(S.PoisonContagion * 100.0f), "", "% a second"),
    Change("darts", BW_STAT(S.ShotCount)),
    Change("stacks per hit", BW_STAT(S.PoisonStacksPerHit)),
};
constexpr FBwTraitChangeRow SummonChanges[] = {
    Change("summon health", BW_STAT(S.SummonHealth)),
    Change("at a time", BW_STAT(S.SummonMaxCount)),
    Change("every", BW_STAT(S.SummonInterval), "", " s"),
};
constexpr FBwTraitChangeRow PierceChanges[] = {
    Change("pierces", BW_STAT(S.PierceCount)),
    Change("line width (cm)", BW_STAT(S.PierceWidth)),
    Change("health bite", BW_STAT(S.MaxHealthDamage * 100.0f), "", "%"),
};
constexpr FBwTraitChangeRow EatChanges[] = {
    Change("eats at once", BW_STAT(S.EatCount)),
    Change("chew", BW_STAT(S.EatDamagePerSecond), "", "/s"),
    Change("chews for", BW_STAT(S.EatSeconds), "", " s"),
    Change("eaten per life", BW_STAT(S.EatsPerLife)),
};
// The burst is compared after softening, so the step shown is the one the player reads in the
// sentence, not the larger or smaller step of the raw stat.
constexpr FBwTraitChangeRow DetonateChanges[] = {
    Change("goo lasts", BW_STAT(S.GooSeconds), "", " s"),
    Change("burst", BW_STAT(BwSoftenScale(S.DetonateBonus) * 100.0f), "+", "%"),
};
constexpr FBwTraitChangeRow BoomerangChanges[] = {
    Change("hits a throw", BW_STAT(S.ThrowHits)),
    Change("bleed a metre", BW_STAT(S.BleedPerMetre * 100.0f), "", "%"),
    Change("bleeds for", BW_STAT(S.BleedSeconds), "", " s"),
    Change("throw width (cm)", BW_STAT(S.ThrowWidth)),
};

#undef BW_STAT

// ---- Number rows: S is the stats as given, H as a target holds them (burn and poison read H)

constexpr bool Better = true;
// Passed for rows such as waits and intervals, where a lower number is the improvement. It goes
// into bHigherIsBetter, so leaving it out marks a longer wait as a gain.
constexpr bool Worse = false;

// Like BW_STAT, but the function takes the whole input, so an expression can use S, H and also In
// for the spec and the chew speed. A row seldom reads both S and H, which is why they are marked
// maybe_unused.
#define BW_VALUE(Expression)                                                                                           \
    [](const FIn& In) -> float                                                                                         \
    {                                                                                                                  \
        [[maybe_unused]] const F& S = In.Stats;                                                                        \
        [[maybe_unused]] const F& H = In.Held;                                                                         \
        return static_cast<float>(Expression);                                                                         \
    }

// The same for a row's condition. There is no cast, as the expression is already a bool.
#define BW_WHEN(Expression)                                                                                            \
    [](const FIn& In) -> bool                                                                                          \
    {                                                                                                                  \
        [[maybe_unused]] const F& S = In.Stats;                                                                        \
        [[maybe_unused]] const F& H = In.Held;                                                                         \
        return Expression;                                                                                             \
    }

// A null When means the row carries no condition. Give one where the number would say nothing,
// such as the radius of a global aura.
constexpr FBwTraitNumberRow Row(const char* const Label, float (*const Value)(const FIn&), const int32 Decimals,
                                const char* const Prefix = "", const char* const Suffix = "",
                                const bool bHigherIsBetter = Better, bool (*const When)(const FIn&) = nullptr)
{
    FBwTraitNumberRow Result;
    Result.Label = Label;
    Result.Value = Value;
    Result.Decimals = Decimals;
    Result.Prefix = Prefix;
    Result.Suffix = Suffix;
    Result.bHigherIsBetter = bHigherIsBetter;
    Result.When = When;
    return Result;
}

// Takes the row by value and returns the changed copy, so it can wrap Row inside a constant array.
// It is for a row whose number of decimals depends on the tower.
constexpr FBwTraitNumberRow WithDecimals(FBwTraitNumberRow InRow, int32 (*const DecimalsOf)(const FIn&))
{
    InRow.DecimalsOf = DecimalsOf;
    return InRow;
}

// Burn needs this many hits to reach its most stacks (1 when it holds none).
float HitsToMaxStacks(const F& H)
{
    // Rounds up, because a partly used hit is still a hit: 10 stacks at 3 a hit need 4. The casts
    // keep the division from dropping the fraction before ceil sees it, and the floor of 1 stack a
    // hit avoids dividing by zero.
    return H.BurnMaxStacks < 1
               ? 1.0f
               : std::ceil(static_cast<float>(H.BurnMaxStacks) / static_cast<float>(std::max(H.BurnStacksPerHit, 1)));
}

// What an eater deals to one enemy it holds as long as it can.
float OneChew(const F& S)
{
    // Chew speed is left out on purpose of the product: the rows multiply the damage rate by it
    // and divide the hold time by it, so it cancels. 50/s for 4 s deals 200 at any speed above the
    // row's small floor.
    return S.EatDamagePerSecond * S.EatSeconds;
}

// The eater's row of how long a hundred health takes to eat, shown once one chew can eat that much.
constexpr float EatenHealth = 100.0f;

float SecondsToEat(const FIn& In)
{
    // At 40/s and a chew speed of 1.25 the rate is 50/s, so 100 health takes 2 s. A rate of 0
    // gives the largest float instead of a division by zero, which ranks as the worst result in a
    // row where lower is better.
    const float Speed = In.Stats.EatDamagePerSecond * In.ChewSpeed;
    return Speed > 0.0f ? EatenHealth / Speed : std::numeric_limits<float>::max();
}

constexpr FBwTraitNumberRow SplashNumbers[] = {Row("Splash radius", BW_VALUE(S.SplashRadius), 0, "", " (cm)")};
constexpr FBwTraitNumberRow ChainNumbers[] = {
    Row("Chain jumps", BW_VALUE(S.ChainJumps), 0),
    Row("Damage kept a jump", BW_VALUE(S.ChainDamageFalloff * 100.0f), 0, "", "%"),
};
// The rows about stacks and damage read H, the burn as the target holds it, so the total
// multiplies two numbers from the same block: 10 stacks at 4/s make 40/s. The bonus a stack reads
// S and is hidden at 0.
constexpr FBwTraitNumberRow BurnNumbers[] = {
    Row("Burn a stack", BW_VALUE(H.BurnDamagePerSecond), 1, "", "/s"),
    Row("Stacks a hit", BW_VALUE(H.BurnStacksPerHit), 0),
    Row("Max stacks", BW_VALUE(H.BurnMaxStacks), 0),
    Row("Burn at max stacks", BW_VALUE(static_cast<float>(H.BurnMaxStacks) * H.BurnDamagePerSecond), 1, "", "/s"),
    Row("Hits to max stacks", BW_VALUE(HitsToMaxStacks(H)), 0, "", "", Worse),
    Row("Hits harder a stack", BW_VALUE(S.BurnDamageAmpPerStack * 100.0f), 0, "+", "%", Better,
        BW_WHEN(S.BurnDamageAmpPerStack > 0.0f)),
};
constexpr FBwTraitNumberRow SlowNumbers[] = {
    Row("Slows by", BW_VALUE((1.0f - S.SlowMultiplier) * 100.0f), 0, "", "%"),
    Row("Slow lasts", BW_VALUE(S.SlowDuration), 1, "", " s"),
};
constexpr FBwTraitNumberRow FrostNovaNumbers[] = {
    Row("Nova every", BW_VALUE(S.NovaSeconds), 1, "", " s", Worse),
    Row("Nova damage", BW_VALUE(S.NovaDamage), 0),
    Row("Nova radius", BW_VALUE(S.NovaRadius), 0, "", " (cm)"),
    Row("Deep chill", BW_VALUE(S.NovaFreezeDuration), 1, "", " s"),
};
// A changed crit rate can put the interval between whole numbers, so it then gets one decimal; at
// a rate of 1 it gets none. The comparison uses a small tolerance instead of testing floats for
// equality.
constexpr FBwTraitNumberRow CritNumbers[] = {
    // A tower at the plain crit rate crits on whole attacks.
    WithDecimals(Row("Crits every", BW_VALUE(BwCritEvery(S)), 0, "", " attacks", Worse),
                 [](const FIn& In) { return std::fabs(In.Stats.CritRate - 1.0f) > 1e-8f ? 1 : 0; }),
    Row("Crit multiplier", BW_VALUE(S.CritMultiplier), 2, "x"),
};
// Shows only the cap of the ramp. The step per attack is left to the sentence and the short text.
constexpr FBwTraitNumberRow RampNumbers[] = {Row("Top speed", BW_VALUE(S.RampMaxBonus * 100.0f), 0, "+", "% attacks")};
constexpr FBwTraitNumberRow ArmorPierceNumbers[] = {Row("Armour pierce", BW_VALUE(S.ArmorPierce), 0)};
// The radius row is hidden for a global aura, whose reach doesn't depend on Range.
constexpr FBwTraitNumberRow AuraNumbers[] = {
    Row("Haste", BW_VALUE(S.FireRateBonus * 100.0f), 0, "+", "% attacks"),
    Row("Aura radius", BW_VALUE(S.Range), 0, "", " (cm)", Better, BW_WHEN(!S.bAuraGlobal)),
};
// Leech is paid by hits, so its row needs a tower that fights as well as a leech above 0.
constexpr FBwTraitNumberRow IncomeNumbers[] = {
    Row("Pays a wave", BW_VALUE(S.IncomePerWave), 0, "", " gold"),
    Row("Waits", BW_VALUE(S.IncomeDelayWaves), 0, "", " waves", Worse),
    Row("Leeches", BW_VALUE(S.IncomeLeech * 100.0f), 0, "", "% of a bounty", Better,
        BW_WHEN(S.IncomeLeech > 0.0f && In.Spec.IsFighter())),
};
constexpr FBwTraitNumberRow ReachNumbers[] = {
    Row("Reach", BW_VALUE(S.RangeBonus * 100.0f), 0, "+", "% range"),
    // An aura's radius row already shows the same range.
    Row("Reach radius", BW_VALUE(S.Range), 0, "", " (cm)", Better,
        BW_WHEN(!S.bAuraGlobal && !In.Spec.HasTrait(EBwTrait::Aura))),
};
constexpr FBwTraitNumberRow SunderNumbers[] = {
    Row("Sunders armour", BW_VALUE(S.SunderArmor), 1, "-"),
    Row("Sunder lasts", BW_VALUE(S.SunderDuration), 2, "", " s"),
};
// As with burn, damage and stack counts read H, while the effect bonus, spread and darts read S.
// The last rows are shown only where they apply: passing poison on needs a spread radius too, and
// darts need a tower that has a delivery.
constexpr FBwTraitNumberRow PoisonNumbers[] = {
    Row("Poison a stack", BW_VALUE(H.PoisonDamagePerSecond), 1, "", "/s"),
    Row("Stacks a hit", BW_VALUE(H.PoisonStacksPerHit), 0, "", "", Better, BW_WHEN(H.PoisonStacksPerHit > 1)),
    Row("Max stacks", BW_VALUE(H.PoisonMaxStacks), 0),
    Row("Poison at max stacks", BW_VALUE(static_cast<float>(H.PoisonMaxStacks) * H.PoisonDamagePerSecond), 1, "", "/s"),
    Row("Effects stronger a stack", BW_VALUE(S.PoisonEffectAmpPerStack * 100.0f), 0, "+", "%"),
    Row("Poison spreads", BW_VALUE(S.PoisonSpreadRadius), 0, "", " (cm)", Better, BW_WHEN(S.PoisonSpreadRadius > 0.0f)),
    Row("Passes poison on", BW_VALUE(S.PoisonContagion * 100.0f), 0, "", "% a second", Better,
        BW_WHEN(S.PoisonSpreadRadius > 0.0f && S.PoisonContagion > 0.0f)),
    Row("Darts an attack", BW_VALUE(S.ShotCount), 0, "", "", Better,
        BW_WHEN(S.ShotCount >= 2 && In.Spec.Delivery != EBwDelivery::None)),
};
constexpr FBwTraitNumberRow SummonNumbers[] = {
    Row("Summon health", BW_VALUE(S.SummonHealth), 0),
    Row("Summons at a time", BW_VALUE(S.SummonMaxCount), 0),
    Row("Summons every", BW_VALUE(S.SummonInterval), 2, "", " s", Worse),
    // A summoner that attacks shows its range among the attack rows.
    Row("Range", BW_VALUE(S.Range), 0, "", " (cm)", Better, BW_WHEN(In.Spec.Delivery == EBwDelivery::None)),
};
constexpr FBwTraitNumberRow PierceNumbers[] = {
    Row("Enemies a shot goes through", BW_VALUE(S.PierceCount), 0),
    Row("Its line's width", BW_VALUE(S.PierceWidth), 0, "", " (cm)"),
};
// A faster chewer finishes sooner, so the hold time is divided by the chew speed: 4 s at speed 2
// shows 2 s. The floor of 1e-4 keeps a speed of 0 from dividing by zero. The row for 100 health is
// hidden when one chew deals less, since the enemy would be let go before then.
constexpr FBwTraitNumberRow EatNumbers[] = {
    Row("Chews a second", BW_VALUE(S.EatDamagePerSecond), 0),
    Row("Eats at a time", BW_VALUE(S.EatCount), 0),
    Row("Holds each up to", BW_VALUE(S.EatSeconds / std::max(In.ChewSpeed, 1e-4f)), 1, "", " s"),
    Row("Kills outright up to", BW_VALUE(OneChew(S)), 0, "", " health"),
    Row("Eats 100 health in", BW_VALUE(SecondsToEat(In)), 2, "", " s", Worse, BW_WHEN(OneChew(S) >= EatenHealth)),
    Row("Eats for a life", BW_VALUE(S.EatsPerLife), 0, "", "", Worse),
    // The eater's range row alone has no unit.
    Row("Range", BW_VALUE(S.Range), 0),
};
constexpr FBwTraitNumberRow DetonateNumbers[] = {
    Row("Burst bonus", BW_VALUE(BwSoftenScale(S.DetonateBonus) * 100.0f), 0, "+", "%"),
    Row("Goo coat", BW_VALUE(S.GooSeconds), 1, "", " s"),
};
// The number of enemies a throw hits is shown only when Boomerang leads, because it throws nothing
// when merged under another tower's attack.
constexpr FBwTraitNumberRow BoomerangNumbers[] = {
    Row("Bleed a metre", BW_VALUE(S.BleedPerMetre * 100.0f), 2, "", "% of its health"),
    Row("Bleed lasts", BW_VALUE(S.BleedSeconds), 1, "", " s"),
    Row("Enemies a throw", BW_VALUE(S.ThrowHits), 0, "", "", Better, BW_WHEN(In.Spec.BoomerangLeads())),
};

#undef BW_VALUE
#undef BW_WHEN

// ---- The table

struct FTexts
{
    FBwTraitSentence Describe;
    FBwTraitSentence DescribeShort;
    // Stays null for a row that lists only two texts, as Crit itself, Reach and Summon do. Code
    // that uses the phrase has to check for null first.
    FBwTraitCritPhrase CritPhrase = nullptr;
};

struct FDamage
{
    // Index into the row's key numbers of the one that is damage, or -1 when none is.
    int32 Key = -1;
    // The damage number's flag that goes with the key. It is 0 exactly when Key is -1, and the
    // check at the end of the table holds the rows to that.
    uint8 Bit = 0;
};

constexpr FDamage NoDamage;
// Gives the bare bool argument a readable name in the table; the other rows pass false.
constexpr bool OnHit = true;

// Fills a row with one key number and leaves the second key at its default. The spans only point
// at the arrays given, without copying them, so those arrays must be constants that outlive the
// row.
constexpr FBwTraitInfo Info(const EBwTrait Trait, const char* const Label, const FBwTraitKey Key0,
                            const std::span<const FBwTraitCompanion> Companions, const FDamage Damage,
                            const bool bOnHit, const FTexts Texts, const std::span<const FBwTraitChangeRow> ChangeRows,
                            const std::span<const FBwTraitNumberRow> NumberRows)
{
    FBwTraitInfo Result;
    Result.Trait = Trait;
    Result.Label = Label;
    Result.Keys[0] = Key0;
    Result.NumKeys = 1;
    Result.Companions = Companions;
    Result.DamageKey = Damage.Key;
    Result.DamageBit = Damage.Bit;
    Result.bOnHit = bOnHit;
    Result.Describe = Texts.Describe;
    Result.DescribeShort = Texts.DescribeShort;
    Result.CritPhrase = Texts.CritPhrase;
    Result.ChangeRows = ChangeRows;
    Result.NumberRows = NumberRows;
    return Result;
}

// The same for a trait with two key numbers.
constexpr FBwTraitInfo Info(const EBwTrait Trait, const char* const Label, const FBwTraitKey Key0,
                            const FBwTraitKey Key1, const std::span<const FBwTraitCompanion> Companions,
                            const FDamage Damage, const bool bOnHit, const FTexts Texts,
                            const std::span<const FBwTraitChangeRow> ChangeRows,
                            const std::span<const FBwTraitNumberRow> NumberRows)
{
    // Builds on the one-key version, so a new field needs filling in one place only. The compiler
    // tells the two apart by the fourth argument: a key here, a span of companions there.
    FBwTraitInfo Result = Info(Trait, Label, Key0, Companions, Damage, bOnHit, Texts, ChangeRows, NumberRows);
    Result.Keys[1] = Key1;
    Result.NumKeys = 2;
    return Result;
}

// An empty span for traits with nothing to merge besides their key numbers, such as Splash.
constexpr std::span<const FBwTraitCompanion> NoCompanions;

// A new trait needs its row at the position of its enum value. The order of a row's two keys
// matters as well: it is the index callers use for the key numbers, and the damage entry points
// into it. Frost nova has 1 there because its damage is the second key; Burn and Poison have 0.
constexpr FBwTraitInfo TraitRows[] = {
    Info(T::Splash, "Splash", Key(Stat::SplashRadius), NoCompanions, NoDamage, false,
         {&SplashSentence, &SplashShort, &SplashCrit}, SplashChanges, SplashNumbers),
    Info(T::Chain, "Chain", Key(Stat::ChainJumps, AtLeastOne), ChainCompanions, NoDamage, false,
         {&ChainSentence, &ChainShort, &ChainCrit}, ChainChanges, ChainNumbers),
    Info(T::Burn, "Burn", Key(Stat::BurnDamagePerSecond), Key(Stat::BurnDamageAmpPerStack), BurnCompanions,
         {0, BwDamageNumber::Burn}, OnHit, {&BurnSentence, &BurnShort, &BurnCrit}, BurnChanges, BurnNumbers),
    Info(T::Slow, "Slow", Key(Stat::SlowDepth, Capped), SlowCompanions, NoDamage, OnHit,
         {&SlowSentence, &SlowShort, &SlowCrit}, SlowChanges, SlowNumbers),
    Info(T::FrostNova, "Frost nova", Key(Stat::NovaFreezeDuration, Capped), Key(Stat::NovaDamage), FrostNovaCompanions,
         {1, BwDamageNumber::FrostNova}, false, {&FrostNovaSentence, &FrostNovaShort, &FrostNovaCrit}, FrostNovaChanges,
         FrostNovaNumbers),
    Info(T::Crit, "Crit", KeyLessOne(Stat::CritMultiplier), CritCompanions, NoDamage, false,
         {&CritSentence, &CritShort}, CritChanges, CritNumbers),
    Info(T::Ramp, "Ramp", Key(Stat::RampPerShot), Key(Stat::RampMaxBonus), RampCompanions, NoDamage, false,
         {&RampSentence, &RampShort, &RampCrit}, RampChanges, RampNumbers),
    Info(T::ArmorPierce, "Armour pierce", Key(Stat::ArmorPierce), NoCompanions, NoDamage, OnHit,
         {&ArmorPierceSentence, &ArmorPierceShort, &ArmorPierceCrit}, ArmorPierceChanges, ArmorPierceNumbers),
    Info(T::Aura, "Aura", Key(Stat::FireRateBonus), GlobalCompanions, NoDamage, false,
         {&AuraSentence, &AuraShort, &AuraCrit}, AuraChanges, AuraNumbers),
    Info(T::Income, "Income", Key(Stat::IncomePerWave, InLimits), Key(Stat::IncomeLeech, Capped), IncomeCompanions,
         NoDamage, false, {&IncomeSentence, &IncomeShort, &IncomeCrit}, IncomeChanges, IncomeNumbers),
    Info(T::Reach, "Reach", Key(Stat::RangeBonus), GlobalCompanions, NoDamage, false, {&ReachSentence, &ReachShort},
         ReachChanges, ReachNumbers),
    Info(T::Sunder, "Sunder", Key(Stat::SunderArmor), SunderCompanions, NoDamage, false,
         {&SunderSentence, &SunderShort, &SunderCrit}, SunderChanges, SunderNumbers),
    Info(T::Poison, "Poison", Key(Stat::PoisonDamagePerSecond), Key(Stat::PoisonEffectAmpPerStack), PoisonCompanions,
         {0, BwDamageNumber::Poison}, OnHit, {&PoisonSentence, &PoisonShort, &PoisonCrit}, PoisonChanges,
         PoisonNumbers),
    Info(T::Summon, "Summon", Key(Stat::SummonHealth, InLimits), SummonCompanions, {0, BwDamageNumber::Summon}, false,
         {&SummonSentence, &SummonShort}, SummonChanges, SummonNumbers),
    Info(T::Pierce, "Pierce", KeyLessOne(Stat::PierceCount), PierceCompanions, NoDamage, false,
         {&PierceSentence, &PierceShort}, PierceChanges, PierceNumbers),
    Info(T::Eat, "Eat", Key(Stat::EatDamagePerSecond, InLimits), Key(Stat::EatCount, InLimits), EatCompanions,
         {0, BwDamageNumber::Eat}, false, {&EatSentence, &EatShort}, EatChanges, EatNumbers),
    Info(T::Detonate, "Detonate", Key(Stat::DetonateBonus, Capped), DetonateCompanions, NoDamage, false,
         {&DetonateSentence, &DetonateShort}, DetonateChanges, DetonateNumbers),
    Info(T::Boomerang, "Boomerang", Key(Stat::BleedPerMetre, Capped), KeyLessOne(Stat::ThrowHits, InLimits),
         BoomerangCompanions, NoDamage, false, {&BoomerangSentence, &BoomerangShort}, BoomerangChanges,
         BoomerangNumbers),
};

// Counted from the array itself, so that the check below compares the real number of rows.
constexpr int32 TraitRowCount = static_cast<int32>(sizeof(TraitRows) / sizeof(TraitRows[0]));
// A trait added to the enumeration without a row stops the build here, before any lookup could run
// past the end of the table.
static_assert(TraitRowCount == BwTraitCount, "one row for every trait");

// The count alone wouldn't notice two swapped rows. With Burn and Slow exchanged there are still
// enough rows, but each trait would get the other's texts and keys, so every position is compared
// with its trait's number.
constexpr bool AreRowsInTraitOrder()
{
    for (int32 Index = 0; Index < TraitRowCount; ++Index)
    {
        if (static_cast<int32>(TraitRows[Index].Trait) != Index)
        {
            return false;
        }
    }
    return true;
}
static_assert(AreRowsInTraitOrder(), "rows are indexed by the trait's number");

constexpr bool EveryRowIsWhole()
{
    for (const FBwTraitInfo& Row : TraitRows)
    {
        // The damage index must lie within the keys in use, and index and flag must be set
        // together. With one key, -1 with flag 0 passes, as does 0 with a flag; 1 with a flag
        // fails, and so does 0 without one.
        const bool bDamageKeyExists = Row.DamageKey < Row.NumKeys && (Row.DamageKey >= 0) == (Row.DamageBit != 0);
        // Companions and the crit phrase are not tested, since a row may rightly have none. An
        // empty list of change or number rows does count as a mistake.
        if (Row.NumKeys < 1 || Row.NumKeys > 2 || !bDamageKeyExists || !Row.Describe || !Row.DescribeShort ||
            Row.ChangeRows.empty() || Row.NumberRows.empty())
        {
            return false;
        }
    }
    return true;
}
// Runs while compiling, so a row with a forgotten sentence or list can't reach the game as a null
// pointer or an empty panel.
static_assert(EveryRowIsWhole(), "every trait has its key numbers, sentences and rows");
} // namespace BwTraitTablePrivate
