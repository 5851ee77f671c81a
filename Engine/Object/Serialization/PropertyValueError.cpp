/*
 * Builds the message for a refused value from the inside out, and runs a read so that a failure
 * can't alter the target. Fail is called where the trouble is and each caller on the way back adds
 * its place: Count, then index 3, then Waves turn the path into "Count", "[3].Count" and
 * "Waves[3].Count".
 */
#include "Serialization/PropertyValueError.h"

#include "UObject/Property.h"

#include <charconv>
#include <cstdarg>

bool FPropertyValueError::Fail(FString InReason)
{
    Reason = std::move(InReason);
    Path.Empty();
    return false;
}

bool FPropertyValueError::Failf(const char* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    FString Text = FString::VPrintf(Format, Args);
    va_end(Args);
    return Fail(std::move(Text));
}

namespace BwPropertyValueErrorPrivate
{
// A list place or a key follows what holds it without a dot; a field name follows after one.
FString PutInFront(const FString& Outer, const FString& Path)
{
    return Path.IsEmpty() || Path[0] == '[' ? Outer + Path : Outer + "." + Path;
}
} // namespace BwPropertyValueErrorPrivate

void FPropertyValueError::AddOuterField(const FString& FieldName)
{
    Path = BwPropertyValueErrorPrivate::PutInFront(FieldName, Path);
}

void FPropertyValueError::AddOuterIndex(int32 Index)
{
    Path = BwPropertyValueErrorPrivate::PutInFront(FString::Printf("[%d]", Index), Path);
}

void FPropertyValueError::AddOuterKey(const FString& KeyText)
{
    Path = BwPropertyValueErrorPrivate::PutInFront("[" + KeyText + "]", Path);
}

FString FPropertyValueError::ToString() const
{
    return Path.IsEmpty() ? Reason : Path + ": " + Reason;
}

FString DescribeNumberForError(double Number)
{
    // The shortest form of a double takes at most 24 characters, so the conversion can't run out
    // of room. to_chars writes no terminator, hence the explicit length.
    char Digits[64];
    const std::to_chars_result Result = std::to_chars(Digits, Digits + sizeof(Digits), Number);
    return FString(Digits, static_cast<int32>(Result.ptr - Digits));
}

bool ReadPropertyValueIntoCopy(const FProperty& Property, void* Value, FString& OutError,
                               BwReflection::TFunctionRef<bool(void* Copy, FPropertyValueError& Error)> Read)
{
    const FPropertyValueScope Copy(Property);
    // The copy starts from the present value, so parts that Read doesn't touch survive the move
    // back.
    Property.CopyValue(Copy.Get(), Value);
    FPropertyValueError Error;
    if (!Read(Copy.Get(), Error))
    {
        OutError = Error.ToString();
        return false;
    }
    Property.MoveValue(Value, Copy.Get());
    return true;
}
