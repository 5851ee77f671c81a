#pragma once

class UWorld;

// How long the host has been quiet before a joiner is told, and may leave it as a quiet host: a hitch of a second
// or two isn't the host gone.
inline constexpr double BwHostQuietSeconds = 4.0;
// How long a leaving host waits after telling its players, so the reliable goodbyes leave before its own travel
// closes the links.
inline constexpr float BwHostGoodbyeSeconds = 0.4f;

// A joiner's seconds since its link to the host last received anything, never below 0; -1 on the host, without a
// network driver, or when the link to the host is not open.
double BwSecondsSinceHostHeard(const UWorld* World);
// Whether a joiner's silence from its host (BwSecondsSinceHostHeard) has lasted long enough to count: never for -1.
bool BwIsHostQuiet(double SecondsSinceHeard);
