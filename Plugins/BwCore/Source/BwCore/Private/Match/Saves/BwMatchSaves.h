#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

class ABwGameMode;
class FArchive;
class UBwMatchSave;

// What a running match writes of itself, on the host, and how a match takes it up again. Two forms:
//
//   - The match save (UBwMatchSave, the slot "BwMatchSave"): written at the start of every wave, so that the host
//     can Continue the match later from the start of that wave. The towers, purses, keys and figures are kept;
//     the simulation is not: a continued match builds its towers afresh (an unmerged one from the current rules'
//     kind, so a changed kind applies on continue) and plays the saved wave again from its start.
//   - A resume point (-BwResumeSave=, -BwResumeFrom=): the whole state of a match between waves, written just
//     before a wave starts and read into a freshly started match of the same game, which then plays on exactly as
//     the unbroken one (every tower as it stood, its simulation record included).
//
// Both describe a match the same way: a tower by one record (FBwSavedTower, Match/BwSavedTower.h), which Continue
// builds again from its kind's current spec and a resume point from the spec it saved, and the match's options by
// one reflected struct (FBwMatchOptions, Match/BwMatchOptions.h), which the match save holds field for field and a
// resume point's fingerprint names.
//
//   BwMatchSaving.cpp  the match save written at each wave's start, and a saved match continued
//   BwResumePoints.cpp when a resume point may be taken, taking it, and resuming from one
//   BwResumeState.cpp  a resume point's payload: its numbered sections, each a Save and Load pair
class FBwMatchSaves
{
public:
    explicit FBwMatchSaves(ABwGameMode& InGameMode);

    // ---- The match save
    // Writes the match save of the running match (at the start of each wave).
    void SaveMatch();
    // The match ended or was restarted: its save is no longer offered to continue.
    void FinishMatchSave();
    // Rebuilds the match from the save at the start of play.
    void ContinueSavedMatch(const UBwMatchSave& Save);

    // ---- Resume points (BwResumePoints.cpp)
    void ReadResumeSwitches();
    // At the start of each fixed step: takes a resume point just before a wave starts; true holds the match.
    bool CheckResumePoint(float StepSeconds);
    // Resumes from -BwResumeFrom= at the end of the start of play; true when there was nothing to do or it did.
    bool ResumeFromFile();
    // Why no resume point may be taken now; empty when one may.
    FString WhyNoResumePoint() const;
    // The level, seed, modes, difficulty, AI, mutators, rules patch and game switches, as one line: a point is
    // taken up only by the game that wrote it.
    FString GetResumeFingerprint() const;
    // The wave the match was resumed at; 0 before any resume.
    int32 GetResumedWave() const { return ResumedWave; }
    // A resume stop or a failed resume happened: the match never steps again.
    bool IsResumeStopped() const { return bResumeStopped; }

    // ---- A resume point's payload (BwResumeState.cpp)
    // Writes or reads the whole match state of a resume point.
    void SerializeResumeState(FArchive& Ar);

private:
    ABwGameMode& GameMode;
    FString ResumeSavePath;
    FString ResumeFromPath;
    // Stop after the point for this wave or a later one; 0: only the ".stop" marker stops.
    int32 ResumeStopAt = 0;
    int32 ResumedWave = 0;
    // The last wave a point was considered for.
    int32 ResumeWaveConsidered = 0;
    bool bResumeStopped = false;
};
