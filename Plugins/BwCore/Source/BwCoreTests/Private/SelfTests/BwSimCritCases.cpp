/*
 * Checks what a critical hit does to a chain with the Arc Strike rule on and off, and that a
 * killing blow remembers whether it was critical. ArcStrike plays the same fight twice through
 * MeasureArcStrike, which returns the health left on four enemies, and compares both lists with
 * numbers worked out by hand.
 */
#include "Rules/BwFusionRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCaseChecks.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"

namespace BwSimCritCasesPrivate
{
// The damage to each of the four, sanitised and joined with ", ".
FString DamageText(const TArray<float>& Healths)
{
    FString Text;
    for (const float Health : Healths)
    {
        // Damage is worked out from 1000, so this only fits enemies that started with that much
        // health.
        Text += (Text.IsEmpty() ? "" : ", ") + FString::SanitizeFloat(1000.0f - Health);
    }
    return Text;
}

bool AreNear(const TArray<float>& Values, const TArray<float>& Expected)
{
    // Must come first: the loop indexes Expected by the size of Values and would read past its end
    // if it were shorter.
    if (Values.size() != Expected.size())
    {
        return false;
    }
    for (size_t Index = 0; Index < Values.size(); ++Index)
    {
        if (!BwNear(Values[Index], Expected[Index], 0.01))
        {
            return false;
        }
    }
    return true;
}
} // namespace BwSimCritCasesPrivate

// Adds the healths to the end of OutHealths without clearing it, in the order the enemies were
// placed, so the caller passes an empty array.
void MeasureArcStrike(const bool bArcStrike, TArray<float>& OutHealths)
{
    FBwSimTestBoard Board;
    Board.Rules->SignatureFusions.bArcStrike = bArcStrike;
    FBwTowerSpec Spec = BwMakeTestSpec({EBwTrait::Crit, EBwTrait::Chain});
    Spec.Stats.Damage = 10.0f;
    Spec.Stats.FireInterval = 10.0f;
    // An interval of 1 makes every shot a crit, so the one shot fired in the half second is sure
    // to be one and hits for 10 x 2 = 20.
    Spec.Stats.CritInterval = 1;
    Spec.Stats.CritMultiplier = 2.0f;
    Spec.Stats.ChainJumps = 2;
    Spec.Stats.ChainRange = 400.0f;
    Spec.Stats.ChainDamageFalloff = 0.5f;
    Spec.Stats.Range = 800.0f;
    Board.AddTower(Spec, FVector(500.0f, 200.0f, 0.0f));
    TArray<int32> Enemies;
    for (const float At : {900.0f, 600.0f, 300.0f, 0.0f})
    {
        Enemies.push_back(Board.AddEnemy(1000.0f, 0.0f, At, 0.0f));
    }
    Board.Advance(0.5f);
    for (const int32 Id : Enemies)
    {
        OutHealths.push_back(Board.HealthOf(Id));
    }
}

void ArcStrike(FBwSelfTestTally& Tally)
{
    using namespace BwSimCritCasesPrivate;
    TArray<float> With;
    TArray<float> Without;
    MeasureArcStrike(true, With);
    MeasureArcStrike(false, Without);
    // With the rule each of the four loses 20. Without it the hit halves on every jump, 20, 10, 5
    // and 2.5, which leaves 980, 990, 995 and 997.5. Both lists expect three jumps, one more than
    // the ChainJumps of 2 in the spec.
    Tally.Check(AreNear(With, {980.0f, 980.0f, 980.0f, 980.0f}) && AreNear(Without, {980.0f, 990.0f, 995.0f, 997.5f}),
                FString::Printf("with Arc Strike a crit's every jump hits for 20 (%s); without, they fall off (%s)",
                                *DamageText(With), *DamageText(Without)));
}

// Both blows deal 20 to 10 health and differ only in the last argument. The enemies are looked up
// before the board advances, while the dead can still be found.
void CritKill(FBwSelfTestTally& Tally)
{
    FBwSimTestBoard Board;
    const int32 A = Board.AddEnemy(10.0f, 0.0f, 100.0f, 0.0f);
    const int32 B = Board.AddEnemy(10.0f, 0.0f, 200.0f, 0.0f);
    Board.Sim.ApplyDamage(A, 20.0f, EBwDamageKind::Hit, 0, false);
    Board.Sim.ApplyDamage(B, 20.0f, EBwDamageKind::Hit, 0, true);
    const FBwSimEnemy* const Plain = Board.Sim.FindEnemy(A);
    const FBwSimEnemy* const Critical = Board.Sim.FindEnemy(B);
    Tally.Check(Plain && Critical && Plain->bDead && Critical->bDead && !Plain->bKilledByCrit &&
                    Critical->bKilledByCrit,
                "a critical killing blow is remembered, an ordinary one isn't");
}
