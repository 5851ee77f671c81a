#pragma once

struct FBwMeasureMix;
struct FBwTowerSpec;
struct FBwTowerStats;
class UBwGameRules;

// What a tower does, as the AI teammates judge it: its damage, crowd, control and support, each in units of the
// reference amount of its role row (the tower's support without what its income gives). Chain jumps are counted
// up to 63, shots and summons up to 64. Timed as the AI's measuring phase while deep profiling is on.
FBwMeasureMix BwTowerMeasures(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, const UBwGameRules* Rules);
