#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

#include <type_traits>

struct FDateTime;
class FFormatArgumentValue;
struct FNumberFormattingOptions;

// The numbers AsNumber and the formatter take: any arithmetic type but bool.
template <class T>
concept CTextNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;
template <class T>
concept CFormatArgument = std::is_convertible_v<T, FFormatArgumentValue>;

// Format arguments by name ("{wave}") and by place ("{0}"). Names are matched ignoring case.
using FFormatNamedArguments = TMap<FString, FFormatArgumentValue>;
using FFormatOrderedArguments = TArray<FFormatArgumentValue>;

// A text shown to the player: its namespace and key (stable ids for translation) and its source text.
// Texts made from plain strings, numbers and formatting have no key. The game has one culture, English, so
// the shown text is the source text. == compares the shown texts ignoring case, as the engine's text
// equality does.
class FText
{
public:
    FText() = default;

    static FText FromString(const FString& Source);
    // A text that is the same in every culture: names, numbers, paths, versions.
    static FText AsCultureInvariant(const FString& Source);
    static FText AsLocalizable(const FString& Namespace, const FString& Key, const FString& Source);
    static const FText& GetEmpty();

    // Writes a number; without options the engine's default: grouped ("1,234"), at most three fractional
    // digits, halves to even.
    template <CTextNumber T>
    static FText AsNumber(T Value, const FNumberFormattingOptions* Options = nullptr)
    {
        if constexpr (std::is_floating_point_v<T>)
        {
            return AsNumberDouble(static_cast<double>(Value), Options);
        }
        else if constexpr (std::is_signed_v<T>)
        {
            return AsNumberInt(static_cast<int64>(Value), Options);
        }
        else
        {
            return AsNumberUInt(static_cast<uint64>(Value), Options);
        }
    }

    // Writes a date in the culture's medium style, as the engine's date texts read in English: "Jan 5, 2026".
    static FText AsDate(const FDateTime& DateTime);
    // A time of day in the culture's short style: "3:04 PM", "12:00 AM" at midnight.
    static FText AsTime(const FDateTime& DateTime);
    // The medium date and the short time as one text: "Jan 5, 2026, 3:04 PM".
    static FText AsDateTime(const FDateTime& DateTime);

    // Fills a pattern's arguments: "{0}" by place, "{Name}" by name; a number is written as AsNumber writes
    // it, a text as it reads. "{0}|plural(one=tower,other=towers)" writes the form that the English plural
    // rule picks for the number (one for exactly 1 or -1, other for the rest); a form may hold arguments of
    // its own and may be quoted to hold "," or ")". A backtick makes the next "{", "}" or "`" plain text.
    // An argument that isn't given stays in the text as written.
    static FText Format(const FText& Pattern, const FFormatNamedArguments& Arguments);
    static FText Format(const FText& Pattern, const FFormatOrderedArguments& Arguments);
    template <CFormatArgument... TArgs>
    static FText Format(const FText& Pattern, TArgs&&... Arguments);

    const FString& ToString() const { return GetData().Source; }
    const FString& GetNamespace() const { return GetData().Namespace; }
    const FString& GetKey() const { return GetData().Key; }
    bool IsEmpty() const { return GetData().Source.IsEmpty(); }
    bool IsCultureInvariant() const { return GetData().bCultureInvariant; }
    bool EqualTo(const FText& Other) const { return ToString().Equals(Other.ToString(), ESearchCase::CaseSensitive); }
    bool EqualToCaseIgnored(const FText& Other) const
    {
        return ToString().Equals(Other.ToString(), ESearchCase::IgnoreCase);
    }
    friend bool operator==(const FText& A, const FText& B) { return A.EqualToCaseIgnored(B); }

private:
    // What a text says. Texts never change once made, so copies share it: copying a text allocates nothing.
    struct FData
    {
        FString Namespace;
        FString Key;
        FString Source;
        bool bCultureInvariant = false;
    };

    static FText AsNumberInt(int64 Value, const FNumberFormattingOptions* Options);
    static FText AsNumberUInt(uint64 Value, const FNumberFormattingOptions* Options);
    static FText AsNumberDouble(double Value, const FNumberFormattingOptions* Options);
    static FText Make(FData&& Data);
    const FData& GetData() const;

    // Null for the empty text.
    TSharedPtr<const FData> Data;
};

enum class EFormatArgumentType : uint8
{
    Int,
    UInt,
    Double,
    Text,
};

// One argument of FText::Format: a whole number, a fractional number or a text. Numbers are written when the
// pattern is filled, so that a plural form can still look at the value.
class FFormatArgumentValue
{
public:
    FFormatArgumentValue() = default;
    template <CTextNumber T>
    FFormatArgumentValue(T Value)
    {
        if constexpr (std::is_floating_point_v<T>)
        {
            Type = EFormatArgumentType::Double;
            DoubleValue = static_cast<double>(Value);
        }
        else if constexpr (std::is_signed_v<T>)
        {
            Type = EFormatArgumentType::Int;
            IntValue = static_cast<int64>(Value);
        }
        else
        {
            Type = EFormatArgumentType::UInt;
            UIntValue = static_cast<uint64>(Value);
        }
    }
    FFormatArgumentValue(const FText& Value) : Type(EFormatArgumentType::Text), TextValue(Value) {}

    EFormatArgumentType GetType() const { return Type; }
    int64 GetIntValue() const { return IntValue; }
    uint64 GetUIntValue() const { return UIntValue; }
    double GetDoubleValue() const { return DoubleValue; }
    const FText& GetTextValue() const { return TextValue; }
    // The argument as the formatter writes it: numbers with the default number formatting.
    FString ToFormattedString() const;

private:
    EFormatArgumentType Type = EFormatArgumentType::Int;
    int64 IntValue = 0;
    uint64 UIntValue = 0;
    double DoubleValue = 0.0;
    FText TextValue;
};

template <CFormatArgument... TArgs>
FText FText::Format(const FText& Pattern, TArgs&&... Arguments)
{
    const FFormatOrderedArguments Ordered{FFormatArgumentValue(std::forward<TArgs>(Arguments))...};
    return Format(Pattern, Ordered);
}

#define NSLOCTEXT(InNamespace, InKey, InSource) FText::AsLocalizable(InNamespace, InKey, InSource)
// Files that use LOCTEXT define LOCTEXT_NAMESPACE first.
#define LOCTEXT(InKey, InSource) FText::AsLocalizable(LOCTEXT_NAMESPACE, InKey, InSource)
#define INVTEXT(InSource) FText::AsCultureInvariant(InSource)
