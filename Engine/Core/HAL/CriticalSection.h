#pragma once

#include <mutex>

// A lock that the thread holding it may take again, as the engine's critical section allows. (The engine's spin
// count is a Windows tuning knob; the standard mutex needs none.)
class FCriticalSection
{
public:
    FCriticalSection() = default;
    FCriticalSection(const FCriticalSection&) = delete;
    FCriticalSection& operator=(const FCriticalSection&) = delete;

    void Lock() { Mutex.lock(); }
    bool TryLock() { return Mutex.try_lock(); }
    void Unlock() { Mutex.unlock(); }

private:
    std::recursive_mutex Mutex;
};

// Holds a critical section for the rest of the scope.
class FScopeLock
{
public:
    explicit FScopeLock(FCriticalSection* InSynchObject) : SynchObject(InSynchObject) { SynchObject->Lock(); }
    ~FScopeLock() { SynchObject->Unlock(); }
    FScopeLock(const FScopeLock&) = delete;
    FScopeLock& operator=(const FScopeLock&) = delete;

private:
    FCriticalSection* SynchObject;
};
