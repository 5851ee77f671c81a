#include "Match/BwDailyRuns.h"

#include "Hash/Fnv.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwMapList.h"
#include "Time/Timespan.h"

#include <algorithm>

namespace BwDailyRunsPrivate
{
constexpr FBwDailyTwist Twists[] = {
    {"Swift day", "EnemySpeed:1.15,StartingGold:1.25", "enemies 15% faster, a quarter more starting gold"},
    {"Crowded day", "EnemyCount:1.25,WaveBonus:1.25", "a quarter more enemies, a quarter more wave bonus"},
    {"Thick hides", "Armor:1.3,KillGold:1.15", "30% more armour, 15% more gold a kill"},
    {"Big bosses", "BossStrength:1.4,StartingLives:1.25", "bosses 40% stronger, a quarter more lives"},
    {"Lean times", "StartingGold:0.7,KillGold:1.2", "30% less starting gold, 20% more gold a kill"},
    {"Rush hour", "WaveGap:0.7,StartingGold:1.3", "30% less time between waves, 30% more starting gold"},
    {"Glass horde", "EnemyHealth:0.8,EnemyCount:1.4", "enemies 20% frailer, 40% more of them"},
    {"Rising tide", "HealthGrowth:1.1,WaveBonus:1.3", "endless waves toughen 10% faster, 30% more wave bonus"},
};
// The twist is the hash's lowest three bits.
static_assert(std::size(Twists) == 8);

// Seeds vetted by hand for a day, which take the place of the day's hash. A seed of 0 pins nothing; the row
// stands for the table's shape until a day is vetted.
struct FFixedSeed
{
    int32 Day;
    int32 Seed;
};
constexpr FFixedSeed FixedSeeds[] = {{-1, 0}};

const FDateTime& FirstDay()
{
    static const FDateTime Moment(2026, 1, 1);
    return Moment;
}

// The date of a day number; days past the calendar's years 1 to 9999 (a day number from an address can be
// anything) stop at its ends.
FDateTime DateOfDay(const int32 Day)
{
    static const int64 LastDay = BwDailyDayNumber(FDateTime(9999, 12, 31));
    static const int64 FirstDayOfCalendar = BwDailyDayNumber(FDateTime(1, 1, 1));
    const int64 Days = std::clamp<int64>(Day, FirstDayOfCalendar, LastDay);
    return FDateTime(FirstDay().GetTicks() + Days * ETimespan::TicksPerDay);
}

// The first map of the list that the daily run may pick, by the day's hash; the list's first map when none
// may be picked.
FName PickMap(const FString& Date)
{
    TArray<const FBwMapInfo*> Candidates;
    for (const FBwMapInfo& Map : BwMapList())
    {
        if (Map.bDaily)
        {
            Candidates.push_back(&Map);
        }
    }
    if (Candidates.empty())
    {
        return BwMapList().front().Key;
    }
    return Candidates[Fnv1a32("daily-map:" + Date) % Candidates.size()]->Key;
}

void PickSeed(const int32 Day, FBwDailyRun& Run)
{
    for (const FFixedSeed& Row : FixedSeeds)
    {
        if (Row.Day == Day && Row.Seed != 0)
        {
            Run.bFixedSeed = true;
            Run.Settings.Seed = Row.Seed;
            return;
        }
    }
    Run.Settings.Seed = BwDailySeed(Day, 0);
}
} // namespace BwDailyRunsPrivate

std::span<const FBwDailyTwist> BwDailyTwists()
{
    return BwDailyRunsPrivate::Twists;
}

int32 BwDailyDayNumber(const FDateTime& Moment)
{
    const int64 Ticks = (Moment - BwDailyRunsPrivate::FirstDay()).GetTicks();
    // Rounded down, also before the first day.
    const int64 Days = Ticks >= 0 ? Ticks / ETimespan::TicksPerDay : -((-Ticks - 1) / ETimespan::TicksPerDay) - 1;
    return static_cast<int32>(Days);
}

int32 BwDailyToday()
{
    return BwDailyDayNumber(FDateTime::UtcNow());
}

FString BwFormatDailyDate(const int32 Day)
{
    const FDateTime Date = BwDailyRunsPrivate::DateOfDay(Day);
    return FString::Printf("%04d-%02d-%02d", Date.GetYear(), Date.GetMonth(), Date.GetDay());
}

FString BwFormatDailyDay(const int32 Day)
{
    static const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const FDateTime Date = BwDailyRunsPrivate::DateOfDay(Day);
    return FString::Printf("%d %s", Date.GetDay(), Months[std::clamp(Date.GetMonth(), 1, 12) - 1]);
}

int32 BwDailySeed(const int32 Day, const int32 Number)
{
    const uint32 Hash = Fnv1a32(FString::Printf("daily-seed:%s:%d", *BwFormatDailyDate(Day), Number));
    const int32 Seed = static_cast<int32>(Hash & 0x7fffffffu);
    return Seed == 0 ? 1 : Seed;
}

FBwDailyRun BwMakeDailyRun(const int32 Day)
{
    using namespace BwDailyRunsPrivate;
    FBwDailyRun Run;
    Run.Day = Day;
    const FString Date = BwFormatDailyDate(Day);
    Run.Settings.Map = PickMap(Date);
    Run.Settings.bEndless = true;
    Run.Settings.bPure = false;
    Run.Settings.GoldMode = EBwGoldMode::Shared;

    const FBwDailyTwist& Twist = Twists[Fnv1a32("daily-twist:" + Date) & 7u];
    Run.TwistName = Twist.Name;
    Run.TwistText = Twist.Text;
    Run.Settings.Difficulty = "Custom";
    // Written back the way every values text is, so that it compares equal with what a game address carries.
    Run.Settings.DifficultyValues = BwFormatDifficultyValues(BwParseDifficultyValues(Twist.Values));

    PickSeed(Day, Run);
    return Run;
}

bool BwWhyNotTodaysDaily(const int32 Day, const int32 Today, const FName MapKey, const int32 Seed, const bool bEndless,
                         const FString& Values, FString& OutReason)
{
    if (Today != Day && static_cast<int64>(Today) != static_cast<int64>(Day) + 1)
    {
        OutReason = FString::Printf("day %d (%s) isn't today, day %d", Day, *BwFormatDailyDate(Day), Today);
        return false;
    }
    const FBwDailyRun Run = BwMakeDailyRun(Day);
    if (MapKey != Run.Settings.Map)
    {
        OutReason =
            FString::Printf("its map is %s, not the day's %s", *MapKey.ToString(), *Run.Settings.Map.ToString());
        return false;
    }
    if (Seed != Run.Settings.Seed || !bEndless)
    {
        OutReason = FString::Printf("its seed %d or mode isn't the day's (seed %d, endless)", Seed, Run.Settings.Seed);
        return false;
    }
    if (!BwDifficultiesMatch(BwParseDifficultyValues(Values), BwParseDifficultyValues(Run.Settings.DifficultyValues)))
    {
        OutReason = FString::Printf("its difficulty %s isn't the day's %s", *Values, *Run.Settings.DifficultyValues);
        return false;
    }
    return true;
}
