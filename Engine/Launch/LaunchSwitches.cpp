/*
 * Turns the command line into an FLaunchSwitches, or into a message saying what was wrong with it.
 * The readers run in a fixed order and the first one to return false ends the parse: checks, run
 * modes, commandlet, then start address. The later ones depend on what the earlier ones stored, as
 * a commandlet can't be combined with checks and leaves no start address to read. Switches are
 * looked up in the whole text, while the address and the commandlet's parameters come from its
 * split words.
 */
#include "LaunchSwitches.h"

#include "Containers/Containers.h"
#include "Engine/URL.h"
#include "Misc/Parse.h"

#include <algorithm>
#include <cctype>

namespace BwLaunchSwitchesPrivate
{
// A switch that takes no value: "-Name" sets it, "-Name=..." is refused.
bool ReadFlag(const FString& CommandLine, const char* Name, bool& OutFlag, FString& OutError)
{
    FString Value;
    // The form with a value is looked for first, so "-nullrhi=0" is refused with its value quoted
    // back instead of being taken as on or off.
    if (FParse::Value(*CommandLine, FString::Printf("%s=", Name).ToStdString(), Value, false))
    {
        OutError = FString::Printf("-%s takes no value (it was given \"%s\").", Name, *Value);
        return false;
    }
    OutFlag = FParse::Param(*CommandLine, Name);
    return true;
}

// "-Name=<N>" with N a whole number from 1 to Max. Untouched when the switch isn't there; "-Name" alone, or a
// value that isn't such a number, is refused with what it needs and an example.
struct FCountSwitch
{
    const char* Name;
    int32 Max;
    // Needs and Example are pieces of the refusal: "-fps needs a whole number of frames a second
    // from 1 to Max, as in -fps=60".
    const char* Needs;
    const char* Example;
};

bool ReadCount(const FString& CommandLine, const FCountSwitch& Switch, int32& OutCount, FString& OutError)
{
    FString Value;
    const bool bHasValue = FParse::Value(*CommandLine, FString::Printf("%s=", Switch.Name).ToStdString(), Value, false);
    // A bare "-fps" gets past this test with Value empty, and the range check below then refuses
    // it.
    if (!bHasValue && !FParse::Param(*CommandLine, Switch.Name))
    {
        return true;
    }
    const std::string& Digits = Value.ToStdString();
    // At most ten digits, so the largest value, 9999999999, fits an int64 and stoll can't throw.
    // Signs, points and blanks fail the digit test: "+60" and "60.5" are refused, while "0060"
    // reads as 60.
    const bool bIsNumber =
        !Digits.empty() && Digits.size() <= 10 &&
        std::all_of(Digits.begin(), Digits.end(),
                    [](const char Character) { return std::isdigit(static_cast<unsigned char>(Character)); });
    // Zero stands for text that isn't a number, so one range check refuses both bad text and
    // numbers out of range. Comparing as int64 before the cast keeps a big number from wrapping
    // into the range.
    const int64 Count = bIsNumber ? std::stoll(Digits) : 0;
    if (Count < 1 || Count > Switch.Max)
    {
        OutError = FString::Printf("-%s needs %s from 1 to %d, as in %s (it was given \"%s\").", Switch.Name,
                                   Switch.Needs, Switch.Max, Switch.Example, *Value);
        return false;
    }
    OutCount = static_cast<int32>(Count);
    return true;
}

// The words of the command line: runs of text between blanks, a quoted part kept whole.
TArray<FString> SplitWords(const FString& CommandLine)
{
    TArray<FString> Words;
    FString Word;
    bool bQuoted = false;
    for (const char Character : CommandLine.ToStdString())
    {
        // The quote only flips the state and still goes into the word, so "My Map" in quotes stays
        // one word with its quotes on. A quote that is never closed carries the word on to the end
        // of the line.
        if (Character == '"')
        {
            bQuoted = !bQuoted;
        }
        if (!bQuoted && std::isspace(static_cast<unsigned char>(Character)))
        {
            // Several blanks in a row add no empty words.
            if (!Word.IsEmpty())
            {
                Words.push_back(Word);
                Word.Empty();
            }
            continue;
        }
        Word.AppendChar(Character);
    }
    if (!Word.IsEmpty())
    {
        Words.push_back(Word);
    }
    return Words;
}

bool ReadChecks(const FString& CommandLine, FLaunchSwitches& OutSwitches, FString& OutError)
{
    // The whole value up to the next blank: a prefix with a comma in it then matches nothing, and says so.
    FString Prefix;
    const bool bHasPrefix = FParse::Value(*CommandLine, "RunChecks=", Prefix, false);
    // Refuses the bare switch as well as a value that is empty or only blanks, so RunChecksPrefix
    // is never empty when bRunChecks is set.
    if (FParse::Param(*CommandLine, "RunChecks") || (bHasPrefix && Prefix.TrimStartAndEnd().IsEmpty()))
    {
        OutError = "-RunChecks needs the name or prefix of the checks to run, as in -RunChecks=Brambleward.";
        return false;
    }
    OutSwitches.bRunChecks = bHasPrefix;
    OutSwitches.RunChecksPrefix = Prefix.TrimStartAndEnd();
    return ReadFlag(CommandLine, "ListChecks", OutSwitches.bListChecks, OutError);
}

bool ReadRunModes(const FString& CommandLine, FLaunchSwitches& OutSwitches, FString& OutError)
{
    // The chain stops at the first refusal, so OutError speaks of that switch and the ones after
    // it stay unread. A frame rate given here is at least 1, which matters because ApplyRunModes
    // divides by it.
    return ReadFlag(CommandLine, "nullrhi", OutSwitches.bNullRHI, OutError) &&
           ReadFlag(CommandLine, "unattended", OutSwitches.bUnattended, OutError) &&
           ReadFlag(CommandLine, "benchmark", OutSwitches.bBenchmark, OutError) &&
           ReadFlag(CommandLine, "UseFixedTimeStep", OutSwitches.bUseFixedTimeStep, OutError) &&
           ReadCount(CommandLine,
                     {"fps", FLaunchSwitches::MaxFixedFrameRate, "a whole number of frames a second", "-fps=60"},
                     OutSwitches.FixedFrameRate, OutError) &&
           ReadCount(CommandLine,
                     {"ExitAfterFrames", FLaunchSwitches::MaxExitAfterFrames, "a whole number of frames",
                      "-ExitAfterFrames=100"},
                     OutSwitches.ExitAfterFrames, OutError);
}

bool ReadCommandlet(const FString& CommandLine, const TArray<FString>& Words, FLaunchSwitches& OutSwitches,
                    FString& OutError)
{
    FString Name;
    const bool bHasName = FParse::Value(*CommandLine, "run=", Name, false);
    if (FParse::Param(*CommandLine, "run") || (bHasName && Name.IsEmpty()))
    {
        OutError = "-run needs the name of a commandlet, as in -run=BwExportThemeSlots.";
        return false;
    }
    if (!ReadFlag(CommandLine, "AllowCommandletRendering", OutSwitches.bAllowCommandletRendering, OutError) ||
        !bHasName)
    {
        return true;
    }
    // Reads what ReadChecks stored, so that has to run before this.
    if (OutSwitches.bRunChecks || OutSwitches.bListChecks)
    {
        OutError = "-run runs a commandlet instead of the game, so it can't be given with -RunChecks or -ListChecks.";
        return false;
    }
    OutSwitches.CommandletName = Name;
    // The commandlet gets every word but its own switch.
    TArray<FString> Rest;
    // Only the first "-run=" word is dropped; a later one is passed on. "-run=BwExportThemeSlots
    // -unattended" leaves "-unattended". Quoted words kept their quotes in SplitWords, so joining
    // them with blanks doesn't break them apart.
    bool bSkippedRun = false;
    for (const FString& Word : Words)
    {
        if (!bSkippedRun && Word.StartsWith("-run="))
        {
            bSkippedRun = true;
            continue;
        }
        Rest.push_back(Word);
    }
    OutSwitches.CommandletParams = FString::Join(Rest, " ");
    return true;
}

bool ReadStartURL(const TArray<FString>& Words, FLaunchSwitches& OutSwitches, FString& OutError)
{
    // Only the very first word can be the address; one placed after a switch isn't looked at. With
    // a commandlet, the first word is among its parameters instead.
    if (!OutSwitches.CommandletName.IsEmpty() || Words.empty() || Words.front().StartsWith("-"))
    {
        return true;
    }
    FString Address = Words.front();
    Address.ReplaceInline("\"", "");
    FURL URL;
    FString URLError;
    // The parsed URL is dropped, as FEngineLoop::OpenStartMap parses the text again. Parsing here
    // as well refuses a bad address before the modules and the engine start.
    if (!FURL::Parse(Address, URL, URLError))
    {
        OutError = FString::Printf("\"%s\" is no address to open: %s", *Address, *URLError);
        return false;
    }
    OutSwitches.StartURL = Address;
    return true;
}
} // namespace BwLaunchSwitchesPrivate

bool ParseLaunchSwitches(const FString& CommandLine, FLaunchSwitches& OutSwitches, FString& OutError)
{
    using namespace BwLaunchSwitchesPrivate;
    // Starts from the defaults, so nothing from an earlier parse remains and switches that aren't
    // given keep their default values. After a refusal the result may be half filled.
    OutSwitches = FLaunchSwitches();
    const TArray<FString> Words = SplitWords(CommandLine);
    return ReadChecks(CommandLine, OutSwitches, OutError) && ReadRunModes(CommandLine, OutSwitches, OutError) &&
           ReadCommandlet(CommandLine, Words, OutSwitches, OutError) && ReadStartURL(Words, OutSwitches, OutError);
}
