#include "Diagnostics/BwLogCounter.h"

#include "Json/JsonObject.h"

FBwLogCounter::~FBwLogCounter() = default;

// Filled by the balance log's counter of warnings and errors.
void FBwLogCounter::Serialize(const char*, ELogVerbosity, const char*) {}

// Filled by the balance log's counter of warnings and errors.
TSharedRef<FJsonObject> FBwLogCounter::Take()
{
    return MakeShared<FJsonObject>();
}
