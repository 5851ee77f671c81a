#pragma once

#include "Containers/Containers.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "Text/Text.h"

class UBwGameRules;
struct FBwSkillNode;
struct FBwSkillRank;

// A node's title: its display name, else its id.
FText BwSkillNodeTitle(const FBwSkillNode& Node);

// A spoke's name for the player: the display name of the tower whose mastery is the spoke's first tower node,
// else the spoke's own name.
FString BwSpokeDisplayName(const UBwGameRules& Rules, FName Spoke);

// The line of a spoke gate not yet passed: "Locked: 20 points spent on Marksman skills (5 now).", empty when the
// node has no gate or its spoke has spent enough. RankOf gives the ranks the points are counted from. With the
// price the line adds what the node costs once, or its first rank.
FText BwSkillsViewSpokeGateText(const UBwGameRules& Rules, const FBwSkillNode& Node,
                                const TFunction<int32(FName)>& RankOf, bool bWithPrice = false);

// The help line of the player's own ranks in a game: pure (every tower at rank 1) or fixed when they joined.
FText BwSkillsViewPlayerHelpText(bool bPure);

// The skills view's line on the unspent points, which can't change the game being viewed; none for 0 or fewer.
FText BwSkillsViewPointsText(int32 Points);

// The view of an AI seat in a game: its title, its line on the points it joined with (a focused AI's went into
// the towers its kind favours), and the help line.
FText BwSkillsViewSeatTitle(const FText& Name);
FText BwSkillsViewSeatLine(const FText& Name, int32 Points, bool bPure = false, bool bFocused = false);
FText BwSkillsViewSeatHelpText(const FText& Name, bool bPure);

// The host screen's preview of an AI teammate kind's skills: its title, the points a difficulty gives it, the note
// on the unique skills those points reach, and the help line.
FText BwSkillsViewAIPreviewTitle(const FText& KindName);
FText BwSkillsViewAIPreviewText(const FText& DifficultyName, int32 Points, bool bFocused);
FText BwSkillsViewAIUniqueNote(int32 Points);
FText BwSkillsViewAIHelpText(bool bPure);

// The help line of a game whose skills are the Random skill tree mutator's, with the points it poured in.
FText BwRandomSkillTreeNotice(int32 Points);

// The unique skills a rank list holds above their first rank ("Unique skills: Volley, Marksman Weight 2."), or
// "No unique skills.".
FText BwSkillRanksText(const UBwGameRules& Rules, const TArray<FBwSkillRank>& Ranks);

// The rank line of a node's card: bought or its price for a node bought once, else its rank out of its highest
// (or alone, for a node of more than ten ranks). Rank is the rank shown, from 1.
FString BwSkillNodeRankLine(const FBwSkillNode& Node, int32 Rank, int32 MaxRank);
