#pragma once

#include "CoreTypes.h"

#include <atomic>

// How many of the renderer's shader programs are still being compiled. A renderer counts a program in when it
// queues it and out once it is linked (or failed), so waiting on this count is never waiting on a guess. The
// OpenGL renderer compiles and links every program it has when it starts, before the first frame: the count is
// then 0 from the first frame on, and the null renderer never has any.
class FShaderCompilingManager
{
public:
    void AddJobs(int32 Count);
    void FinishJobs(int32 Count);
    // Programs queued and not yet done; never below 0.
    uint32 GetNumRemainingJobs() const;

private:
    std::atomic<int32> Remaining{0};
};

// The process's one manager.
extern FShaderCompilingManager* GShaderCompilingManager;
