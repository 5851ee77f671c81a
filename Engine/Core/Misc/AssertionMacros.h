/*
 * Defines the assertion macros, which test the expression in place and call into BwAssert only on
 * failure, passing the expression's source text, file and line. The check family expands to a
 * statement whose failure path does not return. The ensure family expands to a bool expression,
 * with one flag per place to hold back repeated reports.
 */
#pragma once

#include "CoreTypes.h"

#include <atomic>

// The engine's assertions. check, checkf, verify and checkNoEntry log a Fatal line with the expression, file
// and line, then stop the process; verify evaluates its expression in every build, as the others also do
// here. ensure and ensureMsgf log an Error once per place in the code (ensureAlways every time), never stop,
// and give the expression's value, so they sit inside conditions: if (!ensure(Ptr)) { return; }
namespace BwAssert
{
// Because this is declared noreturn, the compiler may treat the condition as true in the code that
// follows a check.
[[noreturn]] void CheckFailed(const char* Expression, const char* File, int Line);
// The numbers count parameters from one: the format string is the fourth, and its arguments start
// at the fifth.
[[noreturn]] void CheckFailedf(const char* Expression, const char* File, int Line, const char* Format, ...)
    BW_PRINTF_FORMAT(4, 5);
void EnsureFailed(const char* Expression, const char* File, int Line);
void EnsureFailedf(const char* Expression, const char* File, int Line, const char* Format, ...) BW_PRINTF_FORMAT(4, 5);
} // namespace BwAssert

// The do/while (0) makes the expansion a single statement that takes a semicolon, so it can stand
// unbraced between if and else. The expression is evaluated exactly once. A comma outside
// parentheses, as in a template argument list, would split it into two macro arguments, so such an
// expression needs its own parentheses.
#define check(Expression)                                                                                              \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(Expression)) [[unlikely]]                                                                                \
        {                                                                                                              \
            ::BwAssert::CheckFailed(#Expression, __FILE__, __LINE__);                                                  \
        }                                                                                                              \
    } while (0)

// The message arguments are evaluated only when the check fails, so they must not carry side
// effects the program relies on. The ## drops the comma before an empty argument list, which lets
// a plain message stand alone.
#define checkf(Expression, Format, ...)                                                                                \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(Expression)) [[unlikely]]                                                                                \
        {                                                                                                              \
            ::BwAssert::CheckFailedf(#Expression, __FILE__, __LINE__, Format, ##__VA_ARGS__);                          \
        }                                                                                                              \
    } while (0)

// Passing through a second macro expands any macros in the expression before check turns it into
// text, so the log shows their expansion rather than their names.
#define verify(Expression) check(Expression)
#define verifyf(Expression, Format, ...) checkf(Expression, Format, ##__VA_ARGS__)

// Has no condition: reaching it is the failure. The sentence takes the place of the expression in
// the log.
#define checkNoEntry() ::BwAssert::CheckFailed("Enclosing block should never be called", __FILE__, __LINE__)

// Each place reports once: the flag is a static of the lambda written at that place.
#define BW_ENSURE_IMPL(bAlways, Expression, Report)                                                                    \
    (static_cast<bool>(Expression) || [&]() -> bool                                                                    \
     {                                                                                                                 \
         static std::atomic<bool> bReportedHere{false};                                                                \
         if ((bAlways) || !bReportedHere.exchange(true))                                                               \
         {                                                                                                             \
             Report;                                                                                                   \
         }                                                                                                             \
         return false;                                                                                                 \
     }())

// The flag is exchanged atomically, so when several threads fail at one place together, only the
// one that gets the old false reports. Later failures there log nothing but still yield false, so
// the caller's error path runs each time.
#define ensure(Expression) BW_ENSURE_IMPL(false, Expression, ::BwAssert::EnsureFailed(#Expression, __FILE__, __LINE__))
#define ensureMsgf(Expression, Format, ...)                                                                            \
    BW_ENSURE_IMPL(false, Expression, ::BwAssert::EnsureFailedf(#Expression, __FILE__, __LINE__, Format, ##__VA_ARGS__))
// With bAlways true the || stops before the exchange, so the flag is neither read nor set.
#define ensureAlways(Expression)                                                                                       \
    BW_ENSURE_IMPL(true, Expression, ::BwAssert::EnsureFailed(#Expression, __FILE__, __LINE__))
#define ensureAlwaysMsgf(Expression, Format, ...)                                                                      \
    BW_ENSURE_IMPL(true, Expression, ::BwAssert::EnsureFailedf(#Expression, __FILE__, __LINE__, Format, ##__VA_ARGS__))
