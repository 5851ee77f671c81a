/*
 * Builds, searches, cuts and splits byte strings held in one std::string. ASCII helpers at the top
 * decide which letters count as equal and which bytes are blank, and they leave UTF-8 bytes above
 * 127 alone. Equals, Compare and the hash fold case through the same helper, and must stay in step
 * because ==, < and hashed lookups depend on their agreeing. Left, Right and the two Chop methods
 * hand their ranges to Mid, which does the final clamping, while Split joins Find to those cuts.
 */
#include "Text/String.h"

#include <cmath>
#include <cstdio>

namespace BwStringPrivate
{
// Only A to Z change, whatever the locale, so folding never alters a length or breaks a multi-byte
// UTF-8 character.
char FoldAscii(char C)
{
    return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
}

char UpperAscii(char C)
{
    return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C;
}

bool SameChar(char A, char B, ESearchCase Case)
{
    return Case == ESearchCase::CaseSensitive ? A == B : FoldAscii(A) == FoldAscii(B);
}

// Tells whether Sub stands at byte At of Text. An empty Sub matches at any place up to and
// including the end, so callers that want no match for it must test for that themselves.
bool MatchAt(const std::string& Text, size_t At, const std::string& Sub, ESearchCase Case)
{
    // The order matters: At is checked first so that the unsigned subtraction cannot wrap round.
    // Comparing At + Sub.size() with the size instead could overflow.
    if (At > Text.size() || Sub.size() > Text.size() - At)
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

// Blanks for trimming are these six ASCII bytes. ParseIntoArrayWS has its own shorter list,
// without vertical tab and form feed.
bool IsBlank(char C)
{
    return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\v' || C == '\f';
}

// The sign is tested before the cast, because a negative int32 turned into size_t becomes huge and
// would clamp to the end instead of the start.
size_t ClampPlace(int32 Index, size_t Size)
{
    return Index < 0 ? 0 : (static_cast<size_t>(Index) > Size ? Size : static_cast<size_t>(Index));
}
} // namespace BwStringPrivate

FString FString::Printf(const char* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    FString Result = VPrintf(Format, Args);
    va_end(Args);
    return Result;
}

// Formats into a stack buffer first and allocates a full-sized one only when the text does not
// fit. The first call also measures, since vsnprintf returns the length the whole text needs.
FString FString::VPrintf(const char* Format, va_list Args)
{
    char Small[256];
    va_list Copy;
    // The first pass uses up the list it is given, so it runs on a copy and leaves Args unread for
    // the possible second pass.
    va_copy(Copy, Args);
    const int Needed = std::vsnprintf(Small, sizeof(Small), Format, Copy);
    va_end(Copy);
    // A negative result means a formatting error, which the caller sees as an empty string.
    if (Needed < 0)
    {
        return FString();
    }
    // Strictly less, because the terminator needs a byte too: 255 characters fit in the 256 bytes,
    // 256 do not.
    if (static_cast<size_t>(Needed) < sizeof(Small))
    {
        return FString(std::string(Small, static_cast<size_t>(Needed)));
    }
    // One byte more than the text, for the terminator that vsnprintf writes; the resize below then
    // takes it off again.
    std::string Big(static_cast<size_t>(Needed) + 1, '\0');
    std::vsnprintf(Big.data(), Big.size(), Format, Args);
    Big.resize(static_cast<size_t>(Needed));
    return FString(std::move(Big));
}

FString FString::FromInt(int64 Value)
{
    return FString(std::to_string(Value));
}

// Starts from the six decimals of "%f" and trims or pads them. With a minimum of 1, 1.5 goes from
// "1.500000" to "1.5" and 2 becomes "2.0"; with 0, 2 becomes "2". Digits beyond the sixth are
// already rounded away, so 0.0000001 reads as "0.0".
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
        const size_t MinDigits = static_cast<size_t>(MinFractionalDigits > 0 ? MinFractionalDigits : 0);
        size_t Keep = Text.size();
        while (Keep > Dot + 1 + MinDigits && Text[Keep - 1] == '0')
        {
            --Keep;
        }
        // No fractional digit is left, so the dot goes as well.
        if (Keep == Dot + 1)
        {
            Keep = Dot;
        }
        Text.resize(Keep);
        // Pads only when more than the six printed decimals are asked for: 0.5 with a minimum of 8
        // becomes "0.50000000".
        while (MinDigits > 0 && Text.size() < Dot + 1 + MinDigits)
        {
            Text += Text.size() == Dot ? '.' : '0';
        }
    }
    // A value that printed as zero loses its minus sign.
    if (!Text.empty() && Text[0] == '-' && Text.find_first_not_of("-0.") == std::string::npos)
    {
        Text.erase(0, 1);
    }
    return FString(std::move(Text));
}

// Separators go between parts, also around empty ones: "a", "" and "b" joined by "," give "a,,b".
// An empty array gives an empty string.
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

void FString::InsertAt(int32 Index, const FString& Text)
{
    Data.insert(BwStringPrivate::ClampPlace(Index, Data.size()), Text.Data);
}

// An Index outside the text removes nothing, while a Count reaching past the end removes just what
// is there, since std::string::erase shortens it.
void FString::RemoveAt(int32 Index, int32 Count)
{
    if (Count <= 0 || Index < 0 || static_cast<size_t>(Index) >= Data.size())
    {
        return;
    }
    Data.erase(static_cast<size_t>(Index), static_cast<size_t>(Count));
}

bool FString::Equals(const FString& Other, ESearchCase Case) const
{
    // Folding keeps the byte count, so texts of different length cannot be equal even when case is
    // ignored.
    if (Data.size() != Other.Data.size())
    {
        return false;
    }
    if (Case == ESearchCase::CaseSensitive)
    {
        return Data == Other.Data;
    }
    // Names are mostly given in the letters they were declared in, so a byte equal as it stands needs no folding.
    for (size_t I = 0; I < Data.size(); ++I)
    {
        if (Data[I] != Other.Data[I] &&
            BwStringPrivate::FoldAscii(Data[I]) != BwStringPrivate::FoldAscii(Other.Data[I]))
        {
            return false;
        }
    }
    return true;
}

// The first differing byte decides; if there is none, the shorter text comes first, so "ab" sorts
// before "abc". Folding goes to lower case, which affects order against punctuation: 'B' (66) is
// below '_' (95) when case counts, but above it as 'b' (98) when it does not.
int32 FString::Compare(const FString& Other, ESearchCase Case) const
{
    const bool bFold = Case == ESearchCase::IgnoreCase;
    const size_t Common = Data.size() < Other.Data.size() ? Data.size() : Other.Data.size();
    for (size_t I = 0; I < Common; ++I)
    {
        if (Data[I] == Other.Data[I])
        {
            continue;
        }
        // Bytes are compared unsigned so that UTF-8 bytes above 127 sort after ASCII, whether or
        // not char is signed on the platform.
        const unsigned char A = static_cast<unsigned char>(bFold ? BwStringPrivate::FoldAscii(Data[I]) : Data[I]);
        const unsigned char B =
            static_cast<unsigned char>(bFold ? BwStringPrivate::FoldAscii(Other.Data[I]) : Other.Data[I]);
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
    return !Prefix.Data.empty() && BwStringPrivate::MatchAt(Data, 0, Prefix.Data, Case);
}

// The size check must come before the subtraction, which would wrap round for a suffix longer than
// the text.
bool FString::EndsWith(const FString& Suffix, ESearchCase Case) const
{
    return !Suffix.Data.empty() && Suffix.Data.size() <= Data.size() &&
           BwStringPrivate::MatchAt(Data, Data.size() - Suffix.Data.size(), Suffix.Data, Case);
}

// Tries each possible place in turn and returns the byte index of the match's first byte in both
// directions. An empty Sub is found at the starting place, if that lies within the text. Places
// are 64-bit here so that sums and differences with SubLen can go past int32 or below zero.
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
        const int64 From = StartPosition < 0 ? 0 : StartPosition;
        for (int64 I = From; I + SubLen <= TextLen; ++I)
        {
            if (BwStringPrivate::MatchAt(Data, static_cast<size_t>(I), Sub.Data, Case))
            {
                return static_cast<int32>(I);
            }
        }
        return INDEX_NONE;
    }
    int64 From = TextLen - SubLen;
    // The limit applies to the end of the match, hence the subtraction. Looking for "abc" in
    // "abcabc" from the end with StartPosition 5 starts at 5 - 3 = 2 and finds index 0, as the
    // match at 3 would end at 6. If the difference is negative, the loop does not run.
    if (StartPosition != INDEX_NONE && StartPosition - SubLen < From)
    {
        From = StartPosition - SubLen;
    }
    for (int64 I = From; I >= 0; --I)
    {
        if (BwStringPrivate::MatchAt(Data, static_cast<size_t>(I), Sub.Data, Case))
        {
            return static_cast<int32>(I);
        }
    }
    return INDEX_NONE;
}

// Compares the exact byte, with no case folding, unlike Find's default. OutIndex is written in
// both outcomes and is INDEX_NONE on failure.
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

bool FString::MatchesWildcard(const FString& Wildcard, ESearchCase Case) const
{
    // Greedy walk that backs up to the last '*' on a mismatch: linear in practice, never exponential.
    const std::string& Pattern = Wildcard.Data;
    size_t T = 0;
    size_t P = 0;
    size_t StarP = std::string::npos;
    size_t StarT = 0;
    while (T < Data.size())
    {
        // A '*' in the pattern is kept out of this branch; otherwise a '*' in the text would match
        // it as a plain character and it would lose its meaning.
        if (P < Pattern.size() &&
            (Pattern[P] == '?' || (Pattern[P] != '*' && BwStringPrivate::SameChar(Pattern[P], Data[T], Case))))
        {
            ++P;
            ++T;
        }
        else if (P < Pattern.size() && Pattern[P] == '*')
        {
            // The star first stands for nothing; both places are kept so that it can grow later.
            // Remembering the latest star is enough, because it can absorb whatever an earlier one
            // could have taken.
            StarP = P++;
            StarT = T;
        }
        else if (StarP != std::string::npos)
        {
            // Lets the star take one more byte and retries the pattern after it. For "abcbd"
            // against "a*bd", the "b" at 1 fails on "c", so the star grows to "bc" and "bd" then
            // matches at 3.
            P = StarP + 1;
            T = ++StarT;
        }
        else
        {
            return false;
        }
    }
    // The text is used up, so only stars, which may stand for nothing, can be left in the pattern.
    while (P < Pattern.size() && Pattern[P] == '*')
    {
        ++P;
    }
    return P == Pattern.size();
}

FString FString::Left(int32 Count) const
{
    return Mid(0, Count);
}

// Chopping more than the length gives an empty string and a negative Count gives the whole text,
// both through Mid's clamping.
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

// Cuts the range from Start to Start + Count and keeps the part that lies inside the text. A
// negative Start therefore uses up some of Count: Mid(-2, 5) gives the first three bytes, not
// five.
FString FString::Mid(int32 Start, int32 Count) const
{
    const int64 From = Start < 0 ? 0 : Start;
    // Added in 64 bits, because the default Count is the largest int32 and any positive Start
    // would overflow it.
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
    // Find reports a match for an empty separator, so that case is ruled out here and counts as
    // not found.
    const int32 At = Separator.IsEmpty() ? INDEX_NONE : Find(Separator, Case, Dir);
    if (At == INDEX_NONE)
    {
        return false;
    }
    // Cut from a copy, so that either output may be this string itself.
    const FString Whole = *this;
    if (OutLeft)
    {
        *OutLeft = Whole.Left(At);
    }
    if (OutRight)
    {
        *OutRight = Whole.Mid(At + Separator.Len());
    }
    return true;
}

FString FString::ToLower() const
{
    FString Result = *this;
    Result.ToLowerInline();
    return Result;
}

FString FString::ToUpper() const
{
    FString Result = *this;
    Result.ToUpperInline();
    return Result;
}

void FString::ToLowerInline()
{
    for (char& C : Data)
    {
        C = BwStringPrivate::FoldAscii(C);
    }
}

void FString::ToUpperInline()
{
    for (char& C : Data)
    {
        C = BwStringPrivate::UpperAscii(C);
    }
}

FString FString::TrimStart() const
{
    size_t From = 0;
    while (From < Data.size() && BwStringPrivate::IsBlank(Data[From]))
    {
        ++From;
    }
    // For a text of blanks only, From equals the size, which substr accepts and answers with an
    // empty string.
    return FString(Data.substr(From));
}

FString FString::TrimEnd() const
{
    size_t End = Data.size();
    while (End > 0 && BwStringPrivate::IsBlank(Data[End - 1]))
    {
        --End;
    }
    return FString(Data.substr(0, End));
}

FString FString::TrimStartAndEnd() const
{
    return TrimStart().TrimEnd();
}

void FString::TrimStartAndEndInline()
{
    *this = TrimStartAndEnd();
}

// Takes off one occurrence at most: removing "a" from "aab" leaves "ab".
bool FString::RemoveFromStart(const FString& Prefix, ESearchCase Case)
{
    if (!StartsWith(Prefix, Case))
    {
        return false;
    }
    Data.erase(0, Prefix.Data.size());
    return true;
}

bool FString::RemoveFromEnd(const FString& Suffix, ESearchCase Case)
{
    if (!EndsWith(Suffix, Case))
    {
        return false;
    }
    Data.resize(Data.size() - Suffix.Data.size());
    return true;
}

FString FString::Replace(const FString& From, const FString& To, ESearchCase Case) const
{
    FString Result = *this;
    Result.ReplaceInline(From, To, Case);
    return Result;
}

// Scans once from left to right and builds the outcome apart from Data. Inserted text is not
// searched again, so replacing "a" by "aa" ends, and matches do not overlap: "aaa" with "aa"
// replaced by "b" becomes "ba", a count of 1.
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
        if (BwStringPrivate::MatchAt(Data, I, From.Data, Case))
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

// Text between separators becomes one piece. Without culling, "a,,b" gives three pieces and a
// trailing separator adds an empty last one; with culling, "a,,b" gives two.
int32 FString::ParseIntoArray(TArray<FString>& OutArray, const FString& Separator, bool bCullEmpty) const
{
    OutArray.clear();
    if (Separator.IsEmpty())
    {
        // With nothing to split at, the whole text is the single piece. Searching for an empty
        // separator in the loop below would never move forward.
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

int32 FString::ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty) const
{
    OutArray.clear();
    size_t Start = 0;
    // Runs one step past the last byte so that a final line without a line break is stored too.
    for (size_t I = 0; I <= Data.size(); ++I)
    {
        const bool bEnd = I == Data.size();
        if (!bEnd && Data[I] != '\n' && Data[I] != '\r')
        {
            continue;
        }
        if (!(bCullEmpty && I == Start))
        {
            OutArray.emplace_back(Data.substr(Start, I - Start));
        }
        // Skips the second half of "\r\n", which would otherwise count as another break and add an
        // empty line when bCullEmpty is off.
        if (!bEnd && Data[I] == '\r' && I + 1 < Data.size() && Data[I + 1] == '\n')
        {
            ++I;
        }
        Start = I + 1;
    }
    return static_cast<int32>(OutArray.size());
}

int32 FString::ParseIntoArrayWS(TArray<FString>& OutArray) const
{
    OutArray.clear();
    size_t Start = 0;
    for (size_t I = 0; I <= Data.size(); ++I)
    {
        const bool bCut = I == Data.size() || Data[I] == ' ' || Data[I] == '\t' || Data[I] == '\r' || Data[I] == '\n';
        if (!bCut)
        {
            continue;
        }
        if (I > Start)
        {
            OutArray.emplace_back(Data.substr(Start, I - Start));
        }
        Start = I + 1;
    }
    return static_cast<int32>(OutArray.size());
}

// Checks the form only, not the size of the number. "5.", ".5" and "-3" pass; "", "-", "." and
// "1e5" do not, since at least one digit is needed and exponents are not known.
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

// Folds as Equals does when ignoring case, so keys equal under ==, such as "Name" and "NAME", hash
// alike, as hashed containers require. The cast to unsigned char stops bytes above 127 from being
// sign-extended into the upper bits of the hash.
size_t std::hash<FString>::operator()(const FString& Text) const noexcept
{
    // FNV-1a over the case-folded bytes.
    uint64 Hash = 1469598103934665603ull;
    for (const char C : Text.ToStdString())
    {
        Hash ^= static_cast<unsigned char>(BwStringPrivate::FoldAscii(C));
        Hash *= 1099511628211ull;
    }
    return static_cast<size_t>(Hash);
}
