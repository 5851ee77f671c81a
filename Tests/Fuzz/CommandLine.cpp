// The command line: the input is the arguments, split at zero bytes. The launcher's switches are read from the
// line the arguments make, and a switch's value given as the first argument reads back as it was given.
#include "Misc/CommandLine.h"
#include "BwFuzz.h"
#include "LaunchSwitches.h"
#include "Misc/Parse.h"

#include <algorithm>
#include <string>
#include <vector>

namespace BwFuzzCommandLinePrivate
{
constexpr size_t MaxArguments = 64;

std::vector<std::string> SplitArguments(const uint8_t* Data, size_t Size)
{
    std::vector<std::string> Arguments{"Brambleward"};
    std::string Current;
    for (size_t Index = 0; Index < Size && Arguments.size() < MaxArguments; ++Index)
    {
        if (Data[Index] == 0)
        {
            Arguments.push_back(std::move(Current));
            Current.clear();
            continue;
        }
        Current += static_cast<char>(Data[Index]);
    }
    Arguments.push_back(std::move(Current));
    return Arguments;
}

bool IsWord(const std::string& Text)
{
    return !Text.empty() &&
           std::all_of(Text.begin(), Text.end(),
                       [](const char Character)
                       { return (Character >= 'a' && Character <= 'z') || (Character >= 'A' && Character <= 'Z'); });
}

// "-Name=Value" or "-Name" as the first argument: found again in the line, with its value, unless the value
// holds a quote (which the line has no way to carry with a blank).
void CheckFirstSwitch(const std::string& Argument, const FString& Line)
{
    if (Argument.size() < 2 || Argument[0] != '-')
    {
        return;
    }
    const size_t Equals = Argument.find('=');
    const std::string Name = Argument.substr(1, Equals == std::string::npos ? std::string::npos : Equals - 1);
    if (!IsWord(Name))
    {
        return;
    }
    if (Equals == std::string::npos)
    {
        BW_FUZZ_CHECK(FParse::Param(*Line, Name), "-%s is not found in the line %s", Name.c_str(), *Line);
        return;
    }
    const std::string Value = Argument.substr(Equals + 1);
    if (Value.find('"') != std::string::npos)
    {
        return;
    }
    FString Read;
    BW_FUZZ_CHECK(FParse::Value(*Line, "-" + Name + "=", Read, false) &&
                      Read.Equals(FString(Value), ESearchCase::CaseSensitive),
                  "-%s= reads back as \"%s\" from the line %s", Name.c_str(), *Read, *Line);
}
} // namespace BwFuzzCommandLinePrivate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace BwFuzzCommandLinePrivate;
    const std::vector<std::string> Arguments = SplitArguments(Data, Size);
    std::vector<const char*> ArgV;
    for (const std::string& Argument : Arguments)
    {
        ArgV.push_back(Argument.c_str());
    }
    const FString Line = FCommandLine::BuildFromArgV(static_cast<int32>(ArgV.size()), ArgV.data());
    FLaunchSwitches Switches;
    FString Error;
    if (!ParseLaunchSwitches(Line, Switches, Error))
    {
        BW_FUZZ_CHECK(Error.EndsWith("."), "the line %s was refused without a sentence: \"%s\"", *Line, *Error);
    }
    if (Arguments.size() > 1)
    {
        CheckFirstSwitch(Arguments[1], Line);
    }
    return 0;
}
