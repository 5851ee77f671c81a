/*
 * Holds the fixed table that binds each simulation case's name to its function and offers it in
 * two ways. One is a direct call that runs the whole table or a single named case; the other is a
 * complex automation test that lists the built cases and runs one of them per command. Both ways
 * end in BwRunSimSelfTest, so a case is looked up and tallied the same however it was started. The
 * case name is the only key between listing and running, so a name handed out by GetTests must be
 * one the table can find again.
 */
#include "SelfTests/BwSimTests.h"

#include "AutomationTest.h"
#include "SelfTests/BwSimCases.h"

namespace BwSimTestsPrivate
{
// Every case has its row here, built or not, so that the table's order stays the one the cases are numbered by.
constexpr FBwSimCase Cases[] = {
    {"Walking", &Walking},
    {"Waves", &Waves},
    {"RulesPatch", &RulesPatch},
    {"Slowed", &Slowed},
    {"BossAffixes", &BossAffixes},
    {"AdvancedInvaders", &AdvancedInvaders},
    {"HarderMutators", &HarderMutators},
    {"Poisoned", &Poisoned},
    {"Segmented", &Segmented},
    {"Summoned", &Summoned},
    {"Eaten", &Eaten},
    {"EatsAtATime", &EatsAtATime},
    {"SpatOut", &SpatOut},
    {"EnemyGridMatchesScan", &EnemyGridMatchesScan},
    {"HitWhileHeld", &HitWhileHeld},
    {"SummonsWaitForEaten", &SummonsWaitForEaten},
    {"SummonsEat", &SummonsEat},
    {"EatsGluttons", &EatsGluttons},
    {"EatsByTargeting", &EatsByTargeting},
    {"EatsNotBosses", &EatsNotBosses},
    {"EatsBigOnes", &EatsBigOnes},
    {"EatsBossesLikeBulky", &EatsBossesLikeBulky},
    {"EatsForLives", &EatsForLives},
    {"EatsInProportion", &EatsInProportion},
    {"EatsHasted", &EatsHasted},
    {"EatsRopes", &EatsRopes},
    {"EatsMoreRopes", &EatsMoreRopes},
    {"EatsFill", &EatsFill},
    {"EatsShown", &EatsShown},
    {"EatsPoisoned", &EatsPoisoned},
    {"EaterReleasesNova", &EaterReleasesNova},
    {"ShooterCritPulsesAura", &ShooterCritPulsesAura},
    {"EatsBurnedAndSlowed", &EatsBurnedAndSlowed},
    {"EatsCrit", &EatsCrit},
    {"EatsChewHits", &EatsChewHits},
    {"EatMerges", &EatMerges},
    {"SummonerKeepsPartnerHit", &SummonerKeepsPartnerHit},
    {"TetherTimeline", &TetherTimeline},
    {"SummonsNearest", &SummonsNearest},
    {"SummonsHold", &SummonsHold},
    {"MergedBeaconBeams", &MergedBeaconBeams},
    {"SummonsCarry", &SummonsCarry},
    {"SummonerTraitsRide", &SummonerTraitsRide},
    {"SummonNovaFusions", &SummonNovaFusions},
    {"Combusted", &Combusted},
    {"GooCoat", &GooCoat},
    {"Detonated", &Detonated},
    {"DetonatorMerged", &DetonatorMerged},
    {"DetonatedBleed", &DetonatedBleed},
    {"BoomerangLoop", &BoomerangLoop},
    {"BoomerangThrow", &BoomerangThrow},
    {"BoomerangMerged", &BoomerangMerged},
    {"BoomerangUnderAShot", &BoomerangUnderAShot},
    {"BoomerangLevels", &BoomerangLevels},
    {"Bleeding", &Bleeding},
    {"BleedArmor", &BleedArmor},
    {"BleedCredit", &BleedCredit},
    {"Chilled", &Chilled},
    {"Blightfall", &Blightfall},
    {"Cinderlance", &Cinderlance},
    {"CascadeEnds", &CascadeEnds},
    {"Rotswarm", &Rotswarm},
    {"SignatureWebs", &SignatureWebs},
    {"Tollstorm", &Tollstorm},
    {"Rotgut", &Rotgut},
    {"GourmandWebHolds", &GourmandWebHolds},
    {"Pyreblight", &Pyreblight},
    {"PyreblightDetonates", &PyreblightDetonates},
    {"Flashpoint", &Flashpoint},
    {"Gangrene", &Gangrene},
    {"BeaconLinkBleeds", &BeaconLinkBleeds},
    {"BountyBarrage", &BountyBarrage},
    {"CascadeCard", &CascadeCard},
    {"LinksSettle", &LinksSettle},
    {"GlobalReach", &GlobalReach},
    {"BeamsSunder", &BeamsSunder},
    {"WaysBehaviours", &WaysBehaviours},
    {"Targeting", &Targeting},
    {"Pack", &Pack},
    {"FocusMark", &FocusMark},
    {"SummonsMarked", &SummonsMarked},
    {"Surge", &Surge},
    {"KillsCounted", &KillsCounted},
    {"StacksAsHeld", &StacksAsHeld},
    {"DartsSpread", &DartsSpread},
    {"MaxHealthDamaged", &MaxHealthDamaged},
    {"RailStrain", &RailStrain},
    {"StatusAmps", &StatusAmps},
    {"TamedScaling", &TamedScaling},
    {"PaladinWard", &PaladinWard},
    {"PoisonSpread", &PoisonSpread},
    {"PoisonContagion", &PoisonContagion},
    {"Acted", &Acted},
    {"ChainNova", &ChainNova},
    {"ThermalShock", &ThermalShock},
    {"Firestorm", &Firestorm},
    {"ArcStrike", &ArcStrike},
    {"PoisonDarts", &PoisonDarts},
    {"DamageIndicator", &DamageIndicator},
    {"Plaguefire", &Plaguefire},
    {"Pierced", &Pierced},
    {"PierceChain", &PierceChain},
    {"ChainCredit", &ChainCredit},
    {"CritKill", &CritKill},
    {"Armour", &Armour},
    {"Order", &Order},
    {"TowerKills", &TowerKills},
    {"Deterministic", &Deterministic},
    {"ResumePoint", &ResumePoint},
    {"ControlHunt", &ControlHunt},
    {"Lanes", &Lanes},
    {"AttackModifiers", &AttackModifiers},
};
// A row added or dropped without changing this number stops the build here. Two rows swapped keep
// the count, so a broken order is not caught by this line.
static_assert(std::size(Cases) == 112, "the simulation self test has 112 cases");
} // namespace BwSimTestsPrivate

std::span<const FBwSimCase> BwSimSelfTestCases()
{
    // The span only views the constexpr array, which lives as long as the program, so callers may
    // keep it without copying the rows.
    return BwSimTestsPrivate::Cases;
}

bool BwRunSimSelfTest(const TOptional<FString>& Only)
{
    // The last argument is a format with one %s for the name asked for: an unknown name Foo reads
    // "No simulation case Foo."
    return BwRunSelfTestCases(BwSimSelfTestCases(), Only, "SimSelfTest", "No simulation case %s.");
}

// The macro declares and registers the test class; GetTests and RunTest below are the two bodies
// it expects. The framework calls GetTests for the list and then RunTest once for each command
// chosen from it.
IMPLEMENT_COMPLEX_AUTOMATION_TEST(FBwSimAutomationTest, "Brambleward.Sim",
                                  EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                      EAutomationTestFlags::ProductFilter)

void FBwSimAutomationTest::GetTests(TArray<FString>& OutBeautifiedNames, TArray<FString>& OutTestCommands) const
{
    // The names are not read from the rows directly, because the table also keeps rows for cases
    // that are not built and those must not be offered as tests.
    for (const FString& Name : BwBuiltSelfTestCaseNames(BwSimSelfTestCases()))
    {
        // The two arrays are parallel: entry i of one is the label shown for the command at entry
        // i of the other, so both have to grow together.
        OutBeautifiedNames.push_back(Name);
        // This string comes back unchanged as RunTest's Parameters, so it has to be the bare case
        // name.
        OutTestCommands.push_back(Name);
    }
}

bool FBwSimAutomationTest::RunTest(const FString& Parameters)
{
    // The command becomes a set optional, so a run from here covers one case, never the whole
    // table: "Walking" runs the Walking row alone.
    return BwRunSimSelfTest(Parameters);
}
