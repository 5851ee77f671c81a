/*
 * Turns a finished run's figures into the sentences of its report. BwKeepTopRunReports ranks and
 * trims the damage lines first; its result is meant to be handed to BwDescribeRunReport, which
 * neither sorts nor shortens the towers it gets. The helpers each build one sentence and rely on
 * BwDescribeRunReport to have checked that there is something to say.
 */
#include "Diagnostics/BwRunReportLines.h"

#include "Players/BwRunReport.h"

#include <algorithm>
#include <cmath>

namespace BwRunReportLinesLocal
{
constexpr int32 NotesShown = 3;

FString KillerLine(const FBwRunLeak& Killer, const bool bLost, const int32 LivesLost)
{
    // The total is named only when it is known. "life" needs both numbers to be at most one: 1
    // life lost of 5 reads "1 of 5 lives", 1 of 1 reads "1 of 1 life".
    const FString OfLives = LivesLost >= 1 ? FString::Printf(" of %d", LivesLost) : FString();
    const char* const LivesWord = Killer.Lives == 1 && LivesLost <= 1 ? "life" : "lives";
    return FString::Printf("%s %s. %d got through for %d%s %s, %s wave %d.",
                           bLost ? "What beat you:" : "Cost the most lives:", *Killer.Kind, Killer.Count, Killer.Lives,
                           *OfLives, LivesWord, Killer.Count == 1 ? "in" : "the last in", Killer.LastWave);
}

// The whole percent of the total, halves up; kept inside int32 for a damage far past the total.
int32 SharePercent(const float Damage, const float TotalDamage)
{
    // TotalDamage must be above zero, which DamageLine checks. Damage 1 of 8 is 12.5, plus 0.5 is
    // 13, so it shows 13%.
    const double Share = std::floor(static_cast<double>(Damage) * 100.0 / static_cast<double>(TotalDamage) + 0.5);
    // Converting a double outside int32's range is undefined, hence the clamp before the cast.
    return static_cast<int32>(std::clamp(Share, -2147483648.0, 2147483647.0));
}

FString DamageLine(const TArray<FBwDamageLine>& TopTowers, const float TotalDamage)
{
    TArray<FString> Towers;
    for (const FBwDamageLine& Tower : TopTowers)
    {
        const FString Share =
            TotalDamage > 0.0f ? FString::Printf(", %d%%", SharePercent(Tower.Damage, TotalDamage)) : FString();
        const FString Builder = Tower.Builder.IsEmpty() ? FString() : FString::Printf(" (%s)", *Tower.Builder);
        Towers.push_back(FString::Printf("%s L%d%s%s", *Tower.Name, Tower.Level, *Share, *Builder));
    }
    return "Did the most damage: " + FString::Join(Towers, "  |  ");
}

FString MergeLine(const FBwRunReport& Report)
{
    const FString By = Report.BiggestMergeBy.IsEmpty() ? FString() : FString::Printf(" (%s)", *Report.BiggestMergeBy);
    return FString::Printf("Biggest merge: %s, %d towers in one%s", *Report.BiggestMerge, Report.BiggestMergeTowers,
                           *By);
}
} // namespace BwRunReportLinesLocal

TArray<FBwDamageLine> BwKeepTopRunReports(TArray<FBwDamageLine> Lines, const int32 Keep)
{
    // NaN damage is not above zero either.
    std::erase_if(Lines, [](const FBwDamageLine& Line) { return !(Line.Damage > 0.0f); });
    // The filter above has to run first: NaN compares false with everything, which would break the
    // strict ordering std::sort needs.
    std::sort(Lines.begin(), Lines.end(),
              [](const FBwDamageLine& A, const FBwDamageLine& B)
              {
                  if (A.Damage != B.Damage)
                  {
                      return A.Damage > B.Damage;
                  }
                  return A.Name.Compare(B.Name, ESearchCase::IgnoreCase) < 0;
              });
    // A negative Keep becomes 0 before the cast, as it would otherwise turn into a huge size. The
    // upper bound stops resize from adding blank lines: Keep 5 with 3 lines leaves 3.
    Lines.resize(std::clamp<size_t>(static_cast<size_t>(std::max(Keep, 0)), 0, Lines.size()));
    return Lines;
}

FString BwApprenticeNoteText(const FBwApprenticeNote& Note)
{
    if (!Note.Text.IsEmpty())
    {
        return Note.Text;
    }
    // A wave of 1 or more marks a note about that wave; anything lower is read as a note about
    // learning.
    if (Note.Wave >= 1)
    {
        return FString::Printf("%s, wave %d: your towers are %d%% %s.", *Note.Who, Note.Wave, Note.Percent, *Note.Word);
    }
    // A negative Before is shown as 0, so -1 and 20 read "0% -> 20%".
    return FString::Printf("%s learned %s: %d%% -> %d%% of its taste.", *Note.Who, *Note.Word, std::max(Note.Before, 0),
                           Note.Percent);
}

TArray<FString> BwDescribeRunReport(const FBwRunReport& Report, const TArray<FBwDamageLine>& TopTowers,
                                    const float TotalDamage, const bool bLost, const int32 LivesLost)
{
    using namespace BwRunReportLinesLocal;
    TArray<FString> Lines;
    if (const FBwRunLeak* const Killer = Report.GetKiller())
    {
        Lines.push_back(KillerLine(*Killer, bLost, LivesLost));
    }
    if (!TopTowers.empty())
    {
        Lines.push_back(DamageLine(TopTowers, TotalDamage));
    }
    // A merge takes at least two towers, so a smaller count means there was none to tell of.
    if (Report.BiggestMergeTowers >= 2)
    {
        Lines.push_back(MergeLine(Report));
    }
    if (!Report.Signatures.empty())
    {
        Lines.push_back("Signature towers made: " + FString::Join(Report.Signatures, ", "));
    }
    // The sizes are unsigned, so the comparison must guard the subtraction against wrapping. Five
    // notes start at index 2 and show 2, 3 and 4, oldest first.
    const size_t FirstNote = Report.Apprentices.size() > NotesShown ? Report.Apprentices.size() - NotesShown : 0;
    for (size_t Index = FirstNote; Index < Report.Apprentices.size(); ++Index)
    {
        Lines.push_back(BwApprenticeNoteText(Report.Apprentices[Index]));
    }
    return Lines;
}
