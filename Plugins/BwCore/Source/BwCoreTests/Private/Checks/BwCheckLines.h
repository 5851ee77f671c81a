#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"
#include "Text/Text.h"

class FAutomationTestBase;

// Holds one of an AI kind's line lists to the blanks its speaking gives: the list has lines (HasMessage), and each
// line, filled as the game fills it, leaves no "{" (the message LineMessage makes from the filled line).
void BwCheckLineList(FAutomationTestBase& Test, const FString& HasMessage, const TArray<FText>& Lines,
                     const TMap<FString, FString>& Blanks, const TFunction<FString(const FString&)>& LineMessage);
