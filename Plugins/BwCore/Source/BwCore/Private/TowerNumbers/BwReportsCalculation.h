#pragma once

#include "CoreTypes.h"
#include "Rules/BwGameRules.h"
#include "TowerNumbers/BwTowerCurves.h"
#include "UObject/WeakObjectPtr.h"

struct FBwCurveTable;

// The tower curves of a rules asset worked out a slice at a time: each call steps the bench for a budget of
// wall-clock time, so a screen can run it a little each frame and keep drawing. The figures it reaches do not
// depend on the budget, only on the rules.
class FBwReportsCalculation
{
public:
    explicit FBwReportsCalculation(const UBwGameRules* InRules);

    // Steps the bench until it is done or BudgetSeconds have passed, checking after each step, so at least one
    // step runs; true once the calculation is finished (also when its rules are gone).
    bool Advance(double BudgetSeconds);
    bool IsDone() const { return bDone || Curves.State == EBwCurvesState::Done; }

    const FBwCurveTable& GetData() const { return Curves.Table; }
    // A figure that moves whenever the work does, for a screen that shows it to refresh only then: 100,000 x the
    // steps done over every part of the work, plus 1,000 x the part it is in, plus its place within that part.
    int64 GetProgressFigure() const;

    // Held weakly: rules that are unloaded end the calculation with what it has.
    TWeakObjectPtr<UBwGameRules> Rules;
    FBwTowerCurves Curves;
    bool bDone = false;
    double TotalSeconds = 0.0;
    // The total as the screen shows it.
    double ShownSeconds = 0.0;
};
