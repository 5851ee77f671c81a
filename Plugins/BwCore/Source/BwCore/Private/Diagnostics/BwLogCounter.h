#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Log/Log.h"
#include "Text/Name.h"
#include "Text/String.h"

#include <mutex>

class FJsonObject;

// Per log category: what it logged since the last take.
struct FBwLogCategoryCount
{
    int32 Warnings = 0;
    int32 Errors = 0;
    // The first warning or error since the last take, cut to 200 characters.
    FString First;
};

// Counts the warnings and errors that anything logs while a balance log is open, in total and per category.
class FBwLogCounter : public FOutputDevice
{
public:
    ~FBwLogCounter() override;
    void Serialize(const char* Message, ELogVerbosity Verbosity, const char* Category) override;
    bool CanBeUsedOnAnyThread() const override { return true; }
    bool CanBeUsedOnMultipleThreads() const override { return true; }

    // The counts since the last take; counting starts again from zero.
    TSharedRef<FJsonObject> Take();

private:
    std::mutex Lock;
    int32 Warnings = 0;
    int32 Errors = 0;
    // In the order the categories first appeared; at most 20.
    TArray<std::pair<FName, FBwLogCategoryCount>> Categories;
};
