#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

#include <compare>
#include <cstdarg>
#include <string>
#include <string_view>

// Text as UTF-8 bytes. Lengths and places count bytes, which equal characters for the ASCII text that the
// game's keys, names and numbers are made of. As with the engine's strings, == and < ignore ASCII case;
// Equals(..., ESearchCase::CaseSensitive) compares exactly.
class FString
{
public:
    FString() = default;
    FString(const char* InText) : Data(InText ? InText : "") {}
    FString(std::string InText) : Data(std::move(InText)) {}
    FString(std::string_view InText) : Data(InText) {}
    FString(const char* InText, int32 InCount)
        : Data(InText && InCount > 0 ? std::string(InText, InCount) : std::string())
    {
    }

    // C's printf, exactly: the format and its arguments go to vsnprintf.
    static FString Printf(const char* Format, ...) BW_PRINTF_FORMAT(1, 2);
    static FString VPrintf(const char* Format, va_list Args);
    static FString Chr(char Character) { return FString(std::string(1, Character)); }
    static FString ChrN(int32 Count, char Character) { return FString(std::string(Count > 0 ? Count : 0, Character)); }
    static FString FromInt(int64 Value);
    // The engine's float text: "%f" with the trailing zeros dropped down to MinFractionalDigits ("1.5", "2.0").
    static FString SanitizeFloat(double Value, int32 MinFractionalDigits = 1);
    static FString Join(const TArray<FString>& Parts, const FString& Separator);

    const char* operator*() const { return Data.c_str(); }
    const std::string& ToStdString() const { return Data; }
    std::string& GetStdString() { return Data; }
    operator std::string_view() const { return Data; }

    int32 Len() const { return static_cast<int32>(Data.size()); }
    bool IsEmpty() const { return Data.empty(); }
    void Empty() { Data.clear(); }
    void Reset() { Data.clear(); }
    void Reserve(int32 Count) { Data.reserve(Count > 0 ? Count : 0); }
    bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }
    char operator[](int32 Index) const { return Data[static_cast<size_t>(Index)]; }
    char& operator[](int32 Index) { return Data[static_cast<size_t>(Index)]; }

    FString& Append(const FString& Text)
    {
        Data += Text.Data;
        return *this;
    }
    FString& AppendChar(char Character)
    {
        Data += Character;
        return *this;
    }
    FString& operator+=(const FString& Text) { return Append(Text); }
    FString& operator+=(const char* Text)
    {
        Data += Text ? Text : "";
        return *this;
    }
    FString& operator+=(char Character) { return AppendChar(Character); }
    friend FString operator+(FString A, const FString& B) { return A.Append(B); }
    friend FString operator+(FString A, const char* B) { return A += B; }
    friend FString operator+(const char* A, const FString& B) { return FString(A).Append(B); }
    // Places outside the text are clamped to its ends; nothing happens for an empty or negative count.
    void InsertAt(int32 Index, const FString& Text);
    void RemoveAt(int32 Index, int32 Count = 1);

    bool Equals(const FString& Other, ESearchCase Case = ESearchCase::CaseSensitive) const;
    // <0, 0, >0 as strcmp (bytes compared unsigned); ignoring ASCII case when asked.
    int32 Compare(const FString& Other, ESearchCase Case = ESearchCase::CaseSensitive) const;
    friend bool operator==(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }
    friend bool operator==(const FString& A, const char* B) { return A.Equals(FString(B), ESearchCase::IgnoreCase); }
    friend std::weak_ordering operator<=>(const FString& A, const FString& B)
    {
        return A.Compare(B, ESearchCase::IgnoreCase) <=> 0;
    }

    // An empty prefix or suffix matches nothing, as with the engine's strings.
    bool StartsWith(const FString& Prefix, ESearchCase Case = ESearchCase::IgnoreCase) const;
    bool EndsWith(const FString& Suffix, ESearchCase Case = ESearchCase::IgnoreCase) const;
    bool Contains(const FString& Sub, ESearchCase Case = ESearchCase::IgnoreCase) const
    {
        return Find(Sub, Case) != INDEX_NONE;
    }
    // From the start, StartPosition is where the search begins; from the end, a match must end at or before it.
    int32 Find(const FString& Sub, ESearchCase Case = ESearchCase::IgnoreCase, ESearchDir Dir = ESearchDir::FromStart,
               int32 StartPosition = INDEX_NONE) const;
    bool FindChar(char Character, int32& OutIndex) const;
    bool FindLastChar(char Character, int32& OutIndex) const;
    // '*' stands for any run of characters, '?' for exactly one.
    bool MatchesWildcard(const FString& Wildcard, ESearchCase Case = ESearchCase::IgnoreCase) const;

    FString Left(int32 Count) const;
    FString LeftChop(int32 Count) const;
    FString Right(int32 Count) const;
    FString RightChop(int32 Count) const;
    FString Mid(int32 Start, int32 Count = 0x7fffffff) const;
    // Cuts at the first (or last) separator; false, with the outputs untouched, when there is none.
    bool Split(const FString& Separator, FString* OutLeft, FString* OutRight,
               ESearchCase Case = ESearchCase::IgnoreCase, ESearchDir Dir = ESearchDir::FromStart) const;

    FString ToLower() const;
    FString ToUpper() const;
    void ToLowerInline();
    void ToUpperInline();
    FString TrimStart() const;
    FString TrimEnd() const;
    FString TrimStartAndEnd() const;
    void TrimStartAndEndInline();
    // Whether the prefix (or suffix) was there and is now removed.
    bool RemoveFromStart(const FString& Prefix, ESearchCase Case = ESearchCase::IgnoreCase);
    bool RemoveFromEnd(const FString& Suffix, ESearchCase Case = ESearchCase::IgnoreCase);
    FString Replace(const FString& From, const FString& To, ESearchCase Case = ESearchCase::IgnoreCase) const;
    int32 ReplaceInline(const FString& From, const FString& To, ESearchCase Case = ESearchCase::IgnoreCase);

    // Splits at every separator (matched exactly); empty pieces are dropped when bCullEmpty. Returns the count.
    int32 ParseIntoArray(TArray<FString>& OutArray, const FString& Separator, bool bCullEmpty = true) const;
    // Splits at "\r\n", "\n" and "\r".
    int32 ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty = true) const;
    // Splits at spaces, tabs, carriage returns and line feeds; empty pieces are always dropped.
    int32 ParseIntoArrayWS(TArray<FString>& OutArray) const;
    // An optional sign, then digits with at most one '.' among them.
    bool IsNumeric() const;

private:
    std::string Data;
};

// Hashing that ignores case, so FString keys behave as the engine's do.
template <>
struct std::hash<FString>
{
    size_t operator()(const FString& Text) const noexcept;
};
