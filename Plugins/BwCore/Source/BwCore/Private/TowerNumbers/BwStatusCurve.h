#pragma once

class UBwGameRules;

// The curve that softens status effects at high values: up to the knee a status value counts in full, past it
// it grows as a power Bend of the excess (logarithmically for a bend near 0).
struct FBwStatusCurve
{
    float Knee = 1.0f;
    float Bend = 0.5f;
};

// The process-wide status-curve override: the tamed curve of the rules variant in force, when set.
struct FBwStatusCurveOverride
{
    FBwStatusCurve Curve;
    bool bSet = false;
};

// The value through the curve, never below 0; continuous at the knee. A knee of 0 or less leaves it unchanged.
float BwApplyStatusCurve(float Value, const FBwStatusCurve& Curve);

// The status curve in effect: the override while it is set, else the curve of the switch, read once per process.
// Safe on any thread.
FBwStatusCurve BwGetStatusCurveTrial();

// The curve the command line sets with -BwTryStatusCurve=Knee:2,Bend:0.25 (knee at least 0, bend within 0 and
// 1); Knee 1 and Bend 0.5 for whatever it doesn't set.
FBwStatusCurve BwReadStatusCurveSwitch();

// The override now in force, and the one to put in its place: the game state's rules variant writes it, the
// self tests save and restore it.
FBwStatusCurveOverride BwGetStatusCurveOverride();
void BwSetStatusCurveOverride(const FBwStatusCurveOverride& Override);

// The override a rules variant stands for: with tamed scaling on, its tamed knee and bend as they are (without
// the switch's limits); with it off, none, so that the switch's curve applies.
FBwStatusCurveOverride BwStatusCurveOverrideFor(const UBwGameRules& Rules);
