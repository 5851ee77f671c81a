#pragma once

// A step of a check that takes more than one frame (waiting for a match, a file, a time). Once enqueued the
// framework owns it and asks it to update once a frame, oldest first, until it says it is done.
class IAutomationLatentCommand
{
public:
    virtual ~IAutomationLatentCommand() = default;

    // True when the command is done; false to be asked again on the next frame.
    virtual bool Update() = 0;

    // What the framework calls: stamps the start time at the first update, then updates.
    bool InternalUpdate();

protected:
    // FPlatformTime::Seconds() at the command's first update; 0 before it.
    double StartTime = 0.0;
};
