#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/Text.h"

class STextBlock;
class SVerticalBox;
class SWidget;
class UBwGameRules;
class UBwPlayerProfile;
struct FBwAchievement;
struct FBwCrewPage;
struct FButtonStyle;
struct FBwScoreRecord;
struct FLinearColor;

// The sections the scores screen lists from the records on this PC, each added to the end of its list in the
// menu style. Built afresh with each scores screen; they keep no state.

namespace BwGoalLadder
{
// The achievements heading and rows, then the signature towers' gallery; nothing for rules without achievements.
// Without a profile nothing counts as earned.
void BuildAchievementsSection(SVerticalBox& Box, const UBwGameRules& Rules, const UBwPlayerProfile* Profile,
                              const TArray<FBwScoreRecord>& TopGames, const FLinearColor& Highlight);
void AddHeading(SVerticalBox& Box, const FText& Text);
void AddAchievementRow(SVerticalBox& Box, const FBwAchievement& Achievement, int32 Points, float Progress,
                       const FLinearColor& Highlight);
// A bar 260 wide and 8 high, filled from the left to the fraction (clamped to 0..1).
TSharedRef<SWidget> MakeProgressBar(float Fraction, const FLinearColor& Colour);
TSharedRef<SWidget> MakeSignatureCard(const FBwAchievement& Achievement, int32 Points, const FLinearColor& Highlight);
} // namespace BwGoalLadder

namespace BwCrewBookSection
{
// "CREW BOOK", what it is, and a row for each of the best 20 crews; returns the heading, for scrolling to it.
TSharedRef<STextBlock> Build(SVerticalBox& Box, const FLinearColor& Highlight, const FButtonStyle* ButtonStyle);
void AddRow(SVerticalBox& Box, const FLinearColor& Highlight, const FButtonStyle* ButtonStyle, const FBwCrewPage& Page,
            int32 Place);
// The rows shown at most.
inline constexpr int32 MaxRows = 20;
} // namespace BwCrewBookSection

namespace BwRivalsSection
{
// "PLAYED WITH" and the 20 latest rivals with their bests against the player's own; returns the heading.
TSharedRef<STextBlock> Build(SVerticalBox& Box, const FLinearColor& Highlight, const UBwPlayerProfile* Profile);
inline constexpr int32 MaxRows = 20;
} // namespace BwRivalsSection
