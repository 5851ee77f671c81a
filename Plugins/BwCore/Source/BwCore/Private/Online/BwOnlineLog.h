#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

class FJsonObject;

// The online log: one JSON line per step of the game's online life, kept across runs in the saved folder's
// "Diagnostics/online.jsonl" (moved to "online.old.jsonl" once it passes 512 KiB). Game thread only.

// Appends the step's line (Details may be null). A failed append is reported once per run, then is silent.
void BwAppendOnlineLog(const FString& Step, const FString& Outcome, const TSharedPtr<FJsonObject>& Details);

// The full path of "online.jsonl".
FString BwOnlineLogPath();

// The log is moved aside when it holds more than this many bytes.
inline constexpr int64 BwOnlineLogMaxBytes = 524288;
