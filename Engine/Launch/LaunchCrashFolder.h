#pragma once

class FString;

// The game process's crash reporter: a fatal error leaves a folder in Saved/Crashes ("Crash-<UTC time>-<process
// id>") with "CrashContext.runtime-xml" (its "CrashType" and "ErrorMessage") and the log so far, which the next
// start finds and offers to send.
void BwWriteCrashFolder(const FString& Message);
