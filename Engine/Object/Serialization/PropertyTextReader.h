#pragma once

#include "CoreTypes.h"
#include "Serialization/PropertyReadLimits.h"
#include "Text/String.h"
#include "UObject/FunctionRef.h"

#include <string_view>

class FArrayProperty;
class FMapProperty;
class FOptionalProperty;
class FProperty;
class FPropertyValueError;
class FText;
class UStruct;

// Reads the text form that ExportText writes (PropertyText.h) into a value, walking the reflection tables.
// Refusals say why and where; nesting, entry counts and the memory entries take are bounded, a list's entries
// counted before any is made. What it reads goes straight into the value, so a caller that must keep the value
// on failure reads into a copy (as ImportText does).
class FPropertyTextReader
{
public:
    explicit FPropertyTextReader(std::string_view InText) : Text(InText) {}

    // The whole text as one value; only white space may follow it. bDelimited: the text is written as
    // inside a structure or container (PPF_Delimited).
    bool ReadAll(const FProperty& Property, void* Value, bool bDelimited, FPropertyValueError& Error);

private:
    // A null Value skips the value: its text is read and checked as far as its form goes, and nothing is made.
    bool ReadValue(const FProperty& Property, void* Value, bool bDelimited, int32 Depth, FPropertyValueError& Error);
    bool ReadStruct(const UStruct& Struct, void* Instance, int32 Depth, FPropertyValueError& Error);
    bool ReadContainer(const FProperty& Property, void* Value, int32 Depth, FPropertyValueError& Error);
    bool ReadArray(const FArrayProperty& Array, void* Value, int32 Depth, FPropertyValueError& Error);
    bool ReadMapPair(const FMapProperty& Map, void* Value, int32 Depth, FPropertyValueError& Error);
    bool ReadOptional(const FOptionalProperty& Optional, void* Value, int32 Depth, FPropertyValueError& Error);
    // "(", entries separated by ",", ")"; ReadEntry reads the entry with the index where the reader stands.
    // A structure's fields are such a list too; bIndexed puts the index of a bad entry in the error's place.
    bool ReadList(FPropertyValueError& Error, bool bIndexed, BwReflection::TFunctionRef<bool(int32 Index)> ReadEntry);
    bool ReadLeaf(const FProperty& Property, void* Value, bool bDelimited, FPropertyValueError& Error);
    bool ReadTextValue(FText& OutText, bool bDelimited, FPropertyValueError& Error);
    bool ReadTextMacro(FText& OutText, bool bLocalized, FPropertyValueError& Error);
    // A value's word: quoted, or bare up to the next "," or ")" (past single-quoted parts when
    // bSingleQuotedParts, as in Class'Path'); at the top level, the rest of the text.
    bool ReadToken(bool bDelimited, bool bSingleQuotedParts, FString& OutToken, FPropertyValueError& Error);
    bool ReadQuoted(FString& OutText, FPropertyValueError& Error);

    void SkipSpace();
    bool Consume(char Character);
    bool AtEnd() const { return Pos >= Text.size(); }
    char Peek() const { return AtEnd() ? '\0' : Text[Pos]; }
    // "\"abc...\"" or "the end of the text", for messages.
    FString DescribeHere() const;
    bool FailExpected(const char* What, FPropertyValueError& Error) const;

    std::string_view Text;
    size_t Pos = 0;
    FPropertyReadLimiter Limiter;
};
