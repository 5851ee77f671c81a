/*
 * Softens status values above a knee and decides which curve is in force. The getter checks a
 * process-wide override first and falls back to a curve parsed from the command line. The override
 * sits behind one mutex and goes in and out as a whole copy, so a reader on another thread gets
 * either the old curve or the new one.
 */
#include "TowerNumbers/BwStatusCurve.h"

#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Rules/BwGameRules.h"
#include "Text/String.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace BwStatusCurvePrivate
{
// Below this bend the power of the excess is taken as its logarithm.
constexpr float FlatBend = 0.001f;

std::mutex& GetOverrideLock()
{
    // A static inside the function is built on first use, so the lock exists even for callers that
    // run during static initialisation.
    static std::mutex Lock;
    return Lock;
}

FBwStatusCurveOverride& GetOverride()
{
    static FBwStatusCurveOverride Override;
    return Override;
}

// A number as the switch reads it: the leading number of the text, 0 when it is none.
float ReadNumber(const FString& Text)
{
    return static_cast<float>(std::strtod(*Text, nullptr));
}

void ApplyEntry(const FString& Entry, FBwStatusCurve& Curve)
{
    FString Key;
    FString Number;
    if (!Entry.Split(":", &Key, &Number))
    {
        return;
    }
    if (Key == "Knee")
    {
        Curve.Knee = std::max(ReadNumber(Number), 0.0f);
    }
    else if (Key == "Bend")
    {
        Curve.Bend = std::clamp(ReadNumber(Number), 0.0f, 1.0f);
    }
}
} // namespace BwStatusCurvePrivate

// With Knee 2 and Bend 0.5, a value of 8 gives 2 * ((2 - 1) / 0.5 + 1) = 6. At the knee the power
// is 1 and the result is the knee itself, so there is no jump.
float BwApplyStatusCurve(const float Value, const FBwStatusCurve& Curve)
{
    const float Knee = Curve.Knee;
    if (!(Value > Knee) || !(Knee > 0.0f))
    {
        return std::max(Value, 0.0f);
    }
    if (Curve.Bend >= BwStatusCurvePrivate::FlatBend)
    {
        return Knee * ((std::pow(Value / Knee, Curve.Bend) - 1.0f) / Curve.Bend + 1.0f);
    }
    return Knee * (std::log(Value / Knee) + 1.0f);
}

FBwStatusCurve BwReadStatusCurveSwitch()
{
    FBwStatusCurve Curve;
    FString Value;
    // The false keeps the value from ending at the first comma, which separates the entries.
    if (!FParse::Value(*FCommandLine::Get(), "-BwTryStatusCurve=", Value, false))
    {
        return Curve;
    }
    TArray<FString> Entries;
    Value.ParseIntoArray(Entries, ",");
    for (const FString& Entry : Entries)
    {
        BwStatusCurvePrivate::ApplyEntry(Entry, Curve);
    }
    return Curve;
}

FBwStatusCurve BwGetStatusCurveTrial()
{
    using namespace BwStatusCurvePrivate;
    {
        const std::lock_guard<std::mutex> Guard(GetOverrideLock());
        const FBwStatusCurveOverride& Override = GetOverride();
        if (Override.bSet)
        {
            return Override.Curve;
        }
    }
    // Later changes of the command line go unnoticed, while the override above is looked at on
    // each call.
    static const FBwStatusCurve FromSwitch = BwReadStatusCurveSwitch();
    return FromSwitch;
}

FBwStatusCurveOverride BwGetStatusCurveOverride()
{
    const std::lock_guard<std::mutex> Guard(BwStatusCurvePrivate::GetOverrideLock());
    return BwStatusCurvePrivate::GetOverride();
}

void BwSetStatusCurveOverride(const FBwStatusCurveOverride& Override)
{
    const std::lock_guard<std::mutex> Guard(BwStatusCurvePrivate::GetOverrideLock());
    BwStatusCurvePrivate::GetOverride() = Override;
}

FBwStatusCurveOverride BwStatusCurveOverrideFor(const UBwGameRules& Rules)
{
    FBwStatusCurveOverride Override;
    if (Rules.Tamed.bOn)
    {
        Override.Curve = FBwStatusCurve{Rules.Tamed.StatusCurveKnee, Rules.Tamed.StatusCurveBend};
        Override.bSet = true;
    }
    return Override;
}
