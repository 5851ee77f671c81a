#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

class FJsonValue;
class UObject;

// One change of a rules patch: the value to set at a field path of a target ("rules", "tower:<name>",
// "enemy:<name>"; the match resolves them).
struct FBwRulesChange
{
    FString Target;
    FString Path;
    TSharedRef<FJsonValue> Value;
};

// A small JSON file that changes values of the rules data for one run:
//   {"tag": "faster", "changes": [{"target": "rules", "path": "endless.enemies[5].weight", "value": 2}]}
// Members other than these are ignored. Reading and applying report in plain sentences; nothing is logged here.
struct FBwRulesPatch
{
    // A label for the run; empty when the file gives none.
    FString Tag;
    TArray<FBwRulesChange> Changes;

    // False, with the reason, for text that is no patch. Reading never applies anything.
    static bool Parse(const FString& Text, FBwRulesPatch& OutPatch, FString& OutError);
    // Applies every change in order through the rules' property-path writer, appending one note per change made
    // ("<target>: <path>: <old> -> <new>"). Stops at the first change that can't be made, with the reason: the
    // changes before it stay made, the refused one leaves its field as it was.
    bool Apply(const TFunction<UObject*(const FBwRulesChange&)>& ResolveTarget, TArray<FString>& OutNotes,
               FString& OutError) const;
    // The patch text's label: the first 8 lower-case hexadecimal digits of the MD5 of the text, each character
    // above 127 taken as "?".
    static FString Fingerprint(const FString& Text);
};
