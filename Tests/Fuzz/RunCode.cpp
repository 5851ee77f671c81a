// Run codes and duel codes as the main menu reads a pasted one: the ghost after the first "~", then the run code
// before it, each refused with one of its sentences. A run code read is written, and the code written reads back to
// a run that writes the same code; a ghost's numbers write and read back the same, and its result lines are
// sentences. The game's list of maps and its mutators are the tests' stand-ins.
#include "BwFuzz.h"
#include "BwRecordTestHooks.h"
#include "Profile/BwDuels.h"
#include "Profile/BwRunCode.h"

#include <algorithm>

namespace BwFuzzRunCodePrivate
{
bool SameRun(const FBwRunCode& A, const FBwRunCode& B)
{
    // The difficulty is written in capitals.
    return A.Map == B.Map && A.bEndless == B.bEndless && A.bPure == B.bPure && A.GoldMode == B.GoldMode &&
           A.Difficulty.Equals(B.Difficulty, ESearchCase::IgnoreCase) &&
           A.DifficultyValues.Equals(B.DifficultyValues, ESearchCase::CaseSensitive) && A.SkillLevel == B.SkillLevel &&
           A.Seed == B.Seed && A.AIPlayers == B.AIPlayers && A.Mutators == B.Mutators;
}

void CheckRunCode(const FString& Text)
{
    FBwRunCode Run;
    FString Error;
    if (!BwParseRunCode(Text, Run, Error))
    {
        BW_FUZZ_CHECK(BwFuzz::IsSentence(Error), "a run code was refused without a sentence: \"%s\"", *Error);
        return;
    }
    const FString Code = BwMakeRunCode(Run);
    FBwRunCode Again;
    BW_FUZZ_CHECK(BwParseRunCode(Code, Again, Error), "the code written, %s, is refused: %s", *Code, *Error);
    // Custom values that hold "@" without a skill level after them read back as values and a skill level: the
    // code's form can't tell the two apart.
    int32 At = INDEX_NONE;
    if (Run.SkillLevel < 1 && Run.DifficultyValues.FindLastChar('@', At))
    {
        return;
    }
    BW_FUZZ_CHECK(SameRun(Run, Again), "the code written, %s, reads as another run", *Code);
    const FString Rewritten = BwMakeRunCode(Again);
    BW_FUZZ_CHECK(Rewritten.Equals(Code, ESearchCase::CaseSensitive), "the code %s reads back as %s", *Code,
                  *Rewritten);
}

void CheckNumber(const int64 Value)
{
    BW_FUZZ_CHECK(Value >= 0, "a ghost holds the negative number %lld", static_cast<long long>(Value));
    int64 Again = -1;
    const FString Text = BwBase36Text(Value);
    BW_FUZZ_CHECK(BwParseBase36(Text, Again) && Again == Value, "%lld is written as %s, which reads as %lld",
                  static_cast<long long>(Value), *Text, static_cast<long long>(Again));
}

void CheckGhost(const FBwDuelGhost& Ghost)
{
    if (Ghost.Wave == 0)
    {
        return;
    }
    BW_FUZZ_CHECK(Ghost.Wave >= 1 && Ghost.WaveScores.size() <= static_cast<size_t>(Ghost.Wave),
                  "a ghost of wave %d holds %zu wave scores", Ghost.Wave, Ghost.WaveScores.size());
    CheckNumber(Ghost.Score);
    std::for_each(Ghost.WaveScores.begin(), Ghost.WaveScores.end(), CheckNumber);
    // Behind, level and ahead of the ghost: each line is a sentence.
    for (const int32 Wave : {Ghost.Wave - 1, Ghost.Wave, Ghost.Wave + 1})
    {
        const FString Line = BwDuelResultText(Ghost, Wave, Ghost.bFell, Ghost.Score);
        BW_FUZZ_CHECK(BwFuzz::IsSentence(Line), "the duel's result line is no sentence: \"%s\"", *Line);
    }
}
} // namespace BwFuzzRunCodePrivate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace BwFuzzRunCodePrivate;
    static const FBwRecordTestHooks Hooks;
    FString RunCode;
    FBwDuelGhost Ghost;
    FText Error;
    if (!BwParseDuelCode(BwFuzz::ToText(Data, Size), RunCode, Ghost, Error))
    {
        BW_FUZZ_CHECK(BwFuzz::IsSentence(Error.ToString()) && Ghost.Wave == 0 && Ghost.WaveScores.empty(),
                      "a duel code was refused without a sentence, or kept part of its ghost: \"%s\"",
                      *Error.ToString());
        return 0;
    }
    CheckGhost(Ghost);
    CheckRunCode(RunCode);
    return 0;
}
