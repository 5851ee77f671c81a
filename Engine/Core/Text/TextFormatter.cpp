/*
 * Fills a pattern in one pass from left to right. FormatPattern builds an FPatternWriter; its
 * WriteRange copies plain characters and hands each unescaped "{" to WriteArgument, which looks
 * the name up through FindArgument and appends the value. When a plural modifier follows,
 * WritePluralForm picks a form and sends it back through WriteRange one nesting level deeper.
 * Forms and arguments are passed around as byte ranges of the one pattern, and the nested calls
 * all append to the same output string.
 */
#include "Text/TextFormatter.h"

#include "Text/Text.h"

#include <cmath>

namespace BwTextFormatterPrivate
{
using FFindArgument = TFunction<const FFormatArgumentValue*(const FString&)>;

// Plural forms may hold arguments with plural forms of their own; patterns can come from theme files, so the
// nesting is bounded.
constexpr int32 MaxNesting = 8;

// Half-open: End is the place after the last byte, so Begin == End is an empty range.
struct FRange
{
    size_t Begin = 0;
    size_t End = 0;
};

// The value stays a range of the pattern instead of a copied string, so that WriteRange can still
// fill the arguments inside it.
struct FPluralForm
{
    FString Key;
    FRange Value;
};

// WriteRange drops a backtick only before one of these; before any other character the backtick is
// written as well.
bool IsEscapable(char C)
{
    return C == '{' || C == '}' || C == '`';
}

bool IsBlank(char C)
{
    return C == ' ' || C == '\t' || C == '\r' || C == '\n';
}

// A range of blanks only comes back empty, with Begin moved up to End.
FRange Trimmed(const std::string& Text, FRange Range)
{
    while (Range.Begin < Range.End && IsBlank(Text[Range.Begin]))
    {
        ++Range.Begin;
    }
    while (Range.End > Range.Begin && IsBlank(Text[Range.End - 1]))
    {
        --Range.End;
    }
    return Range;
}

// The place of the ")" that closes a modifier's arguments opened just before From, or npos. Quoted text and
// escaped characters don't count, and inner parentheses pair up.
size_t FindClosingParenthesis(const std::string& Text, size_t From, size_t End)
{
    bool bQuoted = false;
    int32 Depth = 0;
    for (size_t I = From; I < End; ++I)
    {
        const char C = Text[I];
        if (C == '`' && I + 1 < End)
        {
            ++I;
        }
        else if (C == '"')
        {
            bQuoted = !bQuoted;
        }
        else if (!bQuoted && C == '(')
        {
            ++Depth;
        }
        else if (!bQuoted && C == ')')
        {
            // A ")" at depth 0 has no "(" of its own after From, so it is the closing one. In
            // "one=a (b),other=c)" the first ")" only brings Depth back to 0, and the last one is
            // returned.
            if (Depth == 0)
            {
                return I;
            }
            --Depth;
        }
    }
    return std::string::npos;
}

// "one=tower,other=towers": pairs cut at the commas outside quotes; a quoted value loses its quotes.
TArray<FPluralForm> ReadPluralForms(const std::string& Text, FRange Arguments)
{
    TArray<FPluralForm> Forms;
    size_t PairBegin = Arguments.Begin;
    bool bQuoted = false;
    int32 Depth = 0;
    for (size_t I = Arguments.Begin; I <= Arguments.End; ++I)
    {
        const bool bEnd = I == Arguments.End;
        if (!bEnd)
        {
            const char C = Text[I];
            if (C == '`' && I + 1 < Arguments.End)
            {
                ++I;
                continue;
            }
            bQuoted = C == '"' ? !bQuoted : bQuoted;
            // Commas inside parentheses don't cut, which keeps a nested "|plural(one=a,other=b)"
            // whole within its outer form.
            Depth += (!bQuoted && C == '(') ? 1 : ((!bQuoted && C == ')') ? -1 : 0);
            if (C != ',' || bQuoted || Depth > 0)
            {
                continue;
            }
        }
        // The search isn't bounded by the pair, hence the check against I. Only the first "="
        // splits, so "other=a=b" has the value "a=b"; a piece without "=" is dropped.
        const size_t Equals = Text.find('=', PairBegin);
        if (Equals != std::string::npos && Equals < I)
        {
            const FRange KeyRange = Trimmed(Text, {PairBegin, Equals});
            FRange Value = Trimmed(Text, {Equals + 1, I});
            // The length check keeps a single quote character from counting as both the opening
            // and the closing one.
            if (Value.End - Value.Begin >= 2 && Text[Value.Begin] == '"' && Text[Value.End - 1] == '"')
            {
                ++Value.Begin;
                --Value.End;
            }
            Forms.push_back({FString(Text.substr(KeyRange.Begin, KeyRange.End - KeyRange.Begin)), Value});
        }
        PairBegin = I + 1;
    }
    return Forms;
}

// The English plural rule: "one" for exactly 1 (either sign), "other" for everything else.
const char* PluralCategory(const FFormatArgumentValue& Value)
{
    switch (Value.GetType())
    {
    case EFormatArgumentType::Int:
        return (Value.GetIntValue() == 1 || Value.GetIntValue() == -1) ? "one" : "other";
    case EFormatArgumentType::UInt:
        return Value.GetUIntValue() == 1 ? "one" : "other";
    case EFormatArgumentType::Double:
        return std::fabs(Value.GetDoubleValue()) == 1.0 ? "one" : "other";
    case EFormatArgumentType::Text:
        break;
    }
    return "other";
}

// Meant for one use: Write moves the output away. It keeps references to the pattern and the
// lookup, so both must outlive the call to Write.
class FPatternWriter
{
public:
    FPatternWriter(const std::string& InPattern, const FFindArgument& InFindArgument)
        : Pattern(InPattern), FindArgument(InFindArgument)
    {
    }

    FString Write()
    {
        WriteRange({0, Pattern.size()}, 0);
        return FString(std::move(Out));
    }

private:
    void WriteRange(FRange Range, int32 Nesting)
    {
        size_t I = Range.Begin;
        while (I < Range.End)
        {
            const char C = Pattern[I];
            if (C == '`' && I + 1 < Range.End && IsEscapable(Pattern[I + 1]))
            {
                Out += Pattern[I + 1];
                I += 2;
            }
            else if (C == '{')
            {
                // The returned place is at least one past the "{", so the loop moves on even when
                // nothing could be filled.
                I = WriteArgument(I, Range.End, Nesting);
            }
            else
            {
                Out += C;
                ++I;
            }
        }
    }

    // Writes the argument that opens at Open (a "{"); returns the place after what it used.
    size_t WriteArgument(size_t Open, size_t End, int32 Nesting)
    {
        const size_t Close = Pattern.find_first_of("{}", Open + 1);
        // With no "}" in the range, another "{" first, or an empty name, only this "{" is written
        // and scanning goes on right after it. So "{a{0}" still fills "{0}", and "{}" stays as it
        // is.
        if (Close == std::string::npos || Close >= End || Pattern[Close] == '{' || Close == Open + 1)
        {
            Out += '{';
            return Open + 1;
        }
        const FString Name(Pattern.substr(Open + 1, Close - Open - 1));
        size_t After = Close + 1;
        FRange PluralArguments;
        const bool bPlural = ReadPluralModifier(After, End, PluralArguments);
        // For "{0}|plural(one=a)" After is 3, the forms span 11 to 16, and Used is 17, just past
        // the ")".
        const size_t Used = bPlural ? PluralArguments.End + 1 : After;

        const FFormatArgumentValue* const Value = FindArgument(Name);
        if (!Value)
        {
            // The modifier is copied along with the braces, so its forms stay unfilled too.
            Out += Pattern.substr(Open, Used - Open);
            return Used;
        }
        if (!bPlural)
        {
            // The value goes straight to the output and isn't scanned again, so braces inside it
            // stay plain text.
            Out += Value->ToFormattedString().ToStdString();
            return Used;
        }
        WritePluralForm(*Value, PluralArguments, Nesting);
        return Used;
    }

    // Reads "|plural(" ... ")" at From; on success Arguments is the range between the parentheses.
    bool ReadPluralModifier(size_t From, size_t End, FRange& OutArguments) const
    {
        static const std::string Modifier = "|plural(";
        // The length check comes first so that a modifier can't reach past the end of the range
        // being written.
        if (From + Modifier.size() > End ||
            !FString(Pattern.substr(From, Modifier.size())).Equals(FString(Modifier), ESearchCase::IgnoreCase))
        {
            return false;
        }
        const size_t ArgumentsBegin = From + Modifier.size();
        const size_t Closing = FindClosingParenthesis(Pattern, ArgumentsBegin, End);
        if (Closing == std::string::npos)
        {
            // Without a closing ")" the argument is filled as a plain one, and "|plural(" follows
            // as ordinary text.
            return false;
        }
        OutArguments = {ArgumentsBegin, Closing};
        return true;
    }

    void WritePluralForm(const FFormatArgumentValue& Value, FRange Arguments, int32 Nesting)
    {
        const TArray<FPluralForm> Forms = ReadPluralForms(Pattern, Arguments);
        const FString Wanted = PluralCategory(Value);
        const FPluralForm* Chosen = nullptr;
        for (const FPluralForm& Form : Forms)
        {
            // An exact match replaces an earlier "other", so the order of the forms doesn't
            // matter. Among repeated exact matches the last one wins.
            if (Form.Key == Wanted || (!Chosen && Form.Key == "other"))
            {
                Chosen = &Form;
            }
        }
        // Neither the wanted form nor "other" is given: the argument writes nothing.
        if (!Chosen)
        {
            return;
        }
        // The pattern itself is level 0, so forms are filled down to level 8; one chosen there is
        // copied with its braces unfilled, which ends the recursion.
        if (Nesting >= MaxNesting)
        {
            Out += Pattern.substr(Chosen->Value.Begin, Chosen->Value.End - Chosen->Value.Begin);
            return;
        }
        WriteRange(Chosen->Value, Nesting + 1);
    }

    const std::string& Pattern;
    const FFindArgument& FindArgument;
    std::string Out;
};
} // namespace BwTextFormatterPrivate

FString FTextFormatter::FormatPattern(const FString& Pattern,
                                      const TFunction<const FFormatArgumentValue*(const FString&)>& FindArgument)
{
    // Building the writer and calling Write in one expression keeps the string it refers to alive
    // until the output is done.
    return BwTextFormatterPrivate::FPatternWriter(Pattern.ToStdString(), FindArgument).Write();
}
