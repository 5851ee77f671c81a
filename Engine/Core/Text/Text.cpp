/*
 * Makes display texts from strings, dates, numbers and patterns. The factories end in Make, mostly
 * by way of FromString, which wraps the finished string in constant data. Numbers go through
 * FastDecimalFormat, and the two Format overloads differ only in the lookup they pass to
 * FTextFormatter. The outcome is plain text: it keeps neither the number or date nor the pattern's
 * key.
 */
#include "Text/Text.h"

#include "Text/NumberFormatting.h"
#include "Text/TextFormatter.h"
#include "Time/DateTime.h"

#include <memory>
#include <utility>

namespace BwTextPrivate
{
// A place is plain decimal digits; anything else names no ordered argument.
const FFormatArgumentValue* FindOrderedArgument(const FFormatOrderedArguments& Arguments, const FString& Name)
{
    // Nine digits at most keep Place below 1,000,000,000, so the sum cannot overflow. Leading
    // zeros are accepted: "007" is place 7.
    if (Name.IsEmpty() || Name.Len() > 9)
    {
        return nullptr;
    }
    size_t Place = 0;
    for (int32 I = 0; I < Name.Len(); ++I)
    {
        if (Name[I] < '0' || Name[I] > '9')
        {
            return nullptr;
        }
        Place = Place * 10 + static_cast<size_t>(Name[I] - '0');
    }
    // Points into Arguments, so it is good only while they live and stay unchanged.
    return Place < Arguments.size() ? &Arguments[Place] : nullptr;
}

const FNumberFormattingOptions& OptionsOrDefault(const FNumberFormattingOptions* Options)
{
    return Options ? *Options : FNumberFormattingOptions::DefaultWithGrouping();
}
} // namespace BwTextPrivate

FText FText::Make(FData&& InData)
{
    FText Text;
    Text.Data = std::make_shared<const FData>(std::move(InData));
    return Text;
}

// A text without data, such as the default-made one in GetEmpty, reads from a shared empty record,
// so callers need no null check.
const FText::FData& FText::GetData() const
{
    static const FData Empty;
    return Data ? *Data : Empty;
}

FText FText::FromString(const FString& Source)
{
    return Make(FData{FString(), FString(), Source, false});
}

// Differs from FromString only in the last flag, which is true here alone.
FText FText::AsCultureInvariant(const FString& Source)
{
    return Make(FData{FString(), FString(), Source, true});
}

FText FText::AsDate(const FDateTime& DateTime)
{
    static const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int32 Year = 0;
    int32 Month = 1;
    int32 Day = 1;
    DateTime.GetDate(Year, Month, Day);
    // Month counts from 1, the table from 0. The remainder brings a month above 12 back into the
    // table, but Month must be at least 1. March 5 reads "Mar 5, 2024".
    return FromString(FString::Printf("%s %d, %d", Months[(Month - 1) % 12], Day, Year));
}

FText FText::AsTime(const FDateTime& DateTime)
{
    // Minutes are padded to two digits, the hour is not: "9:05 AM".
    return FromString(
        FString::Printf("%d:%02d %s", DateTime.GetHour12(), DateTime.GetMinute(), DateTime.IsMorning() ? "AM" : "PM"));
}

FText FText::AsDateTime(const FDateTime& DateTime)
{
    return FromString(AsDate(DateTime).ToString() + ", " + AsTime(DateTime).ToString());
}

FText FText::AsLocalizable(const FString& Namespace, const FString& Key, const FString& Source)
{
    return Make(FData{Namespace, Key, Source, false});
}

const FText& FText::GetEmpty()
{
    static const FText Empty;
    return Empty;
}

FText FText::AsNumberInt(int64 Value, const FNumberFormattingOptions* Options)
{
    return FromString(FastDecimalFormat::NumberToString(Value, BwTextPrivate::OptionsOrDefault(Options)));
}

// Kept apart from the signed version so that values above the int64 maximum keep their size.
FText FText::AsNumberUInt(uint64 Value, const FNumberFormattingOptions* Options)
{
    return FromString(FastDecimalFormat::NumberToString(Value, BwTextPrivate::OptionsOrDefault(Options)));
}

FText FText::AsNumberDouble(double Value, const FNumberFormattingOptions* Options)
{
    return FromString(FastDecimalFormat::NumberToString(Value, BwTextPrivate::OptionsOrDefault(Options)));
}

FText FText::Format(const FText& Pattern, const FFormatNamedArguments& Arguments)
{
    // Holds Arguments by reference, which is enough as the lookup is used only during this call. A
    // name that is not there gives null.
    const auto FindNamed = [&Arguments](const FString& Name) -> const FFormatArgumentValue*
    {
        const auto Found = Arguments.find(Name);
        return Found == Arguments.end() ? nullptr : &Found->second;
    };
    return FromString(FTextFormatter::FormatPattern(Pattern.ToString(), FindNamed));
}

FText FText::Format(const FText& Pattern, const FFormatOrderedArguments& Arguments)
{
    const auto FindOrdered = [&Arguments](const FString& Name)
    { return BwTextPrivate::FindOrderedArgument(Arguments, Name); };
    return FromString(FTextFormatter::FormatPattern(Pattern.ToString(), FindOrdered));
}

// Type decides which value is read. Numbers use the same default options as AsNumber without
// options, so 1234567 reads "1,234,567" either way.
FString FFormatArgumentValue::ToFormattedString() const
{
    const FNumberFormattingOptions& Options = FNumberFormattingOptions::DefaultWithGrouping();
    switch (Type)
    {
    case EFormatArgumentType::Int:
        return FastDecimalFormat::NumberToString(IntValue, Options);
    case EFormatArgumentType::UInt:
        return FastDecimalFormat::NumberToString(UIntValue, Options);
    case EFormatArgumentType::Double:
        return FastDecimalFormat::NumberToString(DoubleValue, Options);
    case EFormatArgumentType::Text:
        // Leaves the switch for the return below, which also serves a Type outside the listed
        // cases.
        break;
    }
    return TextValue.ToString();
}
