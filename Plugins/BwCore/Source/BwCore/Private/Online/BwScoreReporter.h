#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

struct FBwScoreRecord;

// Sends a finished game's score to an online board. The online services register one; without them the built-in
// one sends nothing.
class IBwScoreReporter
{
public:
    virtual ~IBwScoreReporter() = default;
    virtual void SubmitScore(const FString& BoardName, const FBwScoreRecord& Record) = 0;
};

// The process-wide holder of the online services' score reporter.
class BwSharedOnlineState
{
public:
    // The holder, made on first use.
    static BwSharedOnlineState& Get();
    // Moves a new reporter in (null: back to the built-in one).
    void Set(TSharedPtr<IBwScoreReporter> InReporter);
    IBwScoreReporter* GetReporter() const { return Reporter.get(); }

private:
    TSharedPtr<IBwScoreReporter> Reporter;
};

// The registered reporter, or a built-in one that sends nothing.
IBwScoreReporter& BwGetScoreReporter();
