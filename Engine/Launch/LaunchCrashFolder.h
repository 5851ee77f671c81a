#pragma once

class FString;

// The game process's crash reporter: a fatal error leaves a folder in Saved/Crashes ("BwCrash-<UTC time>-<process
// id>") with "CrashContext.runtime-xml" (its "CrashType", "Assert" for a failed check and "Crash" otherwise, and
// its "ErrorMessage"), a backtrace and the log's last megabyte, which the next start finds and offers to send.
void BwWriteCrashFolder(const FString& Message);
// Catches the crashing signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) on a stack of their own: the first one
// leaves such a folder too ("Caught signal 11 (SIGSEGV)", a backtrace, the log's last megabyte), written with
// only what is safe inside a signal handler on buffers made here, and then the signal ends the process as it
// would have (no core file). Call once the saved folder is known. Under the sanitizers, which keep these signals
// for their own reports, it does nothing.
void BwInstallCrashSignalHandlers();
