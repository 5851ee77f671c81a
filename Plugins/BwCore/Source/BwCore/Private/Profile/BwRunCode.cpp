/*
 * Writes the settings of a run as one line of text and reads such a line back. BwMakeRunCode joins
 * map, mode, difficulty and seed with "-" and adds the AI teammates and mutators as tails.
 * BwParseRunCode cuts the tails off first, splits the rest at "-" and gives the pieces to one
 * reader per part. The readers write straight into the same run, which starts from the defaults,
 * and the first one to fail supplies the message. The two directions must change together, or
 * codes stop reading back.
 */
#include "Profile/BwRunCode.h"

#include "Profile/BwRecordHooks.h"

#include <limits>

namespace BwRunCodePrivate
{
// A seed has at most ten digits: the largest int32 has ten.
constexpr int32 MaxSeedDigits = 10;

// An empty list gives an empty text. Names are joined as they are, so a name with a comma in it
// would read back as two.
FString JoinNames(const TArray<FName>& Names)
{
    FString Joined;
    for (const FName& Name : Names)
    {
        Joined += Joined.IsEmpty() ? FString() : FString(",");
        Joined += Name.ToString();
    }
    return Joined;
}

FString MakeMode(const FBwRunCode& Run)
{
    FString Mode = Run.bEndless ? "E" : "Q";
    Mode += Run.bPure ? "P" : "";
    // Shared gold has no letter: it is what a run starts from when a code is read. An endless pure
    // run with split gold gives "EPS".
    Mode += Run.GoldMode == EBwGoldMode::Split ? "S" : (Run.GoldMode == EBwGoldMode::SharedIncome ? "I" : "");
    return Mode;
}

FString MakeDifficulty(const FBwRunCode& Run)
{
    // Preset names go out in upper case, while custom values keep their case.
    if (!Run.Difficulty.Equals("Custom", ESearchCase::IgnoreCase))
    {
        return Run.Difficulty.ToUpper();
    }
    // A skill level below 1 means the difficulty isn't scaled, so "@" is left out and reading
    // gives 0 again. Values "1,2" with level 5 make "Custom(1,2@5)".
    const FString Skill = Run.SkillLevel >= 1 ? FString::Printf("@%d", Run.SkillLevel) : FString();
    return "Custom(" + Run.DifficultyValues + Skill + ")";
}

// Whether the text holds a character that would change what a game address says when the text goes into one
// ("Difficulty=", "AI=", "DifficultyValues="): an option's marks ("?", "=", "#", "/"), a blank or a control
// character. Nothing the game writes into a run code holds one.
bool HasAddressCharacter(const FString& Text)
{
    for (int32 Index = 0; Index < Text.Len(); ++Index)
    {
        // Compared as unsigned: where char is signed, the bytes of a letter outside ASCII would be
        // negative, count as below a blank and be refused.
        const unsigned char Character = static_cast<unsigned char>(Text[Index]);
        if (Character <= ' ' || Character == 0x7F || Character == '?' || Character == '=' || Character == '#' ||
            Character == '/')
        {
            return true;
        }
    }
    return false;
}

// The character that starts at the index, whole: a letter outside ASCII is several bytes.
FString CharacterAt(const FString& Text, const int32 Index)
{
    int32 End = Index + 1;
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx, which the mask picks
    // out. Cutting between them would put a broken character into the message.
    while (End < Text.Len() && (static_cast<unsigned char>(Text[End]) & 0xC0) == 0x80)
    {
        ++End;
    }
    return Text.Mid(Index, End - Index);
}

// The part after the first Separator goes to OutTail and the text keeps what stands before it.
void SplitOffTail(FString& InOutText, const char* Separator, FString& OutTail)
{
    // Without the separator nothing is changed, so OutTail stays empty when it came in empty. Head
    // is a text of its own because InOutText is still being read during the split.
    FString Head;
    if (InOutText.Split(Separator, &Head, &OutTail))
    {
        InOutText = Head;
    }
}

bool ReadMap(const FString& Piece, FBwRunCode& OutRun, FString& OutError)
{
    const FString Name = Piece.TrimStartAndEnd();
    // Map points into this list, so the list has to outlive it; only the key is copied into the
    // run.
    const TArray<FBwRecordMap> Maps = BwRecordMapList();
    const FBwRecordMap* const Map = BwFindRecordMap(Maps, Name);
    if (!Map)
    {
        OutError = FString::Printf("This game has no map called %s: the run may be from a newer version.", *Name);
        return false;
    }
    OutRun.Map = Map->Key;
    return true;
}

bool ReadMode(const FString& Piece, FBwRunCode& OutRun, FString& OutError)
{
    const FString Mode = Piece.TrimStartAndEnd().ToUpper();
    if (Mode.IsEmpty() || (Mode[0] != 'E' && Mode[0] != 'Q'))
    {
        OutError = "That run code's mode isn't E (endless) or Q (the quick game).";
        return false;
    }
    // The first letter decides the kind of game and the later ones may stand in any order.
    // Upper-casing above makes "ep" read like "EP".
    OutRun.bEndless = Mode[0] == 'E';
    for (int32 Index = 1; Index < Mode.Len(); ++Index)
    {
        switch (Mode[Index])
        {
        case 'I':
            // When both gold letters are given, the later one wins: "EIS" ends as split gold.
            OutRun.GoldMode = EBwGoldMode::SharedIncome;
            break;
        case 'P':
            OutRun.bPure = true;
            break;
        case 'S':
            OutRun.GoldMode = EBwGoldMode::Split;
            break;
        default:
            OutError = FString::Printf("That run code's mode has a letter this game doesn't know (%s): the run may "
                                       "be from a newer version.",
                                       *CharacterAt(Mode, Index));
            return false;
        }
    }
    return true;
}

bool ReadSeed(const FString& Piece, FBwRunCode& OutRun, FString& OutError)
{
    const FString Digits = Piece.TrimStartAndEnd();
    int64 Value = 0;
    // The limit on digits is also what keeps the sum inside an int64: ten digits reach 9999999999
    // at most, which the range test below then refuses. Leading zeros count as digits, so "007" is
    // 7.
    bool bValid = Digits.Len() >= 1 && Digits.Len() <= MaxSeedDigits;
    for (int32 Index = 0; bValid && Index < Digits.Len(); ++Index)
    {
        // A character that is no digit still goes into Value once, but the loop ends there and the
        // result is refused.
        bValid = Digits[Index] >= '0' && Digits[Index] <= '9';
        Value = Value * 10 + (Digits[Index] - '0');
    }
    if (!bValid || Value < 1 || Value > std::numeric_limits<int32>::max())
    {
        OutError = "That run code's seed isn't a number the game can use.";
        return false;
    }
    OutRun.Seed = static_cast<int32>(Value);
    return true;
}

bool ReadDifficulty(const TArray<FString>& Pieces, FBwRunCode& OutRun, FString& OutError)
{
    FString Text;
    // Custom values may hold "-" themselves, so whatever lies between the mode and the seed is put
    // together again. "VALLEY-E-Custom(-1)-5" splits into five pieces, and the third and fourth
    // become "Custom(-1)".
    for (size_t Index = 2; Index + 1 < Pieces.size(); ++Index)
    {
        Text += Index > 2 ? FString("-") : FString();
        Text += Pieces[Index];
    }
    Text.TrimStartAndEndInline();
    // Tested before the text is told apart as custom or preset, so both kinds are covered.
    if (HasAddressCharacter(Text))
    {
        OutError = "That run code's difficulty holds a character a difficulty can't have.";
        return false;
    }
    if (Text.StartsWith("Custom(", ESearchCase::IgnoreCase) && Text.EndsWith(")", ESearchCase::CaseSensitive))
    {
        OutRun.Difficulty = "Custom";
        // "Custom(" has 7 characters and ")" one more, hence 7 and 8. "Custom(1,2@5)" has 13, so
        // the 5 from position 7 are taken: "1,2@5".
        OutRun.DifficultyValues = Text.Mid(7, Text.Len() - 8);
        int32 At = INDEX_NONE;
        // The last "@" parts the values from the skill level: "1,2@5" gives the values "1,2" and
        // passes "5" on as the level. Without one SkillLevel keeps its default of 0.
        if (OutRun.DifficultyValues.FindLastChar('@', At))
        {
            OutRun.SkillLevel = BwRecordParseSkillLevel(OutRun.DifficultyValues.RightChop(At + 1));
            OutRun.DifficultyValues = OutRun.DifficultyValues.Left(At);
        }
        return true;
    }
    if (Text.IsEmpty())
    {
        OutError = "That run code has no difficulty.";
        return false;
    }
    // A preset name isn't looked up here: an unknown one passes and lands in the run as typed.
    OutRun.Difficulty = Text;
    return true;
}

bool ReadAIPlayers(const FString& List, FBwRunCode& OutRun, FString& OutError)
{
    TArray<FString> Names;
    // Empty pieces are dropped, so a code without "+" simply gives no teammates. The names aren't
    // compared with known ones.
    List.ParseIntoArray(Names, ",", true);
    for (const FString& Name : Names)
    {
        const FString Trimmed = Name.TrimStartAndEnd();
        if (HasAddressCharacter(Trimmed))
        {
            OutError = "That run code names an AI teammate with a character a name can't have.";
            return false;
        }
        OutRun.AIPlayers.push_back(FName(Trimmed));
    }
    return true;
}

bool ReadMutators(const FString& List, FBwRunCode& OutRun, FString& OutError)
{
    TArray<FString> Pieces;
    List.ParseIntoArray(Pieces, ",", true);
    // Distinct names ignoring case: the set's order compares that way.
    TSet<FString> Wanted;
    for (const FString& Piece : Pieces)
    {
        const FString Name = Piece.TrimStartAndEnd();
        // Names of core mutators aren't counted, so a result without them isn't taken for a loss.
        if (!Name.IsEmpty() && !BwRecordIsCoreMutatorName(Name))
        {
            Wanted.insert(Name);
        }
    }
    OutRun.Mutators = BwRecordParseMutators(List);
    // The parser reports no errors of its own here; a result shorter than the names asked for
    // shows that some were lost. "A,a" counts as one name, so a repeated name is no error.
    if (OutRun.Mutators.size() < Wanted.size())
    {
        OutError = "That run code has a mutator this game doesn't know, or two that don't go together: the run may "
                   "be from a newer version.";
        return false;
    }
    return true;
}
} // namespace BwRunCodePrivate

FString BwMakeRunCode(const FBwRunCode& Run)
{
    using namespace BwRunCodePrivate;
    // Checked first because ReadSeed refuses such a seed: the code could never be read back.
    if (Run.Seed < 1)
    {
        return FString();
    }
    // Joined rather than printed: a difficulty pasted with a zero byte in it would end the text there.
    FString Code = Run.Map.ToString().ToUpper() + "-" + MakeMode(Run) + "-" + MakeDifficulty(Run) + "-" +
                   FString::FromInt(Run.Seed);
    // The AI teammates must come before the mutators: reading cuts at "!" first and then looks for
    // "+" in what is left.
    if (!Run.AIPlayers.empty())
    {
        Code += "+" + JoinNames(Run.AIPlayers);
    }
    if (!Run.Mutators.empty())
    {
        Code += "!" + JoinNames(Run.Mutators);
    }
    return Code;
}

bool BwParseRunCode(const FString& Text, FBwRunCode& OutRun, FString& OutError)
{
    using namespace BwRunCodePrivate;
    OutRun = FBwRunCode();
    FString Code = Text.TrimStartAndEnd();
    FString MutatorList;
    FString AIList;
    // The tails go before the split at "-", so a "-" inside a name can't be taken for a border
    // between pieces. "!" goes first because the mutators stand last; the other way round they
    // would end up in AIList.
    SplitOffTail(Code, "!", MutatorList);
    SplitOffTail(Code, "+", AIList);
    TArray<FString> Pieces;
    // Empty pieces are kept so that the positions hold: "VALLEY-E--5" still has four, and
    // ReadDifficulty can say that the difficulty is missing.
    Code.ParseIntoArray(Pieces, "-", false);
    // Four pieces make the fixed positions below valid and leave at least one between mode and
    // seed for the difficulty.
    if (Pieces.size() < 4)
    {
        OutError = "That isn't a run code: one reads like VALLEY-E-MEDIUM-12345.";
        return false;
    }
    if (!ReadMap(Pieces[0], OutRun, OutError) || !ReadMode(Pieces[1], OutRun, OutError) ||
        !ReadSeed(Pieces.back(), OutRun, OutError) || !ReadDifficulty(Pieces, OutRun, OutError))
    {
        return false;
    }
    return ReadAIPlayers(AIList, OutRun, OutError) && ReadMutators(MutatorList, OutRun, OutError);
}
