#include "SelfTests/BwSimTests.h"

#include "AutomationTest.h"
#include "SelfTests/BwSimCases.h"

namespace BwSimTestsPrivate
{
// Every case has its row here, built or not, so that the table's order stays the one the cases are numbered by.
constexpr FBwSimCase Cases[] = {
    {"Walking", &Walking},
    {"Waves", nullptr},
    {"RulesPatch", nullptr},
    {"Slowed", nullptr},
    {"BossAffixes", nullptr},
    {"AdvancedInvaders", nullptr},
    {"HarderMutators", nullptr},
    {"Poisoned", nullptr},
    {"Segmented", &Segmented},
    {"Summoned", nullptr},
    {"Eaten", nullptr},
    {"EatsAtATime", nullptr},
    {"SpatOut", nullptr},
    {"EnemyGridMatchesScan", nullptr},
    {"HitWhileHeld", nullptr},
    {"SummonsWaitForEaten", nullptr},
    {"SummonsEat", nullptr},
    {"EatsGluttons", nullptr},
    {"EatsByTargeting", nullptr},
    {"EatsNotBosses", nullptr},
    {"EatsBigOnes", nullptr},
    {"EatsBossesLikeBulky", nullptr},
    {"EatsForLives", nullptr},
    {"EatsInProportion", nullptr},
    {"EatsHasted", nullptr},
    {"EatsRopes", nullptr},
    {"EatsMoreRopes", nullptr},
    {"EatsFill", nullptr},
    {"EatsShown", nullptr},
    {"EatsPoisoned", nullptr},
    {"EaterReleasesNova", nullptr},
    {"ShooterCritPulsesAura", nullptr},
    {"EatsBurnedAndSlowed", nullptr},
    {"EatsCrit", nullptr},
    {"EatsChewHits", nullptr},
    {"EatMerges", nullptr},
    {"SummonerKeepsPartnerHit", nullptr},
    {"TetherTimeline", nullptr},
    {"SummonsNearest", nullptr},
    {"SummonsHold", nullptr},
    {"MergedBeaconBeams", nullptr},
    {"SummonsCarry", nullptr},
    {"SummonerTraitsRide", nullptr},
    {"SummonNovaFusions", nullptr},
    {"Combusted", nullptr},
    {"GooCoat", nullptr},
    {"Detonated", nullptr},
    {"DetonatorMerged", nullptr},
    {"DetonatedBleed", nullptr},
    {"BoomerangLoop", nullptr},
    {"BoomerangThrow", nullptr},
    {"BoomerangMerged", nullptr},
    {"BoomerangUnderAShot", nullptr},
    {"BoomerangLevels", nullptr},
    {"Bleeding", nullptr},
    {"BleedArmor", nullptr},
    {"BleedCredit", nullptr},
    {"Chilled", nullptr},
    {"Blightfall", nullptr},
    {"Cinderlance", nullptr},
    {"CascadeEnds", nullptr},
    {"Rotswarm", nullptr},
    {"SignatureWebs", nullptr},
    {"Tollstorm", nullptr},
    {"Rotgut", nullptr},
    {"GourmandWebHolds", nullptr},
    {"Pyreblight", nullptr},
    {"PyreblightDetonates", nullptr},
    {"Flashpoint", nullptr},
    {"Gangrene", nullptr},
    {"BeaconLinkBleeds", nullptr},
    {"BountyBarrage", nullptr},
    {"CascadeCard", nullptr},
    {"LinksSettle", nullptr},
    {"GlobalReach", nullptr},
    {"BeamsSunder", nullptr},
    {"WaysBehaviours", nullptr},
    {"Targeting", nullptr},
    {"Pack", &Pack},
    {"FocusMark", nullptr},
    {"SummonsMarked", nullptr},
    {"Surge", nullptr},
    {"KillsCounted", nullptr},
    {"StacksAsHeld", nullptr},
    {"DartsSpread", nullptr},
    {"MaxHealthDamaged", nullptr},
    {"RailStrain", nullptr},
    {"StatusAmps", nullptr},
    {"TamedScaling", nullptr},
    {"PaladinWard", nullptr},
    {"PoisonSpread", nullptr},
    {"PoisonContagion", nullptr},
    {"Acted", nullptr},
    {"ChainNova", nullptr},
    {"ThermalShock", nullptr},
    {"Firestorm", nullptr},
    {"ArcStrike", nullptr},
    {"PoisonDarts", nullptr},
    {"DamageIndicator", nullptr},
    {"Plaguefire", nullptr},
    {"Pierced", nullptr},
    {"PierceChain", &PierceChain},
    {"ChainCredit", &ChainCredit},
    {"CritKill", nullptr},
    {"Armour", nullptr},
    {"Order", &Order},
    {"TowerKills", &TowerKills},
    {"Deterministic", nullptr},
    {"ResumePoint", nullptr},
    {"ControlHunt", nullptr},
    {"Lanes", &Lanes},
    {"AttackModifiers", nullptr},
};
static_assert(std::size(Cases) == 112, "the simulation self test has 112 cases");
} // namespace BwSimTestsPrivate

std::span<const FBwSimCase> BwSimSelfTestCases()
{
    return BwSimTestsPrivate::Cases;
}

bool RunSimSelfTests(const TOptional<FString>& Only)
{
    return BwRunSelfTestCases(BwSimSelfTestCases(), Only, "SimSelfTest", "No simulation case %s.");
}

IMPLEMENT_COMPLEX_AUTOMATION_TEST(FBwSimAutomationTest, "Brambleward.Sim",
                                  EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                      EAutomationTestFlags::ProductFilter)

void FBwSimAutomationTest::GetTests(TArray<FString>& OutBeautifiedNames, TArray<FString>& OutTestCommands) const
{
    for (const FString& Name : BwBuiltSelfTestCaseNames(BwSimSelfTestCases()))
    {
        OutBeautifiedNames.push_back(Name);
        OutTestCommands.push_back(Name);
    }
}

bool FBwSimAutomationTest::RunTest(const FString& Parameters)
{
    return RunSimSelfTests(Parameters);
}
