#pragma once

class UBwGameRules;
class UWorld;

// The game-speed track of the match buttons: speeds lie on it by their logarithm between the rules' slowest and
// fastest speeds. A range that can't be laid out so (a bound not a positive number, the fastest not above the
// slowest; rules patches can set them) disables the track: nothing lies on it and no drag asks for a speed.
bool BwIsSpeedTrackUsable(const UBwGameRules& Rules);
// Where a speed lies on the track, 0 to 1; 0 on a disabled track.
float BwSpeedToSliderFraction(float Speed, const UBwGameRules& Rules);
// The speed at a place of the track: the first game-speed step within 0.025 of it, else the speed there rounded
// to two significant digits and kept within the range. 0 on a disabled track.
float BwSliderFractionToSpeed(float Fraction, const UBwGameRules& Rules);

// The fire-rate and range bonuses that global auras and global reach give everywhere now.
float BwGetGlobalAuraBonus(const UWorld* World);
float BwGetGlobalReachBonus(const UWorld* World);
