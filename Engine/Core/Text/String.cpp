#include "Text/String.h"

#include <cmath>
#include <cstdio>

namespace
{
char FoldAscii(char C)
{
    return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
}

bool SameChar(char A, char B, ESearchCase Case)
{
    return Case == ESearchCase::CaseSensitive ? A == B : FoldAscii(A) == FoldAscii(B);
}

bool MatchAt(const std::string& Text, size_t At, const std::string& Sub, ESearchCase Case)
{
    if (At + Sub.size() > Text.size())
    {
        return false;
    }
    for (size_t I = 0; I < Sub.size(); ++I)
    {
        if (!SameChar(Text[At + I], Sub[I], Case))
        {
            return false;
        }
    }
    return true;
}

bool IsBlank(char C)
{
    return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\v' || C == '\f';
}
} // namespace

FString FString::Printf(const char* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    FString Result = VPrintf(Format, Args);
    va_end(Args);
    return Result;
}

FString FString::VPrintf(const char* Format, va_list Args)
{
    char Small[256];
    va_list Copy;
    va_copy(Copy, Args);
    const int Needed = std::vsnprintf(Small, sizeof(Small), Format, Copy);
    va_end(Copy);
    if (Needed < 0)
    {
        return FString();
    }
    if (static_cast<size_t>(Needed) < sizeof(Small))
    {
        return FString(std::string(Small, static_cast<size_t>(Needed)));
    }
    std::string Big(static_cast<size_t>(Needed) + 1, '\0');
    std::vsnprintf(Big.data(), Big.size(), Format, Args);
    Big.resize(static_cast<size_t>(Needed));
    return FString(std::move(Big));
}

FString FString::FromInt(int64 Value)
{
    return FString(std::to_string(Value));
}

FString FString::SanitizeFloat(double Value, int32 MinFractionalDigits)
{
    if (std::isnan(Value))
    {
        return FString("nan");
    }
    if (std::isinf(Value))
    {
        return FString(Value < 0 ? "-inf" : "inf");
    }
    std::string Text = Printf("%f", Value).ToStdString();
    // Drop trailing zeros but keep the asked number of fractional digits.
    const size_t Dot = Text.find('.');
    if (Dot != std::string::npos)
    {
        size_t Keep = Text.size();
        while (Keep > Dot + 1 + static_cast<size_t>(MinFractionalDigits > 0 ? MinFractionalDigits : 0) &&
               Text[Keep - 1] == '0')
        {
            --Keep;
        }
        if (Keep == Dot + 1 && MinFractionalDigits <= 0)
        {
            Keep = Dot;
        }
        Text.resize(Keep);
    }
    if (Text == "-0" || Text.rfind("-0.", 0) == 0)
    {
        bool bAllZero = true;
        for (char C : Text)
        {
            bAllZero = bAllZero && (C == '-' || C == '0' || C == '.');
        }
        if (bAllZero)
        {
            Text.erase(0, 1);
        }
    }
    return FString(std::move(Text));
}

FString FString::Join(const TArray<FString>& Parts, const FString& Separator)
{
    FString Result;
    for (size_t I = 0; I < Parts.size(); ++I)
    {
        if (I > 0)
        {
            Result += Separator;
        }
        Result += Parts[I];
    }
    return Result;
}

bool FString::Equals(const FString& Other, ESearchCase Case) const
{
    if (Data.size() != Other.Data.size())
    {
        return false;
    }
    return Case == ESearchCase::CaseSensitive ? Data == Other.Data : Compare(Other, Case) == 0;
}

int32 FString::Compare(const FString& Other, ESearchCase Case) const
{
    const size_t Common = Data.size() < Other.Data.size() ? Data.size() : Other.Data.size();
    for (size_t I = 0; I < Common; ++I)
    {
        const unsigned char A =
            static_cast<unsigned char>(Case == ESearchCase::CaseSensitive ? Data[I] : FoldAscii(Data[I]));
        const unsigned char B =
            static_cast<unsigned char>(Case == ESearchCase::CaseSensitive ? Other.Data[I] : FoldAscii(Other.Data[I]));
        if (A != B)
        {
            return A < B ? -1 : 1;
        }
    }
    if (Data.size() == Other.Data.size())
    {
        return 0;
    }
    return Data.size() < Other.Data.size() ? -1 : 1;
}

bool FString::StartsWith(const FString& Prefix, ESearchCase Case) const
{
    return MatchAt(Data, 0, Prefix.Data, Case);
}

bool FString::EndsWith(const FString& Suffix, ESearchCase Case) const
{
    return Suffix.Data.size() <= Data.size() && MatchAt(Data, Data.size() - Suffix.Data.size(), Suffix.Data, Case);
}

int32 FString::Find(const FString& Sub, ESearchCase Case, ESearchDir Dir, int32 StartPosition) const
{
    const int64 TextLen = static_cast<int64>(Data.size());
    const int64 SubLen = static_cast<int64>(Sub.Data.size());
    if (SubLen > TextLen)
    {
        return INDEX_NONE;
    }
    if (Dir == ESearchDir::FromStart)
    {
        const int64 From = StartPosition == INDEX_NONE ? 0 : (StartPosition < 0 ? 0 : StartPosition);
        for (int64 I = From; I + SubLen <= TextLen; ++I)
        {
            if (MatchAt(Data, static_cast<size_t>(I), Sub.Data, Case))
            {
                return static_cast<int32>(I);
            }
        }
        return INDEX_NONE;
    }
    // From the end: StartPosition is where the search starts going backwards (the match must end before it).
    int64 From = TextLen - SubLen;
    if (StartPosition != INDEX_NONE && StartPosition - SubLen < From)
    {
        From = StartPosition - SubLen;
    }
    for (int64 I = From; I >= 0; --I)
    {
        if (MatchAt(Data, static_cast<size_t>(I), Sub.Data, Case))
        {
            return static_cast<int32>(I);
        }
    }
    return INDEX_NONE;
}

bool FString::FindChar(char Character, int32& OutIndex) const
{
    const size_t At = Data.find(Character);
    OutIndex = At == std::string::npos ? INDEX_NONE : static_cast<int32>(At);
    return OutIndex != INDEX_NONE;
}

bool FString::FindLastChar(char Character, int32& OutIndex) const
{
    const size_t At = Data.rfind(Character);
    OutIndex = At == std::string::npos ? INDEX_NONE : static_cast<int32>(At);
    return OutIndex != INDEX_NONE;
}

FString FString::Left(int32 Count) const
{
    return Mid(0, Count);
}

FString FString::LeftChop(int32 Count) const
{
    return Mid(0, Len() - Count);
}

FString FString::Right(int32 Count) const
{
    const int32 Clamped = Count < 0 ? 0 : (Count > Len() ? Len() : Count);
    return Mid(Len() - Clamped, Clamped);
}

FString FString::RightChop(int32 Count) const
{
    return Mid(Count);
}

FString FString::Mid(int32 Start, int32 Count) const
{
    int64 From = Start < 0 ? 0 : Start;
    int64 End = static_cast<int64>(Start) + Count;
    if (End > Len())
    {
        End = Len();
    }
    if (From >= End)
    {
        return FString();
    }
    return FString(Data.substr(static_cast<size_t>(From), static_cast<size_t>(End - From)));
}

bool FString::Split(const FString& Separator, FString* OutLeft, FString* OutRight, ESearchCase Case,
                    ESearchDir Dir) const
{
    const int32 At = Find(Separator, Case, Dir);
    if (At == INDEX_NONE)
    {
        return false;
    }
    if (OutLeft)
    {
        *OutLeft = Left(At);
    }
    if (OutRight)
    {
        *OutRight = Mid(At + Separator.Len());
    }
    return true;
}

FString FString::ToLower() const
{
    std::string Result = Data;
    for (char& C : Result)
    {
        C = FoldAscii(C);
    }
    return FString(std::move(Result));
}

FString FString::ToUpper() const
{
    std::string Result = Data;
    for (char& C : Result)
    {
        if (C >= 'a' && C <= 'z')
        {
            C = static_cast<char>(C - 'a' + 'A');
        }
    }
    return FString(std::move(Result));
}

FString FString::TrimStart() const
{
    size_t From = 0;
    while (From < Data.size() && IsBlank(Data[From]))
    {
        ++From;
    }
    return FString(Data.substr(From));
}

FString FString::TrimEnd() const
{
    size_t End = Data.size();
    while (End > 0 && IsBlank(Data[End - 1]))
    {
        --End;
    }
    return FString(Data.substr(0, End));
}

FString FString::TrimStartAndEnd() const
{
    return TrimStart().TrimEnd();
}

FString FString::Replace(const FString& From, const FString& To, ESearchCase Case) const
{
    FString Result = *this;
    Result.ReplaceInline(From, To, Case);
    return Result;
}

int32 FString::ReplaceInline(const FString& From, const FString& To, ESearchCase Case)
{
    if (From.IsEmpty() || Data.empty())
    {
        return 0;
    }
    std::string Result;
    int32 Count = 0;
    size_t I = 0;
    while (I < Data.size())
    {
        if (MatchAt(Data, I, From.Data, Case))
        {
            Result += To.Data;
            I += From.Data.size();
            ++Count;
        }
        else
        {
            Result += Data[I++];
        }
    }
    Data = std::move(Result);
    return Count;
}

int32 FString::ParseIntoArray(TArray<FString>& OutArray, const FString& Separator, bool bCullEmpty) const
{
    OutArray.clear();
    if (Separator.IsEmpty())
    {
        if (!(bCullEmpty && Data.empty()))
        {
            OutArray.push_back(*this);
        }
        return static_cast<int32>(OutArray.size());
    }
    size_t Start = 0;
    while (true)
    {
        const size_t At = Data.find(Separator.Data, Start);
        const size_t End = At == std::string::npos ? Data.size() : At;
        if (!(bCullEmpty && End == Start))
        {
            OutArray.emplace_back(Data.substr(Start, End - Start));
        }
        if (At == std::string::npos)
        {
            break;
        }
        Start = At + Separator.Data.size();
    }
    return static_cast<int32>(OutArray.size());
}

bool FString::IsNumeric() const
{
    if (Data.empty())
    {
        return false;
    }
    size_t I = (Data[0] == '-' || Data[0] == '+') ? 1 : 0;
    bool bDigits = false;
    bool bDot = false;
    for (; I < Data.size(); ++I)
    {
        const char C = Data[I];
        if (C >= '0' && C <= '9')
        {
            bDigits = true;
        }
        else if (C == '.' && !bDot)
        {
            bDot = true;
        }
        else
        {
            return false;
        }
    }
    return bDigits;
}

size_t std::hash<FString>::operator()(const FString& Text) const noexcept
{
    // FNV-1a over the case-folded bytes.
    uint64 Hash = 1469598103934665603ull;
    for (char C : Text.ToStdString())
    {
        Hash ^= static_cast<unsigned char>(FoldAscii(C));
        Hash *= 1099511628211ull;
    }
    return static_cast<size_t>(Hash);
}
