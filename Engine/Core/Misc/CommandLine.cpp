/*
 * Keeps one command line for the whole process behind a mutex. The first Get fills it from the
 * process's own arguments unless Set came earlier, and both routes mark it as set, so the
 * arguments are read at most once. BuildFromArgV does the joining and quoting without touching
 * that state.
 */
#include "Misc/CommandLine.h"

#include <fstream>
#include <iterator>
#include <mutex>

namespace BwCommandLinePrivate
{
struct FState
{
    std::mutex Lock;
    // Kept apart from Line so that an empty command line still counts as set.
    bool bSet = false;
    FString Line;
};

FState& GetState()
{
    static FState State;
    return State;
}

bool HasBlank(const FString& Text)
{
    for (int32 I = 0; I < Text.Len(); ++I)
    {
        if (Text[I] == ' ' || Text[I] == '\t' || Text[I] == '\n' || Text[I] == '\r')
        {
            return true;
        }
    }
    return false;
}

FString QuoteArgument(const FString& Argument)
{
    int32 Quote = INDEX_NONE;
    // An argument that already holds a quote is passed on unchanged, so no second pair is wrapped
    // around it.
    if (!HasBlank(Argument) || Argument.FindChar('"', Quote))
    {
        return Argument;
    }
    int32 Equals = INDEX_NONE;
    // Only an "=" with no blank before it marks a switch value: "-Dir=a b" has its value quoted,
    // while "a b=c" is quoted whole.
    const bool bSwitchValue = Argument.FindChar('=', Equals) && !HasBlank(Argument.Left(Equals));
    if (bSwitchValue)
    {
        return Argument.Left(Equals + 1) + "\"" + Argument.Mid(Equals + 1) + "\"";
    }
    return "\"" + Argument + "\"";
}

// The process's own arguments, NUL-separated in /proc/self/cmdline; empty where that can't be read.
FString ReadOwnArguments()
{
    std::ifstream File("/proc/self/cmdline", std::ios::binary);
    const std::string All((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
    TArray<std::string> Arguments;
    size_t Start = 0;
    while (Start < All.size())
    {
        const size_t End = All.find('\0', Start);
        Arguments.push_back(All.substr(Start, End == std::string::npos ? std::string::npos : End - Start));
        Start = End == std::string::npos ? All.size() : End + 1;
    }
    TArray<const char*> Pointers;
    // Pointers are taken only once Arguments is complete, because growing it could move the
    // strings they point into.
    for (const std::string& Argument : Arguments)
    {
        Pointers.push_back(Argument.c_str());
    }
    return FCommandLine::BuildFromArgV(static_cast<int32>(Pointers.size()), Pointers.data());
}
} // namespace BwCommandLinePrivate

FString FCommandLine::Get()
{
    BwCommandLinePrivate::FState& State = BwCommandLinePrivate::GetState();
    std::lock_guard<std::mutex> Guard(State.Lock);
    if (!State.bSet)
    {
        // Runs with the lock held, so nothing it calls may use Get or Set: the mutex is not
        // recursive.
        State.Line = BwCommandLinePrivate::ReadOwnArguments();
        State.bSet = true;
    }
    return State.Line;
}

void FCommandLine::Set(const FString& NewCommandLine)
{
    BwCommandLinePrivate::FState& State = BwCommandLinePrivate::GetState();
    std::lock_guard<std::mutex> Guard(State.Lock);
    State.Line = NewCommandLine;
    State.bSet = true;
}

FString FCommandLine::BuildFromArgV(int32 ArgC, const char* const* ArgV)
{
    FString Line;
    for (int32 I = 1; I < ArgC && ArgV; ++I)
    {
        // Null and empty arguments are skipped, so they leave no doubled blank.
        if (!ArgV[I] || !*ArgV[I])
        {
            continue;
        }
        if (!Line.IsEmpty())
        {
            Line += ' ';
        }
        Line += BwCommandLinePrivate::QuoteArgument(FString(ArgV[I]));
    }
    return Line;
}
