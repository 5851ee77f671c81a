/*
 * Runs the curve bench in time slices: each Advance steps it until it is done or the slice is used
 * up, then books the time spent into the totals and the table. The bench's own state carries the
 * work from one call to the next.
 */
#include "TowerNumbers/BwReportsCalculation.h"

#include "HAL/PlatformTime.h"
#include "Rules/BwGameRules.h"
#include "TowerNumbers/BwCurveTable.h"

FBwReportsCalculation::FBwReportsCalculation(const UBwGameRules* const InRules) : Rules(InRules), Curves(InRules) {}

int64 FBwReportsCalculation::GetProgressFigure() const
{
    // Three steps done, state 2 and index 17 give 302,017.
    return 100000ll * Curves.StepsDone + 1000ll * static_cast<int64>(Curves.State) + Curves.Index;
}

bool FBwReportsCalculation::Advance(const double BudgetSeconds)
{
    if (IsDone())
    {
        return true;
    }
    if (!Rules.IsValid())
    {
        // Only the state is set: IsDone turns true, while bComplete stays as it was and marks no
        // full table.
        Curves.State = EBwCurvesState::Done;
        return true;
    }
    const double Start = FPlatformTime::Seconds();
    double Elapsed = 0.0;
    do
    {
        Curves.Step();
        Elapsed = FPlatformTime::Seconds() - Start;
    } while (Curves.State != EBwCurvesState::Done && Elapsed < BudgetSeconds);
    TotalSeconds += Elapsed;
    ShownSeconds = TotalSeconds;
    Curves.Table.Seconds = TotalSeconds;
    if (Curves.State == EBwCurvesState::Done)
    {
        bDone = true;
        Curves.Table.bComplete = true;
    }
    return bDone;
}
