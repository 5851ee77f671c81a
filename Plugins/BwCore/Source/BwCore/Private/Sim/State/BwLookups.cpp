/*
 * Periodic events are decided from the running count alone, with no progress stored between calls;
 * the scope class copies the global override when built and writes it back when destroyed.
 */
#include "Sim/State/BwLookups.h"

#include <algorithm>
#include <cmath>

namespace BwLookupsPrivate
{
constexpr double WholeTolerance = 0.000001;

// Rounds the quotient down, taking one a hair below a whole number as that number.
double FloorWithTolerance(const double Quotient)
{
    const double Whole = std::floor(Quotient);
    return Whole + 1.0 - Quotient < WholeTolerance ? Whole + 1.0 : Whole;
}
} // namespace BwLookupsPrivate

bool BwIsEveryNth(const int64 Count, const float Period)
{
    // Written as a negation so that a NaN period is turned away too.
    if (!(Period > 0.0f) || Count <= 0)
    {
        return false;
    }
    const double Step = std::max(static_cast<double>(Period), 1.0);
    // Period 2.5: count 3 compares floor(1.2) = 1 with floor(0.8) = 0, a hit; count 4 compares 1
    // with 1, none.
    return BwLookupsPrivate::FloorWithTolerance(static_cast<double>(Count) / Step) >
           BwLookupsPrivate::FloorWithTolerance(static_cast<double>(Count - 1) / Step);
}

bool BwAtLeastTenSecondsLater(const double A, const double B)
{
    return A - B >= 10.0;
}

FBwGlobalSwitchScope::FBwGlobalSwitchScope() : Saved(BwGetStatusCurveOverride()) {}

FBwGlobalSwitchScope::~FBwGlobalSwitchScope()
{
    BwSetStatusCurveOverride(Saved);
}
