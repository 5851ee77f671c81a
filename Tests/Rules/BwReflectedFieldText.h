#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

#include <span>

class UStruct;

// Reads reflected fields back as short texts, so that defaults tests can be tables of
// {type, field path, expected text}. Numbers are written in their shortest exact form ("0.005", "800"),
// flags as "true"/"false", enumerators by their short name, names and texts as they read, structures as
// "(Name=value, ...)", containers as "[a, b]" (arrays), "{a, b}" (sets), "{k: v}" (maps), an unset optional
// as "unset", no object as "None".

// The value at a dotted path ("Stats.Range", "Upgrades[0].Cost") of an instance of the type; a path that
// names no field gives "<no field Name>".
FString BwReflectedFieldText(const UStruct& Type, const void* Instance, const FString& Path);

// The names of the type's fields in declaration order, parents' first.
TArray<FString> BwReflectedFieldNames(const UStruct& Type);

// One row of a defaults table: a field path and the text it reads as; a null text only places the field in
// the order (a structure whose own fields have rows of their own).
struct FBwFieldText
{
    const char* Path;
    const char* Text;
};

// Expects every row's path, under Prefix ("Stats." for a block held by another structure), to read as its text.
void BwExpectFieldTexts(const UStruct& Type, const void* Instance, std::span<const FBwFieldText> Rows,
                        const FString& Prefix = FString());

// As BwExpectFieldTexts, and expects the rows' top-level fields (paths without "." or "[") to be exactly the
// type's fields in declaration order, so that the table covers every field and pins the order.
void BwExpectDefaultsTable(const UStruct& Type, const void* Instance, std::span<const FBwFieldText> Rows);
