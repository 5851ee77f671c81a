#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

struct FBwApprenticeNote;
struct FBwRunReport;

// One tower of the run report's damage ranking.
struct FBwDamageLine
{
    // Its display name in the active theme.
    FString Name;
    // Its tier.
    int32 Level = 0;
    // All the damage it dealt.
    float Damage = 0.0f;
    // Who built it; empty for nobody.
    FString Builder;
};
// The end screens and the run-report check know the same line by these names.
using FBwTowerDamageRow = FBwDamageLine;
using FBwTopDamageTower = FBwDamageLine;

// The leaders of the ranking: the lines that dealt damage, most first, equal damage by name ignoring case, at
// most Keep of them (none for Keep below 1).
TArray<FBwDamageLine> BwKeepTopRunReports(TArray<FBwDamageLine> Lines, int32 Keep);

// A note's own Text when it has one; else its sentence about one wave, or about what the apprentice learned.
FString BwApprenticeNoteText(const FBwApprenticeNote& Note);

// The end screen's run report, one string a line: what cost the most lives, the towers given (the leaders,
// chosen by the caller) with their share of TotalDamage, the biggest merge, the signature towers, then the
// latest three apprentice notes. A part without facts gives no line. LivesLost is the sum of the leaks' lives.
TArray<FString> BwDescribeRunReport(const FBwRunReport& Report, const TArray<FBwDamageLine>& TopTowers,
                                    float TotalDamage, bool bLost, int32 LivesLost);
