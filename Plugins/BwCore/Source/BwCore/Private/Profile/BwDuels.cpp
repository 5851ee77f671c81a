/*
 * Reads duel codes back into a run code and a ghost, and words the outcome of a race against that
 * ghost. BwParseDuelCode cuts off the run code and hands the rest to Parse, which checks the four
 * fields in order and fills its output only when all of them read. The base-36 pair at the end
 * serves both directions. Standing turns wave and outcome into one number, which Compare and the
 * result text share.
 */
#include "Profile/BwDuels.h"

#include <limits>

namespace BwDuelsPrivate
{
// The largest int64 takes 13 digits in base 36; longer texts are refused even when they only have
// leading zeros.
constexpr int32 MaxBase36Digits = 13;
// At most 999999, so the sum in ParseResult can't overflow an int32.
constexpr int32 MaxWaveDigits = 6;
const char* const Base36Digits = "0123456789abcdefghijklmnopqrstuvwxyz";

// The digit's value, 0 to 35, or -1 for a character that is no base-36 digit.
int32 DigitValue(const char Character)
{
    if (Character >= '0' && Character <= '9')
    {
        return Character - '0';
    }
    if (Character >= 'a' && Character <= 'z')
    {
        return Character - 'a' + 10;
    }
    if (Character >= 'A' && Character <= 'Z')
    {
        return Character - 'A' + 10;
    }
    return -1;
}

// "W12" or "L3": a won or lost run and its wave, at least 1.
bool ParseResult(const FString& Text, FBwDuelGhost& Ghost)
{
    if (Text.Len() < 2 || Text.Len() > MaxWaveDigits + 1)
    {
        return false;
    }
    const char Letter = Text[0];
    if (Letter != 'W' && Letter != 'w' && Letter != 'L' && Letter != 'l')
    {
        return false;
    }
    int32 Wave = 0;
    for (int32 Index = 1; Index < Text.Len(); ++Index)
    {
        if (Text[Index] < '0' || Text[Index] > '9')
        {
            return false;
        }
        Wave = Wave * 10 + (Text[Index] - '0');
    }
    Ghost.bFell = Letter == 'L' || Letter == 'l';
    Ghost.Wave = Wave;
    return Wave >= 1;
}

// Needs Ghost.Wave from ParseResult first, because it limits how many scores are accepted. An
// empty field is a valid ghost without wave scores, and fewer scores than waves are accepted too.
bool ParseWaveScores(const FString& Text, FBwDuelGhost& Ghost)
{
    if (Text.IsEmpty())
    {
        return true;
    }
    TArray<FString> Pieces;
    // Empty pieces are kept, so "a..b" has an empty middle piece that BwParseBase36 refuses,
    // instead of the later scores moving up a wave.
    Text.ParseIntoArray(Pieces, ".", false);
    if (Pieces.size() > static_cast<size_t>(Ghost.Wave))
    {
        return false;
    }
    for (const FString& Piece : Pieces)
    {
        int64 Score = 0;
        if (!BwParseBase36(Piece, Score))
        {
            return false;
        }
        Ghost.WaveScores.push_back(Score);
    }
    return true;
}

// The run's place in the race: waves count double, a win one more.
int64 Standing(const int32 Wave, const bool bFell)
{
    // Lost at wave 10 is 20, won on 10 is 21 and lost at 11 is 22, so the outcome only decides
    // within the same wave.
    return 2 * static_cast<int64>(Wave) + (bFell ? 0 : 1);
}

FString GroupedNumber(const int64 Value)
{
    return FText::AsNumber(Value).ToString();
}
} // namespace BwDuelsPrivate

bool FBwDuelGhost::Parse(const FString& Text, FBwDuelGhost& Out)
{
    using namespace BwDuelsPrivate;
    Out = FBwDuelGhost();
    TArray<FString> Pieces;
    Text.TrimStartAndEnd().ParseIntoArray(Pieces, "~", false);
    if (Pieces.size() != 4)
    {
        return false;
    }
    // Filled apart from Out, since the helpers may have written some fields before a later one is
    // refused.
    FBwDuelGhost Ghost;
    Ghost.Name = Pieces[0].Replace("_", " ").TrimStartAndEnd();
    if (!ParseResult(Pieces[1].TrimStartAndEnd(), Ghost) || !BwParseBase36(Pieces[2].TrimStartAndEnd(), Ghost.Score) ||
        !ParseWaveScores(Pieces[3].TrimStartAndEnd(), Ghost))
    {
        return false;
    }
    Out = std::move(Ghost);
    return true;
}

bool FBwDuelGhost::Compare(const int32 InWave, const bool bInFell, const int64 InScore) const
{
    const int64 Theirs = BwDuelsPrivate::Standing(Wave, bFell);
    const int64 Ours = BwDuelsPrivate::Standing(InWave, bInFell);
    // The score counts only at equal standing, and an equal score gives false: a tie isn't a win.
    return Ours != Theirs ? Ours > Theirs : InScore > Score;
}

bool BwParseDuelCode(const FString& Code, FString& OutRunCode, FBwDuelGhost& OutGhost, FText& OutError)
{
    OutGhost = FBwDuelGhost();
    const FString Trimmed = Code.TrimStartAndEnd();
    FString RunCode;
    FString GhostText;
    // Splits at the first "~" only, as the ghost text has its own.
    if (!Trimmed.Split("~", &RunCode, &GhostText))
    {
        OutRunCode = Trimmed;
        return true;
    }
    // The run code is handed out even when the ghost is then refused.
    OutRunCode = RunCode.TrimStartAndEnd();
    if (!FBwDuelGhost::Parse(GhostText, OutGhost))
    {
        OutError = FText::FromString(
            "That duel code's ghost is cut short or garbled: copy it again from the end of the game.");
        return false;
    }
    return true;
}

bool BwParseBase36(const FString& Digits, int64& Out)
{
    if (Digits.Len() < 1 || Digits.Len() > BwDuelsPrivate::MaxBase36Digits)
    {
        return false;
    }
    int64 Value = 0;
    for (int32 Index = 0; Index < Digits.Len(); ++Index)
    {
        const int32 Digit = BwDuelsPrivate::DigitValue(Digits[Index]);
        // The limit is checked before multiplying, because Value * 36 + Digit could already
        // overflow.
        if (Digit < 0 || Value > (std::numeric_limits<int64>::max() - Digit) / 36)
        {
            return false;
        }
        Value = Value * 36 + Digit;
    }
    Out = Value;
    return true;
}

FString BwBase36Text(int64 Value)
{
    if (Value <= 0)
    {
        return "0";
    }
    FString Reversed;
    for (; Value > 0; Value /= 36)
    {
        // The remainders come lowest digit first: 71 gives "z", then "1", and reversing makes it
        // "1z".
        Reversed.AppendChar(BwDuelsPrivate::Base36Digits[Value % 36]);
    }
    std::reverse(Reversed.GetStdString().begin(), Reversed.GetStdString().end());
    return Reversed;
}

FString BwDescribeDuelRun(const int32 Wave, const bool bFell, const int64 Score)
{
    return FString::Printf("%s wave %d with %s", bFell ? "fell at" : "won on", Wave,
                           *BwDuelsPrivate::GroupedNumber(Score));
}

FString BwDuelResultText(const FBwDuelGhost& Ghost, const int32 Wave, const bool bFell, const int64 Score)
{
    const FString Friend = Ghost.Name.IsEmpty() ? FString("A friend") : Ghost.Name;
    const FString Ours = BwDescribeDuelRun(Wave, bFell, Score);
    const FString Theirs = BwDescribeDuelRun(Ghost.Wave, Ghost.bFell, Ghost.Score);
    if (Ghost.Compare(Wave, bFell, Score))
    {
        return FString::Printf("Duel: you beat %s's ghost! You %s; it %s.", *Friend, *Ours, *Theirs);
    }
    // Compare is false for a tie as well as a loss, so the tie is picked out here.
    if (BwDuelsPrivate::Standing(Wave, bFell) == BwDuelsPrivate::Standing(Ghost.Wave, Ghost.bFell) &&
        Score == Ghost.Score)
    {
        return FString::Printf("Duel: a dead heat with %s's ghost (both %s).", *Friend, *Ours);
    }
    return FString::Printf("Duel: %s's ghost won. It %s; you %s.", *Friend, *Theirs, *Ours);
}
