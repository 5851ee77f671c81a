#pragma once

#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/String.h"

#include <span>

// 0 for an empty text; else the integer the text starts with (leading white space, an optional sign, then
// digits; 0 when no digit follows), clamped to 0..10000.
int32 BwParseSkillLevel(const FString& Text);
// The names joined by ",": "Confetti,SecondWind".
FString BwJoinNames(std::span<const FName> Names);
// Skill points may be spent only once the match is won or lost.
bool BwCanSpendSkillPoints(EBwMatchPhase Phase);
// The tower levels at which the reports compare towers and merges: 3, 6, 10, 15.
std::span<const int32> BwReportLevels();
// The tower level of a curves column (0, 6, 12, 20, 30 for columns 0 to 4); 0 for any other column.
float BwCurveLevelColumn(int32 Column);
// The radius of a point of the HUD's ping shapes: the Star's ten points alternate 80 and 34.
float BwPingShapeRadius(int32 PointIndex);
// Reads back XML's character references; "&amp;" last, so nothing is unescaped twice.
FString BwUnescapeXml(const FString& Text);
