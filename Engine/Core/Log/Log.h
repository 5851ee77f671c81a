#pragma once

#include "CoreTypes.h"

// Log verbosities, most severe first. A category logs a line when the line's verbosity is at or above
// (numerically at or below) the category's current verbosity.
enum class ELogVerbosity : uint8
{
    NoLogging = 0,
    Fatal,
    Error,
    Warning,
    Display,
    Log,
    Verbose,
    VeryVerbose,
};

const char* ToString(ELogVerbosity Verbosity);

class FLogCategory
{
public:
    FLogCategory(const char* InName, ELogVerbosity InDefault);

    const char* GetName() const { return Name; }
    ELogVerbosity GetVerbosity() const { return Verbosity; }
    void SetVerbosity(ELogVerbosity InVerbosity) { Verbosity = InVerbosity; }
    // Would a line of this verbosity be written?
    bool IsSuppressed(ELogVerbosity LineVerbosity) const
    {
        return LineVerbosity == ELogVerbosity::NoLogging || static_cast<uint8>(LineVerbosity) > static_cast<uint8>(Verbosity);
    }

private:
    const char* Name;
    ELogVerbosity Verbosity;
};

namespace BwLog
{
void Logf(const FLogCategory& Category, ELogVerbosity Verbosity, const char* Format, ...) BW_PRINTF_FORMAT(3, 4);
[[noreturn]] void FatalError(const char* File, int Line, const char* Message);
} // namespace BwLog

#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                         \
    struct FLogCategory##CategoryName : public FLogCategory                                                        \
    {                                                                                                              \
        FLogCategory##CategoryName() : FLogCategory(#CategoryName, ELogVerbosity::DefaultVerbosity) {}            \
    };                                                                                                             \
    extern FLogCategory##CategoryName CategoryName;

#define DEFINE_LOG_CATEGORY(CategoryName) FLogCategory##CategoryName CategoryName;

#define UE_LOG(Category, Verbosity, Format, ...)                                                                   \
    do                                                                                                             \
    {                                                                                                              \
        if (!(Category).IsSuppressed(ELogVerbosity::Verbosity))                                                    \
        {                                                                                                          \
            ::BwLog::Logf((Category), ELogVerbosity::Verbosity, Format, ##__VA_ARGS__);                           \
        }                                                                                                          \
    } while (0)

#define UE_LOG_ACTIVE(Category, Verbosity) (!(Category).IsSuppressed(ELogVerbosity::Verbosity))

DECLARE_LOG_CATEGORY_EXTERN(LogCore, Log, All)
