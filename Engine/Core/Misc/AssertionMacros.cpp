/*
 * Does the reporting behind the assertion macros. Each entry point turns its arguments into one
 * message, which Describe joins to the expression and its place; a failed check then goes through
 * Stop and ends the process, while a failed ensure is logged as an Error and returns to the
 * caller.
 */
#include "Misc/AssertionMacros.h"
#include "Misc/AssertionState.h"

#include "Log/Log.h"
#include "Text/String.h"

#include <cstdarg>
#include <cstdlib>

namespace BwAssertPrivate
{
FString Describe(const char* Kind, const char* Expression, const char* File, int Line, const FString& Message)
{
    FString Text = FString::Printf("%s: %s [File:%s] [Line: %d]", Kind, Expression, File, Line);
    if (!Message.IsEmpty())
    {
        Text += " ";
        Text += Message;
    }
    return Text;
}

void LogEnsure(const char* Expression, const char* File, int Line, const FString& Message)
{
    const FString Text = Describe("Ensure condition failed", Expression, File, Line, Message);
    UE_LOG(LogCore, Error, "%s", *Text);
}

std::atomic<bool> GIsFailing{false};

[[noreturn]] void Stop(const char* Expression, const char* File, int Line, const FString& Message)
{
    // Set before logging, because the Fatal line ends the process and nothing after it would run.
    // Whatever runs during the shutdown can then see it through IsFailing.
    GIsFailing.store(true);
    const FString Text = Describe("Assertion failed", Expression, File, Line, Message);
    BwLog::Logf(LogCore, ELogVerbosity::Fatal, "%s", *Text);
    // Not reached: a Fatal line stops the process.
    std::abort();
}
} // namespace BwAssertPrivate

namespace BwAssert
{
bool IsFailing()
{
    return BwAssertPrivate::GIsFailing.load();
}

void CheckFailed(const char* Expression, const char* File, int Line)
{
    BwAssertPrivate::Stop(Expression, File, Line, FString());
}

void CheckFailedf(const char* Expression, const char* File, int Line, const char* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    const FString Message = FString::VPrintf(Format, Args);
    // The list is closed before Stop is called, since Stop never returns.
    va_end(Args);
    BwAssertPrivate::Stop(Expression, File, Line, Message);
}

void EnsureFailed(const char* Expression, const char* File, int Line)
{
    BwAssertPrivate::LogEnsure(Expression, File, Line, FString());
}

void EnsureFailedf(const char* Expression, const char* File, int Line, const char* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    const FString Message = FString::VPrintf(Format, Args);
    va_end(Args);
    BwAssertPrivate::LogEnsure(Expression, File, Line, Message);
}
} // namespace BwAssert
