/*
 * Builds the settings a simulation starts with from the command line and the status curve in
 * force.
 */
#include "Sim/State/BwSimSettings.h"

#include "Math/MathUtility.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

namespace BwSimSettingsPrivate
{
float ReadScanBackoff()
{
    float Seconds = FBwSimSettings().ScanBackoffSeconds;
    if (FParse::Value(*FCommandLine::Get(), "-BwScanBackoff=", Seconds))
    {
        // A negative wait becomes none: -1 gives 0.
        Seconds = FMath::Max(Seconds, 0.0f);
    }
    return Seconds;
}
} // namespace BwSimSettingsPrivate

FBwSimSettings BwGetProcessSimSettings()
{
    // The switch is the process's: read once.
    static const float ScanBackoffSeconds = BwSimSettingsPrivate::ReadScanBackoff();
    FBwSimSettings Settings;
    // Asked for on every call, unlike the back-off, which keeps its first value.
    Settings.StatusCurve = BwGetStatusCurveTrial();
    Settings.ScanBackoffSeconds = ScanBackoffSeconds;
    return Settings;
}
