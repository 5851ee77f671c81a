#pragma once

#include "CoreTypes.h"
#include "Math/Vector2D.h"
#include "Text/String.h"

// Quick chat phrases travel as a number: 0 BuildHere, 1 Danger, 2 MergeThis, 3 NeedGold, 4 Thanks; 5 and above
// mean no phrase.
constexpr uint8 BwNoQuickChatPhrase = 5;

// The wheel's text of a phrase; empty for no phrase.
FString BwQuickChatText(uint8 Phrase);
// The spoken line: Danger and MergeThis name their subject when they have one; otherwise the wheel's text.
FString BwQuickChatLine(uint8 Phrase, const FString& Subject);
// The id word of a phrase ("BuildHere"); empty for no phrase.
FString BwQuickChatPhraseName(uint8 Phrase);
// The phrase of an id word, ignoring case; 5 when none matches.
uint8 BwQuickChatPhraseFromName(const FString& Word);
// The direction of the phrase's slot on the wheel in screen coordinates: phrase 0 straight up, each next one 72
// degrees further clockwise.
FVector2D BwQuickChatDirection(uint8 Phrase);
// The phrase a pointer offset from the wheel's centre picks: none (5) inside the dead zone or at the very centre;
// otherwise the phrase whose 72-degree slice, 36 degrees either side of its direction, holds the offset.
uint8 BwQuickChatChoiceFromDirection(const FVector2D& Offset, float DeadZone);
