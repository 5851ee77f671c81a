/*
 * Builds the small texts that stand beside damage and income figures, and works out when an income
 * tower has paid for itself. BwBreakEvenText gets its wave from BwBreakEvenWave and picks its
 * sentence by the result, so the special values 0 and -1 must stay in step between the two.
 */
#include "Hud/BwDpsTexts.h"

#include "Hud/BwNumberTexts.h"
#include "Players/BwGameState.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwEffectiveDamage.h"

#include <algorithm>
#include <cmath>
#include <limits>

FString BwDpsDetailText(const FBwTowerDps& Dps)
{
    FString Text;
    // The 0.05 margin keeps out a crowd figure that is barely better than the group one.
    if (Dps.CrowdSize > 5 && Dps.Crowd > Dps.Group + 0.05f)
    {
        Text += FString::Printf("  |  %s vs %d (every hit landing)", *BwStatNumberText(Dps.Crowd), Dps.CrowdSize);
    }
    // A ramp is mentioned only when the start is more than 2% below the full figure: 90 against
    // 100 is, 99 isn't.
    if (Dps.Start < 0.98f * Dps.Single)
    {
        Text += FString::Printf("  |  alone %s at the start, before its ramp", *BwStatNumberText(Dps.Start));
    }
    return Text;
}

FString BwChangeText(const float Before, const float After)
{
    if (Before > 0.0f)
    {
        // Rounded to the nearest whole percent, halves up: 50 to 56 gives " (+12%)", while 1000 to
        // 1004 rounds to 0 and gives " (same)".
        const int32 Percent = static_cast<int32>(std::floor((static_cast<double>(After) / Before - 1.0) * 100.0 + 0.5));
        return Percent == 0 ? FString(" (same)") : FString::Printf(" (%s%d%%)", Percent > 0 ? "+" : "", Percent);
    }
    return After > 0.0f ? FString(" (new)") : FString();
}

int32 BwBreakEvenWave(const FBwTowerStats& Stats, const int64 Invested, const int64 Paid, const int32 WavesStood,
                      const int32 CurrentWave)
{
    // Checked before the income, so a tower that has paid back gives 0 even if it earns nothing
    // now.
    if (Paid >= Invested)
    {
        return 0;
    }
    if (Stats.IncomePerWave <= 0)
    {
        return -1;
    }
    constexpr int64 Most = std::numeric_limits<int32>::max();
    const double Needed = std::ceil(static_cast<double>(Invested - Paid) / static_cast<double>(Stats.IncomePerWave));
    // Capped before the cast, because a double too large for the integer type can't be converted.
    const int64 Payouts = Needed >= static_cast<double>(Most) ? Most : static_cast<int64>(Needed);
    const int64 Delay = std::max<int64>(static_cast<int64>(Stats.IncomeDelayWaves) - WavesStood, 1);
    // The first payout counts as landing on CurrentWave + Delay - 1, and the other Payouts - 1
    // follow one a wave, hence the 2 taken off. With 60 still owed at 25 a wave, 3 payouts are
    // needed; on wave 10 with a delay of 2 left, that gives 10 + 2 + 1 = 13.
    const int64 Rest = Payouts >= Most ? Most - 2 : Payouts - 2;
    return static_cast<int32>(std::min<int64>(static_cast<int64>(CurrentWave) + Delay + Rest, Most));
}

FString BwBreakEvenText(const ABwGameState& GameState, const FBwTowerStats& Stats, const int64 Invested,
                        const int64 Paid, const int32 WavesStood, bool* const bOutPaidBack)
{
    const int32 Wave = BwBreakEvenWave(Stats, Invested, Paid, WavesStood, GameState.WaveNumber);
    if (bOutPaidBack)
    {
        *bOutPaidBack = Wave == 0;
    }
    const char* const Suffix =
        GameState.GoldMode == EBwGoldMode::SharedIncome ? "  (shared income splits its payouts)" : "";
    if (Wave == 0)
    {
        return FString::Printf(
            "Profit: +%s (paid %s of %s invested)%s", *BwCountText(static_cast<double>(Paid - Invested)),
            *BwCountText(static_cast<double>(Paid)), *BwCountText(static_cast<double>(Invested)), Suffix);
    }
    if (Wave == -1)
    {
        return "Never pays out";
    }
    // An endless game has no last wave to miss, so this answer is for the others only.
    if (!GameState.bEndless && GameState.NumWaves < Wave)
    {
        return FString::Printf("Won't break even this game (it would on wave %d)", Wave);
    }
    return FString::Printf("Breaks even: wave %d (paid %s of %s invested)%s", Wave,
                           *BwCountText(static_cast<double>(Paid)), *BwCountText(static_cast<double>(Invested)),
                           Suffix);
}
