#include "Match/BwDailyRuns.h"

#include "Time/DateTime.h"

// Filled by the daily runs: the date of a day number.
FString BwFormatDailyDate(const int32 Day)
{
    return FString::Printf("%d", Day);
}

// Filled by the daily runs: the check against the day's run.
bool BwWhyNotTodaysDaily(int32, int32, FName, int32, bool, const FString&, FString& OutReason)
{
    OutReason = "the daily runs aren't in this build yet";
    return false;
}

namespace BwDayNumberPrivate
{
// Ticks of 100 ns in a day.
constexpr int64 TicksPerDay = 864000000000;
} // namespace BwDayNumberPrivate

int32 BwDailyDayNumber(const FDateTime& UtcTime)
{
    const int64 Ticks = UtcTime.GetTicks() - FDateTime(2026, 1, 1).GetTicks();
    const int64 Days = Ticks >= 0 ? Ticks / BwDayNumberPrivate::TicksPerDay
                                  : -((-Ticks + BwDayNumberPrivate::TicksPerDay - 1) / BwDayNumberPrivate::TicksPerDay);
    return static_cast<int32>(Days);
}

int32 BwDailyToday()
{
    return BwDailyDayNumber(FDateTime::UtcNow());
}

std::span<const FBwDailyTwist> BwDailyTwists()
{
    static constexpr FBwDailyTwist Twists[] = {
        {"Swift day", "EnemySpeed:1.15,StartingGold:1.25", "enemies 15% faster, a quarter more starting gold"},
        {"Crowded day", "EnemyCount:1.25,WaveBonus:1.25", "a quarter more enemies, a quarter more wave bonus"},
        {"Thick hides", "Armor:1.3,KillGold:1.15", "30% more armour, 15% more gold a kill"},
        {"Big bosses", "BossStrength:1.4,StartingLives:1.25", "bosses 40% stronger, a quarter more lives"},
        {"Lean times", "StartingGold:0.7,KillGold:1.2", "30% less starting gold, 20% more gold a kill"},
        {"Rush hour", "WaveGap:0.7,StartingGold:1.3", "30% less time between waves, 30% more starting gold"},
        {"Glass horde", "EnemyHealth:0.8,EnemyCount:1.4", "enemies 20% frailer, 40% more of them"},
        {"Rising tide", "HealthGrowth:1.1,WaveBonus:1.3", "endless waves toughen 10% faster, 30% more wave bonus"},
    };
    return Twists;
}
