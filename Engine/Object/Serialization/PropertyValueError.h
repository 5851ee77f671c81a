#pragma once

#include "CoreTypes.h"
#include "Text/String.h"
#include "UObject/FunctionRef.h"

class FProperty;

// Why a value read from text or JSON was refused, and where inside it the bad value lies
// ("Waves[3].Groups[0].Count"), so that a file's loading error can say exactly what is wrong. The reason is
// set where the failure happens; each level it passes on the way out puts its own place in front.
class FPropertyValueError
{
public:
    // Sets the reason (the place starts over) and returns false, for "return Error.Fail(...)".
    bool Fail(FString InReason);
    bool Failf(const char* Format, ...) BW_PRINTF_FORMAT(2, 3);

    // The failure lies inside the named field.
    void AddOuterField(const FString& FieldName);
    // The failure lies inside the list entry at the index ("[3]") or the map entry under the key ("[Frost]").
    void AddOuterIndex(int32 Index);
    void AddOuterKey(const FString& KeyText);

    const FString& GetPath() const { return Path; }
    const FString& GetReason() const { return Reason; }
    // "Waves[3].Groups[0].Count: the value 2.5 is no whole number"; the reason alone when the value itself
    // is bad.
    FString ToString() const;

private:
    FString Path;
    FString Reason;
};

// The shortest text that reads back as the number ("2.5", "300", "1e+20"), for messages.
FString DescribeNumberForError(double Number);

// Runs Read on a copy of the value and moves the copy in only when it succeeds, so that a refused read
// leaves the value as it was; on failure OutError is the error's sentence.
bool ReadPropertyValueIntoCopy(const FProperty& Property, void* Value, FString& OutError,
                               BwReflection::TFunctionRef<bool(void* Copy, FPropertyValueError& Error)> Read);
