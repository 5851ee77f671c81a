/*
 * Reads a JSON value as the C++ type a caller asks for. Each As accessor calls the matching TryGet
 * method and, when that returns false, logs a warning and gives an empty value; the TryGet methods
 * fail silently. The base versions of the virtual TryGet methods refuse, and each kind of value
 * overrides just those it can answer. Float and integer reads go through the virtual double form,
 * so a kind that can give a double supports the other numeric types too.
 */
#include "Json/JsonValue.h"

#include "Json/JsonObject.h"

#include <charconv>
#include <cmath>
#include <limits>

DEFINE_LOG_CATEGORY(LogJson)

namespace BwJsonValuePrivate
{
// Rounds half away from zero and refuses what the integer type can't hold (NaN included: every comparison fails).
template <class T>
bool ConvertToInteger(const FJsonValue& Value, T& OutNumber)
{
    double Number = 0.0;
    // Number being a double selects the virtual overload; passing a T here would call back into
    // this template without end.
    if (!Value.TryGetNumber(Number))
    {
        return false;
    }
    // Rounding comes before the range check: for int8, 127.4 becomes 127 and fits, while 127.5
    // becomes 128 and is refused.
    const double Rounded = std::round(Number);
    // Both limits are powers of two, so exact as doubles; the upper one is exclusive.
    const double Lowest = static_cast<double>(std::numeric_limits<T>::min());
    // digits leaves out the sign bit, so int8 gives 2^7 = 128 and uint8 gives 2^8 = 256. Comparing
    // with max() would fail for 64 bits: 2^63 - 1 turns into 2^63 as a double, and casting that to
    // int64 is undefined.
    const double AboveHighest = std::ldexp(1.0, std::numeric_limits<T>::digits);
    if (!(Rounded >= Lowest && Rounded < AboveHighest))
    {
        return false;
    }
    // Written on success only, so a default the caller put in OutNumber survives a failed read.
    OutNumber = static_cast<T>(Rounded);
    return true;
}
} // namespace BwJsonValuePrivate

const char* GetJsonTypeName(EJson Type)
{
    switch (Type)
    {
    case EJson::None:
        return "None";
    case EJson::Null:
        return "Null";
    case EJson::String:
        return "String";
    case EJson::Number:
        return "Number";
    case EJson::Boolean:
        return "Boolean";
    case EJson::Array:
        return "Array";
    case EJson::Object:
        return "Object";
    }
    return "None";
}

double FJsonValue::AsNumber() const
{
    double Number = 0.0;
    if (!TryGetNumber(Number))
    {
        LogWrongKind("Number");
        return 0.0;
    }
    return Number;
}

FString FJsonValue::AsString() const
{
    FString Text;
    if (!TryGetString(Text))
    {
        LogWrongKind("String");
        return FString();
    }
    return Text;
}

bool FJsonValue::AsBool() const
{
    bool bValue = false;
    if (!TryGetBool(bValue))
    {
        LogWrongKind("Boolean");
        return false;
    }
    return bValue;
}

const TArray<TSharedPtr<FJsonValue>>& FJsonValue::AsArray() const
{
    // Returned by reference, so it must outlive the call; failed reads share this one array.
    static const TArray<TSharedPtr<FJsonValue>> EmptyArray;
    const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
    if (!TryGetArray(Array))
    {
        LogWrongKind("Array");
        return EmptyArray;
    }
    // The reference leads into this value's own storage, so it must not be kept longer than the
    // value.
    return *Array;
}

const TSharedPtr<FJsonObject>& FJsonValue::AsObject() const
{
    // A failed read gives a null pointer, which the caller has to test before using the object.
    static const TSharedPtr<FJsonObject> NoObject;
    const TSharedPtr<FJsonObject>* Object = nullptr;
    if (!TryGetObject(Object))
    {
        LogWrongKind("Object");
        return NoObject;
    }
    return *Object;
}

bool FJsonValue::TryGetNumber(double& /*OutNumber*/) const
{
    return false;
}

bool FJsonValue::TryGetNumber(float& OutNumber) const
{
    double Number = 0.0;
    if (!TryGetNumber(Number))
    {
        return false;
    }
    OutNumber = static_cast<float>(Number);
    return true;
}

bool FJsonValue::TryGetNumber(int8& OutNumber) const
{
    return BwJsonValuePrivate::ConvertToInteger(*this, OutNumber);
}

bool FJsonValue::TryGetNumber(int16& OutNumber) const
{
    return BwJsonValuePrivate::ConvertToInteger(*this, OutNumber);
}

bool FJsonValue::TryGetNumber(int32& OutNumber) const
{
    return BwJsonValuePrivate::ConvertToInteger(*this, OutNumber);
}

// The number has been a double on the way, so whole numbers beyond 2^53 may arrive rounded: the
// text 9007199254740993 reads as 9007199254740992.
bool FJsonValue::TryGetNumber(int64& OutNumber) const
{
    return BwJsonValuePrivate::ConvertToInteger(*this, OutNumber);
}

bool FJsonValue::TryGetNumber(uint8& OutNumber) const
{
    return BwJsonValuePrivate::ConvertToInteger(*this, OutNumber);
}

bool FJsonValue::TryGetNumber(uint16& OutNumber) const
{
    return BwJsonValuePrivate::ConvertToInteger(*this, OutNumber);
}

bool FJsonValue::TryGetNumber(uint32& OutNumber) const
{
    return BwJsonValuePrivate::ConvertToInteger(*this, OutNumber);
}

bool FJsonValue::TryGetNumber(uint64& OutNumber) const
{
    return BwJsonValuePrivate::ConvertToInteger(*this, OutNumber);
}

bool FJsonValue::TryGetString(FString& /*OutString*/) const
{
    return false;
}

bool FJsonValue::TryGetBool(bool& /*OutBool*/) const
{
    return false;
}

bool FJsonValue::TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& /*OutArray*/) const
{
    return false;
}

bool FJsonValue::TryGetObject(const TSharedPtr<FJsonObject>*& /*OutObject*/) const
{
    return false;
}

// A null value ends up here from each As accessor, since its class overrides no TryGet method.
void FJsonValue::LogWrongKind(const char* Wanted) const
{
    UE_LOG(LogJson, Warning, "Json Value of type '%s' used as a '%s'.", GetJsonTypeName(Type), Wanted);
}

bool FJsonValueString::TryGetNumber(double& OutNumber) const
{
    // from_chars stops without an error at the first character it can't use, and the place where
    // it stopped isn't looked at below, so refusing trailing text is left to this check.
    if (!Value.IsNumeric())
    {
        return false;
    }
    // from_chars, unlike strtod, doesn't follow the process locale's decimal separator.
    const std::string& Text = Value.ToStdString();
    // from_chars takes a minus sign but no plus, so "+5" is parsed from its second character.
    const size_t Start = Text[0] == '+' ? 1 : 0;
    double Number = 0.0;
    const std::from_chars_result Result = std::from_chars(Text.data() + Start, Text.data() + Text.size(), Number);
    if (Result.ec != std::errc())
    {
        return false;
    }
    OutNumber = Number;
    return true;
}

bool FJsonValueString::TryGetString(FString& OutString) const
{
    OutString = Value;
    return true;
}

bool FJsonValueNumber::TryGetNumber(double& OutNumber) const
{
    OutNumber = Value;
    return true;
}

bool FJsonValueNumber::TryGetString(FString& OutString) const
{
    OutString = FString::SanitizeFloat(Value, 0);
    return true;
}

// The conversion goes one way: true reads as the text "true", but that text doesn't read as a
// boolean, because the string kind has no TryGetBool.
bool FJsonValueBoolean::TryGetString(FString& OutString) const
{
    OutString = Value ? "true" : "false";
    return true;
}

bool FJsonValueBoolean::TryGetBool(bool& OutBool) const
{
    OutBool = Value;
    return true;
}

bool FJsonValueArray::TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
    OutArray = &Value;
    return true;
}

bool FJsonValueObject::TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const
{
    // Points at the member itself. Copying the shared pointer keeps the object alive after this
    // value is gone; keeping the raw pointer doesn't.
    OutObject = &Value;
    return true;
}
