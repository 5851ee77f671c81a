#pragma once

struct FBwGuard;

// The share of a hit that an enemy with a progress guard takes at a share of its way along its route (0 at the
// spawn, 1 at the end): DamageTakenAtStart at the spawn, rising with the square of the progress to full at
// FullDamageAtProgress, and full from there on or when FullDamageAtProgress is 0 or less. The ratio and
// DamageTakenAtStart are each clamped to 0..1; single precision throughout.
float BwGetGuardDamageTakenShare(const FBwGuard& Guard, float Progress);
