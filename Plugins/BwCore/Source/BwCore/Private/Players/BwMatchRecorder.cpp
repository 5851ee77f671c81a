/*
 * Keeps one recorder for the whole process and calls its functions, answering with an empty result
 * while a function is unset.
 */
#include "Players/BwMatchRecorder.h"

FBwMatchRecorder& BwMatchRecorder()
{
    // Built on the first call, so it exists however early an installer asks for it.
    static FBwMatchRecorder Recorder;
    return Recorder;
}

FBwMatchRecordResult BwRecordMatchNow(const ABwGameState& GameState, const bool bLeft)
{
    const FBwMatchRecorder& Recorder = BwMatchRecorder();
    return Recorder.RecordMatch ? Recorder.RecordMatch(GameState, bLeft) : FBwMatchRecordResult();
}

FString BwDescribeMatchNow(const ABwGameState& GameState)
{
    const FBwMatchRecorder& Recorder = BwMatchRecorder();
    return Recorder.DescribeMatch ? Recorder.DescribeMatch(GameState) : FString();
}
