/*
 * Counts warnings and errors as they are logged and hands the counts over as one JSON object.
 * Messages can arrive on several threads, so Serialize and Take guard the totals and the category
 * list with the same mutex. Take reads and clears under one lock, so a message belongs to exactly
 * one take.
 */
#include "Diagnostics/BwLogCounter.h"

#include "Json/JsonObject.h"

#include <algorithm>

namespace BwLogCounterPrivate
{
constexpr size_t MaxCategories = 20;
constexpr int32 MaxFirstCharacters = 200;

// The message's first characters, never cut inside a UTF-8 character.
FString FirstCharacters(const char* Message, const int32 MaxCharacters)
{
    int32 Characters = 0;
    int32 Length = 0;
    for (; Message[Length] != '\0'; ++Length)
    {
        // UTF-8 continuation bytes have the form 10xxxxxx, so only the other bytes start a
        // character. The two bytes C3 A9 therefore count as one, and the cut falls before a start
        // byte.
        const bool bStartsCharacter = (static_cast<unsigned char>(Message[Length]) & 0xC0u) != 0x80u;
        if (bStartsCharacter && ++Characters > MaxCharacters)
        {
            break;
        }
    }
    return FString(Message, Length);
}
} // namespace BwLogCounterPrivate

FBwLogCounter::~FBwLogCounter() = default;

void FBwLogCounter::Serialize(const char* Message, const ELogVerbosity Verbosity, const char* Category)
{
    // Fatal messages count as errors; anything milder than a warning is ignored before the lock is
    // taken.
    const bool bError = Verbosity == ELogVerbosity::Fatal || Verbosity == ELogVerbosity::Error;
    if (!bError && Verbosity != ELogVerbosity::Warning)
    {
        return;
    }
    const FName CategoryName(Category ? Category : "");
    std::lock_guard<std::mutex> Guard(Lock);
    ++(bError ? Errors : Warnings);
    const auto Found = std::find_if(Categories.begin(), Categories.end(),
                                    [&CategoryName](const auto& Entry) { return Entry.first == CategoryName; });
    if (Found != Categories.end())
    {
        ++(bError ? Found->second.Errors : Found->second.Warnings);
        return;
    }
    // The totals already include this message, so with more than 20 categories they can exceed the
    // sum of the listed ones.
    if (Categories.size() >= BwLogCounterPrivate::MaxCategories)
    {
        return;
    }
    FBwLogCategoryCount Count;
    Count.First = BwLogCounterPrivate::FirstCharacters(Message ? Message : "", BwLogCounterPrivate::MaxFirstCharacters);
    ++(bError ? Count.Errors : Count.Warnings);
    Categories.emplace_back(CategoryName, std::move(Count));
}

TSharedRef<FJsonObject> FBwLogCounter::Take()
{
    const TSharedRef<FJsonObject> Counts = MakeShared<FJsonObject>();
    const TSharedRef<FJsonObject> ByCategory = MakeShared<FJsonObject>();
    std::lock_guard<std::mutex> Guard(Lock);
    Counts->SetNumberField("warnings", Warnings);
    Counts->SetNumberField("errors", Errors);
    for (const auto& [Category, Count] : Categories)
    {
        const TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
        Entry->SetNumberField("warnings", Count.Warnings);
        Entry->SetNumberField("errors", Count.Errors);
        Entry->SetStringField("first", Count.First);
        ByCategory->SetObjectField(Category.ToString(), Entry);
    }
    Counts->SetObjectField("categories", ByCategory);
    Warnings = 0;
    Errors = 0;
    Categories.clear();
    return Counts;
}
