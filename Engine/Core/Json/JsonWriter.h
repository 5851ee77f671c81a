#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"
#include "Json/JsonTypes.h"

#include <string_view>
#include <type_traits>

// How a writer lays its text out. Pretty: the engine's layout, one field per line, indented with tabs, short
// values (numbers, booleans, null) of an array on one line. Condensed: no white space at all.
template <class CharType = TCHAR>
struct TPrettyJsonPrintPolicy
{
    static constexpr bool bPretty = true;
};

template <class CharType = TCHAR>
struct TCondensedJsonPrintPolicy
{
    static constexpr bool bPretty = false;
};

// Integers are written exactly rather than through a double; bool has its own overload.
template <class T>
concept CJsonInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

// A streaming JSON writer. Numbers are written as the shortest text that reads back as the same double (whole
// numbers without a decimal point), except NaN and the infinities, which JSON can't hold: they are written as null.
// Strings are escaped. Misuse (a value without a name inside an object, an end that doesn't match its start, a second
// top-level value) writes nothing and makes Close fail. The text goes to the output string on Close.
class FJsonWriterBase
{
public:
    virtual ~FJsonWriterBase() = default;

    void WriteObjectStart();
    void WriteObjectStart(const FString& Identifier);
    void WriteObjectEnd();
    void WriteArrayStart();
    void WriteArrayStart(const FString& Identifier);
    void WriteArrayEnd();

    void WriteValue(bool bValue);
    void WriteValue(double Value);
    template <CJsonInteger T>
    void WriteValue(T Value)
    {
        if constexpr (std::is_signed_v<T>)
        {
            WriteSignedValue(nullptr, static_cast<int64>(Value));
        }
        else
        {
            WriteUnsignedValue(nullptr, static_cast<uint64>(Value));
        }
    }
    void WriteValue(const FString& Value);
    void WriteValue(const char* Value) { WriteValue(FString(Value)); }
    void WriteNull();

    void WriteValue(const FString& Identifier, bool bValue);
    void WriteValue(const FString& Identifier, double Value);
    template <CJsonInteger T>
    void WriteValue(const FString& Identifier, T Value)
    {
        if constexpr (std::is_signed_v<T>)
        {
            WriteSignedValue(&Identifier, static_cast<int64>(Value));
        }
        else
        {
            WriteUnsignedValue(&Identifier, static_cast<uint64>(Value));
        }
    }
    void WriteValue(const FString& Identifier, const FString& Value);
    void WriteValue(const FString& Identifier, const char* Value) { WriteValue(Identifier, FString(Value)); }
    void WriteNull(const FString& Identifier);

    // Hands the text to the output string. True when exactly one complete value was written without misuse.
    bool Close();

protected:
    FJsonWriterBase(FString* InOutString, bool bInPretty) : OutString(InOutString), bPretty(bInPretty) {}

private:
    enum class EToken : uint8
    {
        None,
        CurlyOpen,
        CurlyClose,
        SquareOpen,
        SquareClose,
        Identifier,
        String,
        Number,
        Boolean,
        Null,
    };

    void WriteSignedValue(const FString* Identifier, int64 Value);
    void WriteUnsignedValue(const FString* Identifier, uint64 Value);
    static bool IsShortValue(EToken Token)
    {
        return Token == EToken::Number || Token == EToken::Boolean || Token == EToken::Null;
    }
    void WriteScalar(const FString* Identifier, const std::string& ValueText, EToken Token);
    void WriteContainerStart(const FString* Identifier, char Open, EToken Token);
    // The checks and the white space before any value; false (and nothing written) on misuse.
    bool BeginValue(const FString* Identifier, EToken Token);
    bool BeginUnnamed();
    bool BeginNamed(const FString& Identifier);
    void WriteCommaIfNeeded();
    void WriteNewLine();
    void WriteSpace();
    void AppendQuoted(std::string_view Text);
    void Misuse() { bMisused = true; }

    FString* OutString = nullptr;
    std::string Buffer;
    // true: an object is open; false: an array.
    TArray<bool> OpenObjects;
    EToken Previous = EToken::None;
    bool bPretty = true;
    bool bMisused = false;
};

template <class CharType = TCHAR, class PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
class TJsonWriter : public FJsonWriterBase
{
    static_assert(std::is_same_v<CharType, TCHAR>, "JSON text is UTF-8");

public:
    explicit TJsonWriter(FString* InOutString) : FJsonWriterBase(InOutString, PrintPolicy::bPretty) {}
};

template <class CharType = TCHAR, class PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
class TJsonWriterFactory
{
public:
    static TSharedRef<TJsonWriter<CharType, PrintPolicy>> Create(FString* const OutString)
    {
        return MakeShared<TJsonWriter<CharType, PrintPolicy>>(OutString);
    }
};

using FCondensedJsonStringWriter = TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>;
using FCondensedJsonStringWriterFactory = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>;
using FPrettyJsonStringWriter = TJsonWriter<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>;
using FPrettyJsonStringWriterFactory = TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>;
