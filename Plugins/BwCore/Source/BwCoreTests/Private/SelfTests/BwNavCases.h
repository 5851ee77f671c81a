#pragma once

struct FBwSelfTestTally;

// The way-finding cases, in a namespace of their own: the simulation cases have a Deterministic too.
namespace BwNavSelfTest
{
void OpenGround(FBwSelfTestTally& Tally);
void AroundAWall(FBwSelfTestTally& Tally);
void BreakThrough(FBwSelfTestTally& Tally);
void Rerouted(FBwSelfTestTally& Tally);
void FirstByWhatsLeft(FBwSelfTestTally& Tally);
void Deterministic(FBwSelfTestTally& Tally);
void WallOffWarning(FBwSelfTestTally& Tally);
} // namespace BwNavSelfTest
