#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"
#include "Theme/BwThemeSlot.h"
#include "UObject/ObjectMacros.h"

#include "BwExportThemeSlots.generated.h"

class UBwGameRules;

// How an export of the slot registry came out: the one sentence the commandlet logs.
USTRUCT()
struct FBwThemeSlotsExport
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly) bool bSucceeded = false;
    UPROPERTY(BlueprintReadOnly) FString Report;
};

// Writes the rules' slot registry to JsonPath (always) and MarkdownPath (only when its text changed, keeping the
// file's Windows line ends if it had them), or with bCheckOnly just compares MarkdownPath with what the registry
// makes (letter case and line ends aside) and writes nothing. A missing or unreadable Markdown file reads as empty.
// Game thread; nothing is rolled back after a failure.
FBwThemeSlotsExport BwExportThemeSlots(const UBwGameRules& Rules, const FString& JsonPath, const FString& MarkdownPath,
                                       bool bCheckOnly);

// theme_slots.json: an array of one object per slot, in registry order, pretty-printed.
FString BwWriteThemeSlotsJson(const TArray<FBwThemeSlot>& Slots);
// THEME_ASSETS.md: the preamble, then each category (in the order first met, case ignored) with its slots, then
// the count. Lines end in "\n".
FString BwWriteThemeAssetsMarkdown(const TArray<FBwThemeSlot>& Slots);
