#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

// The game thread and the tasks queued for it. Other threads hand results back by queueing a task; the main
// loop runs the queue once a frame. The game thread is the thread that loaded the engine (the process's main
// thread) unless start-up names another.
class FTaskGraph
{
public:
    // Makes the calling thread the game thread.
    static void SetGameThread();
    static bool IsGameThread();

    // Any thread may queue; the task runs on the game thread at its next ProcessGameThreadTasks.
    static void QueueGameThreadTask(TFunction<void()> Task);
    // Game thread only: runs, in order, the tasks queued before the call (tasks they queue wait for the next
    // call, so a task that queues itself can't stall the frame). Returns how many ran.
    static int32 ProcessGameThreadTasks();
};

bool IsInGameThread();
