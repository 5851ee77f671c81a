#pragma once

class UWorld;

// A joiner's seconds since its link to the host last received anything, never below 0; -1 on the host, without a
// network driver, or when the link to the host is not open.
double BwSecondsSinceHostHeard(const UWorld* World);
