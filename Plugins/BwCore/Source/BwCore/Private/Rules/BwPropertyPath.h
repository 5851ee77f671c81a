#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

class FJsonValue;
class FProperty;
class UObject;
class UStruct;

// The one writer of a single reflected field by text path: what a rules patch does once per change. A path
// is field names joined by "." ("Endless.HealthGrowth"), each optionally followed by list places
// ("Waves[3].Groups[0].Count"), nothing else. Names match loosely: underscores dropped, A to Z read as
// lower case, and a bool answers to its name without the leading "b" (AuraGlobal names bAuraGlobal).
//
// Every operation returns true when it did what it says and fills exactly one text: on success the change
// line, on failure one plain sentence. Nothing is logged here. A failed change leaves the target as it was.

// One parsed segment of a path.
struct FBwPropertyPathSegment
{
    // The field name as written, without its places.
    FString Name;
    // The list places written after the name, in order; empty when there are none.
    TArray<int32> Places;
};

// Splits and checks a path, appending one segment per part; on failure appends nothing.
bool BwParsePropertyPath(const FString& Path, TArray<FBwPropertyPathSegment>& OutSegments, FString& OutError);

// The field of the structure or class (inherited fields included) that the segment's name names loosely;
// null, with the error set, when none does or when two do.
const FProperty* BwFindFieldByLooseName(const UStruct& Owner, const FBwPropertyPathSegment& Segment,
                                        const FString& Path, FString& OutError);

// Converts the JSON value to the field's type and writes it into the field's storage at ValueAddress; on
// success the change line is "<path>: <text before> -> <text after>", in the engine's text export.
bool BwSetFieldFromJson(const FProperty& Field, void* ValueAddress, const TSharedPtr<FJsonValue>& Value,
                        const FString& Path, FString& OutChange, FString& OutError);

// Walks the path from the target object through structures, object references and list places to one
// field, and writes the value there (BwSetFieldFromJson). An absent value is refused before the path is read.
bool BwApplyRulesPatchField(UObject& Target, const FString& Path, const TSharedPtr<FJsonValue>& Value,
                            FString& OutChange, FString& OutError);
