#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

class UBwGameRules;
struct FBwEndlessRules;
struct FBwMergeRules;
struct FBwSignatureFusions;

// A balance trial: a normal match whose rules the command line changes (-BwTryInMatch with the -BwTry*
// switches and -BwCascadeStrengths=), so that a designer can try a number without editing the rules asset.
// Each reader changes the part of the rules it is given in place and returns a text of the values now in
// force. Input that isn't what a switch takes (no number, an unknown name, a piece without ":") is not applied
// and is named in the text after "not taken:", so the log of a trial says what it really played with.

// One "Name:X" piece of a list switch.
struct FBwNamedValue
{
    FString Name;
    double Value = 0.0;
};

// A decimal as the switches write it ("0.25", "-3", "2."), or unset for text that is no number or one past what
// a float holds.
TOptional<double> BwParseSwitchDecimal(const FString& Text);

// The named values of a list switch ("-BwTryHitShares=Splash:1.2,Chain:0.8"), in the order written; unset
// when the switch is not given. A piece without ":" or whose value is no number is left out and noted in
// OutRefused ("Chain (no \":\")").
TOptional<TArray<FBwNamedValue>> BwReadNamedValues(const char* Switch, TArray<FString>& OutRefused);

// The mega-merge switches: -BwTryRateShare=, -BwTryMegaMultiplier=, -BwTryHitShares=, -BwTryMegaAdds=.
FString BwReadTryMergeSwitches(FBwMergeRules& Merge);
// The endless-wave switches: -BwTryHealthGrowth=, -BwTryBountyGrowth=, -BwTryStartHealth=, -BwTryBaseCount=,
// -BwTryCountPerWave=.
FString BwReadTryWaveSwitches(FBwEndlessRules& Endless);
// -BwCascadeStrengths=Shell:0.4,ShellHits:2,... The text is made also when the switch is not given.
FString BwReadCascadeStrengths(FBwSignatureFusions& Fusions);
// -BwTryTowerStats=Marksman.Damage*1.5,Frost.Range=900: a note per piece; empty when the switch is not given.
FString BwReadTryTowerStats(UBwGameRules& Rules);
// -BwTryEatHitSeconds=, -BwTryEatRendSeconds=, -BwTryEatRend=; empty when none is given.
FString BwReadTryEatSwitches(UBwGameRules& Rules);
// -BwTrySummonsHold=, -BwTryEatingSummons=; empty when none is given.
FString BwReadTrySummonSwitches(UBwGameRules& Rules);

// The trial of a match start: every reader in turn on the match's rules, each followed by its "This match's
// ..." line. The rules a process keeps loaded are the trial's for the length of its match only: what the
// readers change (in the rules and in the tower kinds they name) is put back before the next map loads, so a
// restart tries the same numbers again rather than on top of the last ones.
void BwApplyTrialOverrides(UBwGameRules& Rules);

// Puts back what the last trial changed, if anything is still changed: the hub does before the next map loads
// and when the module shuts down.
void BwUndoTrialOverrides();
