#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

class FJsonObject;
class FJsonValue;
struct FDateTime;

// One line of the online log "online.jsonl": a condensed JSON object with "t" (the UTC time with milliseconds),
// "build", "step" and "outcome", then the details' fields in their order (a detail named like one of the four
// replaces it in its place). No line feed.
FString BwMakeOnlineLogRecord(const FString& Step, const FString& Outcome, const TSharedPtr<FJsonObject>& Details,
                              const FDateTime& Time);

// A new JSON object holding the one field.
TSharedRef<FJsonObject> BwMakeJsonWithField(const FString& Key, const TSharedPtr<FJsonValue>& Value);
