/*
 * Picks the crew titles at the end of a match and words the players' figures. For each title,
 * FindCandidate looks for a leader clearly ahead of the rest; BwCrewAwards then sorts these
 * candidates by share and hands each leader the first title that reaches them. Every record starts
 * as good company, so the result has one title per record whatever the figures are. The text
 * functions only format and don't depend on the awards.
 */
#include "Profile/BwMatchAwards.h"

#include "TowerNumbers/BwNumberText.h"
#include "TowerNumbers/BwShortScaleText.h"

#include <algorithm>

namespace BwMatchAwardsPrivate
{
// The titles a figure can win, in their order.
constexpr int32 FigureTitles = 5;
// A leader stands out when ahead of the runner-up by at least this factor.
constexpr double StandOutFactor = 1.1;

// The figure a title is judged by, as a double so that all titles can be compared as shares. Slows
// and freezes are converted before they are added, which avoids an integer overflow.
double Figure(const FBwCrewStats& Stats, const int32 Title)
{
    switch (static_cast<EBwCrewTitle>(Title))
    {
    case EBwCrewTitle::WreckingBall:
        return Stats.DamageDealt;
    case EBwCrewTitle::CrowdControl:
        return static_cast<double>(Stats.Slows) + static_cast<double>(Stats.Freezes);
    case EBwCrewTitle::TeamPlayer:
        return static_cast<double>(Stats.MergesApproved);
    case EBwCrewTitle::Architect:
        return static_cast<double>(Stats.TowersBuilt);
    case EBwCrewTitle::Treasurer:
        return static_cast<double>(Stats.GoldEarned);
    default:
        return 0.0;
    }
}

struct FCandidate
{
    EBwCrewTitle Title = EBwCrewTitle::GoodCompany;
    size_t Leader = 0;
    double Share = 0.0;
};

// The title's candidate, when its leader stands out.
TOptional<FCandidate> FindCandidate(std::span<const FBwCrewStats> Records, const int32 Title)
{
    // Records must not be empty, because the first one is read as the leader to start with;
    // BwCrewAwards returns early for that case.
    size_t Leader = 0;
    double Sum = 0.0;
    for (size_t Index = 0; Index < Records.size(); ++Index)
    {
        const double Value = Figure(Records[Index], Title);
        Sum += Value;
        // Only a greater value takes the lead, so on equal figures the earlier record stays
        // leader.
        Leader = Value > Figure(Records[Leader], Title) ? Index : Leader;
    }
    double RunnerUp = 0.0;
    for (size_t Index = 0; Index < Records.size(); ++Index)
    {
        // The leader is skipped by index, not by value, so a second player with the same figure
        // still counts as runner-up.
        RunnerUp = Index != Leader ? std::max(RunnerUp, Figure(Records[Index], Title)) : RunnerUp;
    }
    const double Best = Figure(Records[Leader], Title);
    // With 120 against 100 the leader stands out, with 105 against 100 nobody does. A lone player
    // has a runner-up of 0, so a figure above 0 is enough. The negated tests also refuse a NaN.
    if (!(Best > 0.0) || Best < RunnerUp * StandOutFactor || !(Best > RunnerUp))
    {
        return {};
    }
    // The share is of the whole crew's figure: 120 out of 120 + 60 gives about 0.67.
    return FCandidate{static_cast<EBwCrewTitle>(Title), Leader, Best / Sum};
}

FString Whole(const double Value)
{
    return BwWholeNumberString(Value);
}

// The number and its word, singular for exactly 1.
FString Counted(const int64 Value, const char* One, const char* Many)
{
    return Whole(static_cast<double>(Value)) + " " + (Value == 1 ? One : Many);
}
} // namespace BwMatchAwardsPrivate

TArray<EBwCrewTitle> BwCrewAwards(const std::span<const FBwCrewStats> Records)
{
    using namespace BwMatchAwardsPrivate;
    TArray<EBwCrewTitle> Titles(Records.size(), EBwCrewTitle::GoodCompany);
    if (Records.empty())
    {
        return Titles;
    }
    TArray<FCandidate> Candidates;
    // The loop number is cast to the enum, so the figure titles must keep the values 0 to 4.
    for (int32 Title = 0; Title < FigureTitles; ++Title)
    {
        if (const TOptional<FCandidate> Candidate = FindCandidate(Records, Title))
        {
            Candidates.push_back(*Candidate);
        }
    }
    // Stable, so that of two equal shares the title with the lower number is handed out first.
    std::stable_sort(Candidates.begin(), Candidates.end(),
                     [](const FCandidate& A, const FCandidate& B) { return A.Share > B.Share; });
    for (const FCandidate& Candidate : Candidates)
    {
        EBwCrewTitle& Title = Titles[Candidate.Leader];
        // A leader who already has a title keeps it, as its share was at least as large. The later
        // title then goes to nobody; it doesn't pass to the runner-up.
        Title = Title == EBwCrewTitle::GoodCompany ? Candidate.Title : Title;
    }
    return Titles;
}

FString BwCrewTitleName(const EBwCrewTitle Title)
{
    switch (Title)
    {
    case EBwCrewTitle::WreckingBall:
        return "Wrecking Ball";
    case EBwCrewTitle::CrowdControl:
        return "Crowd Control";
    case EBwCrewTitle::TeamPlayer:
        return "Team Player";
    case EBwCrewTitle::Architect:
        return "Architect";
    case EBwCrewTitle::Treasurer:
        return "Treasurer";
    default:
        return "Good Company";
    }
}

FString BwCrewStatsLine(const FBwCrewStats& Stats)
{
    using namespace BwMatchAwardsPrivate;
    // The numbers are temporary strings that live until the whole call is done, so their text can
    // be passed on by pointer.
    return FString::Printf("%s:  %s damage  |  %s  |  %s, %s  |  %s gold  |  %s approved", *Stats.PlayerName,
                           *Whole(Stats.DamageDealt), *Counted(Stats.TowersBuilt, "tower", "towers"),
                           *Counted(Stats.Slows, "slow", "slows"), *Counted(Stats.Freezes, "freeze", "freezes"),
                           *Whole(static_cast<double>(Stats.GoldEarned)),
                           *Counted(Stats.MergesApproved, "merge", "merges"));
}

FString BwMatchAwardsLine(const FBwCrewStats& Stats)
{
    using namespace BwMatchAwardsPrivate;
    // An empty tower name means there is none, and its count is left out with it.
    const FString Favourite = Stats.FavouriteTower.IsEmpty() ? FString("-")
                                                             : FString::Printf("%s (%s built)", *Stats.FavouriteTower,
                                                                               *Whole(Stats.FavouriteBuilt));
    const FString Strongest = Stats.StrongestTower.IsEmpty() ? FString("-")
                                                             : FString::Printf("%s (%s damage)", *Stats.StrongestTower,
                                                                               *Whole(Stats.StrongestDamage));
    return FString::Printf("Score %s  |  Favorite tower: %s  |  Strongest tower: %s",
                           *Whole(static_cast<double>(Stats.KillScore)), *Favourite, *Strongest);
}
