/*
 * Turns a run code or duel code into hosting choices. ApplyRunCode parses the code and checks its
 * difficulty before it changes any choice, then sets map, mode, difficulty, teammates and mutators
 * through the controller's own setters, so they are saved and shown like choices made by hand. The
 * seed and the duel ghost are stored last; HostGame and BuildHostAddress read them to replay the
 * run. A refused code leaves the choices as they were, with no seed.
 */
#include "BwLog.h"
#include "Menu/BwMenuPlayerController.h"
#include "Menu/SBwHostPanel.h"
#include "Menu/SBwMainMenu.h"
#include "Profile/BwDuels.h"
#include "Profile/BwRunCode.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMapList.h"
#include "Text/CString.h"
#include "Text/NumberFormatting.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#define LOCTEXT_NAMESPACE "BwMainMenu"

namespace BwMenuCodesPrivate
{
// A decimal number as a code writes one ("1.5", "-0.25", "2e-1"), and no larger than a float holds.
bool IsFiniteNumber(const FString& Text)
{
    const std::string_view Chars = Text;
    size_t At = 0;
    // Moves At past a run of digits and returns how many there were, so the caller can tell a
    // missing number from a present one.
    const auto Digits = [&Chars, &At]
    {
        const size_t Start = At;
        while (At < Chars.size() && Chars[At] >= '0' && Chars[At] <= '9')
        {
            ++At;
        }
        return At - Start;
    };
    if (At < Chars.size() && (Chars[At] == '+' || Chars[At] == '-'))
    {
        ++At;
    }
    // Counts the digits on both sides of the point together, so "5." and ".5" pass while "-" and
    // "." fail.
    size_t Mantissa = Digits();
    if (At < Chars.size() && Chars[At] == '.')
    {
        ++At;
        Mantissa += Digits();
    }
    if (Mantissa == 0)
    {
        return false;
    }
    if (At < Chars.size() && (Chars[At] == 'e' || Chars[At] == 'E'))
    {
        ++At;
        if (At < Chars.size() && (Chars[At] == '+' || Chars[At] == '-'))
        {
            ++At;
        }
        // An exponent mark needs at least one digit after it: "2e" and "2e+" are refused.
        if (Digits() == 0)
        {
            return false;
        }
    }
    // Leftover text, as in "1.5x", stops At short of the end. The finite check is for numbers such
    // as "1e99", which are written correctly but overflow.
    return At == Chars.size() && std::isfinite(FCString::Atof(Chars));
}

// The custom values of a code as the sliders can show them: each within its slider's range. False, with the
// offending piece, when a value is no finite number (the reader would take "nan" for 0 and "1e99" for the most).
bool ReadCustomValues(const FString& Text, FBwDifficulty& OutValues, FString& OutBadPiece)
{
    TArray<FString> Pieces;
    Text.ParseIntoArray(Pieces, ",");
    for (const FString& Piece : Pieces)
    {
        FString Key;
        FString Value;
        // Spaces around the value are allowed. A piece without a colon isn't judged here and goes
        // to BwParseDifficultyValues as it is.
        if (Piece.Split(":", &Key, &Value) && !IsFiniteNumber(Value.TrimStartAndEnd()))
        {
            OutBadPiece = Piece;
            return false;
        }
    }
    // Reached only when no piece was refused, so OutValues is untouched when the function returns
    // false.
    OutValues = BwParseDifficultyValues(Text);
    for (const SBwHostPanel::FSlider& Slider : SBwHostPanel::GetSliders())
    {
        // Field is a pointer to a member of FBwDifficulty, so each slider names the value it
        // limits. For a slider from 0.5 to 3, a code's 10 becomes 3.
        OutValues.*Slider.Field = std::clamp(OutValues.*Slider.Field, Slider.Min, Slider.Max);
    }
    return true;
}
} // namespace BwMenuCodesPrivate

void ABwMenuPlayerController::ShowRunCodeMessage(const FText& Text, const bool bError) const
{
    UE_LOG(LogBwCore, Log, "Run code: %s", *Text.ToString());
    ShowStatus(Text, bError);
}

void ABwMenuPlayerController::ApplyRunCode(const FString& Code)
{
    using namespace BwMenuCodesPrivate;
    // Entering the same code again, in whatever case, does nothing, so choices changed by hand
    // since then stay. This holds for a refused code too, as RunCode is stored before the parse.
    if (Code.Equals(RunCode, ESearchCase::IgnoreCase))
    {
        return;
    }
    RunCode = Code;
    // The old seed and ghost go before anything can return early; otherwise an empty or refused
    // code would leave the previous run's waves in place.
    RunSeed = 0;
    RunGhost = FBwDuelGhost();
    if (Code.IsEmpty())
    {
        ShowRunCodeMessage(LOCTEXT("RunCodeCleared", "Run code cleared: hosting plays new waves."), false);
        return;
    }
    FString RunPart;
    FBwDuelGhost Ghost;
    FText DuelError;
    // Plain run codes pass through here as well as duel codes; the ghost's Wave tells them apart
    // further down. Ghost stays local until the whole code has been accepted.
    if (!BwParseDuelCode(Code, RunPart, Ghost, DuelError))
    {
        ShowRunCodeMessage(DuelError, true);
        return;
    }
    FBwRunCode Run;
    FString RunError;
    if (!BwParseRunCode(RunPart, Run, RunError))
    {
        ShowRunCodeMessage(FText::FromString(RunError), true);
        return;
    }
    // The presets of the menu's rules are used when there are rules, and the controller's own list
    // only without them.
    const FBwDifficultyPreset* const Preset = MenuRules ? MenuRules->FindDifficultyPreset(Run.Difficulty)
                                                        : BwFindPresetByName(DifficultyPresets, Run.Difficulty);
    const bool bCustom = Run.Difficulty.Equals("Custom", ESearchCase::IgnoreCase);
    if (!Preset && !bCustom)
    {
        ShowRunCodeMessage(FText::Format(LOCTEXT("RunCodeDifficulty", "This game has no difficulty called {0}: the run "
                                                                      "may be from a newer version."),
                                         FText::FromString(Run.Difficulty)),
                           true);
        return;
    }
    FBwDifficulty CustomValues;
    FString BadPiece;
    // A "Custom" run needs no preset, because its values travel in the code itself; they are
    // checked before any choice is changed.
    if (bCustom && !ReadCustomValues(Run.DifficultyValues, CustomValues, BadPiece))
    {
        ShowRunCodeMessage(FText::Format(LOCTEXT("RunCodeBadValue", "That code's custom difficulty has a value that "
                                                                    "isn't a number ({0}): check it was copied whole."),
                                         FText::FromString(BadPiece)),
                           true);
        return;
    }

    // Nothing below refuses the code, so the choices can now change without being left half
    // applied.
    SetMap(Run.Map);
    // This also clears the sandbox, which matters because BuildHostAddress leaves the seed out of
    // a sandbox game.
    SetEndless(Run.bEndless);
    SetPure(Run.bPure);
    SetGoldMode(static_cast<uint8>(Run.GoldMode));
    if (Preset)
    {
        SetDifficulty(Preset->Name, Preset->Difficulty, Preset->SkillPoints);
    }
    else
    {
        // The level comes from the code, so it is kept in range: -5 becomes 0 and 20000 becomes
        // 10000.
        SetDifficulty("Custom", CustomValues, std::clamp(Run.SkillLevel, 0, 10000));
    }
    const TArray<FBwAIPersonality> Offered = GetOfferedAIKinds();
    TArray<FString> Missing;
    // Empties the list first. The calls below toggle, so a teammate who was already chosen would
    // otherwise be switched off by the code that asks for them.
    ToggleAITeammate(NAME_None);
    for (const FName Id : Run.AIPlayers)
    {
        const bool bOffered = std::any_of(Offered.begin(), Offered.end(),
                                          [Id](const FBwAIPersonality& Personality) { return Personality.Id == Id; });
        if (!bOffered)
        {
            Missing.push_back(Id.ToString());
        }
        else if (std::find(ChosenAI.begin(), ChosenAI.end(), Id) == ChosenAI.end())
        {
            // The search above skips an Id the code lists twice, since a second toggle would take
            // the teammate out again.
            ToggleAITeammate(Id);
        }
    }
    ToggleMutator(NAME_None);
    for (const FName Id : Run.Mutators)
    {
        ToggleMutator(Id);
    }
    // A seed above 0 is what makes BuildHostAddress ask for the run's waves; the ghost goes with
    // it only when its Wave is at least 1.
    RunSeed = Run.Seed;
    RunGhost = Ghost;

    const FText Note =
        Missing.empty() ? FText::GetEmpty()
                        : FText::Format(LOCTEXT("RunCodeMissingAI", " This game doesn't have its AI teammate {0}, so "
                                                                    "the run won't be quite the same."),
                                        FText::FromString(FString::Join(Missing, ", ")));
    const bool bDuel = Ghost.Wave >= 1;
    FNumberFormattingOptions Plain;
    // Shows a seed such as 1234567 without separators, as a plain run of digits.
    Plain.UseGrouping = false;
    // The order here fixes the numbers in the messages below: {0} map, {1} mode, {2} difficulty,
    // {3} seed, {4} note. A duel appends {5} and {6}, so an argument put in earlier means
    // renumbering both messages.
    FFormatOrderedArguments Arguments{
        BwFindMap(Run.Map)->DisplayName,
        Run.bEndless ? (bDuel ? LOCTEXT("DuelCodeEndless", "endless") : LOCTEXT("RunCodeEndless", "endless"))
                     : (bDuel ? LOCTEXT("DuelCodeQuick", "quick game") : LOCTEXT("RunCodeQuick", "quick game")),
        FText::FromString(DifficultyName),
        FText::AsNumber(RunSeed, &Plain),
        Note,
    };
    if (bDuel)
    {
        Arguments.push_back(FText::FromString(Ghost.Name.IsEmpty() ? FString("a friend") : Ghost.Name));
        Arguments.push_back(FText::FromString(BwDescribeDuelRun(Ghost.Wave, Ghost.bFell, Ghost.Score)));
    }
    ShowRunCodeMessage(
        FText::Format(bDuel
                          ? LOCTEXT("DuelCodeSet", "Duel code set: race {5}'s ghost ({6}) on {0}, {1}, {2}, seed {3}. "
                                                   "Host a game to play it; the score stays off the online boards.{4}")
                          : LOCTEXT("RunCodeSet", "Run code set: {0}, {1}, {2}, seed {3}. Host a game plays its "
                                                  "waves, and the score stays off the online boards.{4}"),
                      Arguments),
        false);
}

#undef LOCTEXT_NAMESPACE
