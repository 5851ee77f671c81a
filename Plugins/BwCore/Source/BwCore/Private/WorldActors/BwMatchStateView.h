#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

class UBwGameRules;
class UObject;
struct FBwDamageNumber;

// What the world's actors read of the match's game state, and the two things they hand it. The game state stands
// above the actors (it lives with the players): it implements this, and an actor finds it through
// BwFindMatchState.
class IBwMatchStateView
{
public:
    virtual ~IBwMatchStateView() = default;

    // The match's rules as every machine has them; null before the match sets them.
    virtual const UBwGameRules* GetMatchRules() const = 0;
    // The game is paused, or a prompt holds the match: joiners' enemies stand still.
    virtual bool IsMatchHeld() const = 0;
    virtual int32 GetMatchWaveNumber() const = 0;
    // Above 0 while a surge runs.
    virtual float GetSurgeSecondsLeft() const = 0;
    // The Confetti mutator is on.
    virtual bool HasConfettiMutator() const = 0;

    // The host's figures of the Arms Race and Field Medics mutators, for every machine's texts.
    virtual void SetMutatorFigures(float Armor, float Regen) = 0;
    // Sends merged damage numbers to every machine's own list.
    virtual void SendDamageNumbers(const TArray<FBwDamageNumber>& Numbers) = 0;
};

// The world's game state when it is the match's; null otherwise and without a world.
IBwMatchStateView* BwFindMatchState(const UObject* WorldContextObject);
