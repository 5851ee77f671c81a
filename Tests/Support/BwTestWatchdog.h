#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

// Ends the test program with a failure when its scope is still running after the limit, so that a loop that never
// ends fails its test within seconds instead of stalling the run until ctest's timeout.
class FBwTestWatchdog
{
public:
    explicit FBwTestWatchdog(const char* InWhat, const std::chrono::seconds InLimit = std::chrono::seconds(20))
        : What(InWhat), Limit(InLimit), Thread([this] { Watch(); })
    {
    }
    ~FBwTestWatchdog()
    {
        {
            const std::lock_guard<std::mutex> Lock(Mutex);
            bDone = true;
        }
        Woken.notify_one();
        Thread.join();
    }
    FBwTestWatchdog(const FBwTestWatchdog&) = delete;
    FBwTestWatchdog& operator=(const FBwTestWatchdog&) = delete;

private:
    void Watch()
    {
        std::unique_lock<std::mutex> Lock(Mutex);
        if (!Woken.wait_for(Lock, Limit, [this] { return bDone; }))
        {
            std::fprintf(stderr, "%s: still running after %lld s; ending the test program\n", What,
                         static_cast<long long>(Limit.count()));
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        }
    }

    const char* What;
    std::chrono::seconds Limit;
    std::mutex Mutex;
    std::condition_variable Woken;
    bool bDone = false;
    // Last, so that it starts once the rest is made.
    std::thread Thread;
};
