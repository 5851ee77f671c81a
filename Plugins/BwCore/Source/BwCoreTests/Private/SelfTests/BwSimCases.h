#pragma once

struct FBwSelfTestTally;

// The simulation cases, one routine per row of the case table (BwSimTests.cpp), grouped by the file that holds
// them. Each builds its own boards and records its expectations in the tally.

// BwSimWalkingCases.cpp: walking, segments, lanes and packs.
void Walking(FBwSelfTestTally& Tally);
void Segmented(FBwSelfTestTally& Tally);
void Lanes(FBwSelfTestTally& Tally);
void Pack(FBwSelfTestTally& Tally);

// BwSimCreditCases.cpp: walk order, kills and damage credit.
void Order(FBwSelfTestTally& Tally);
void TowerKills(FBwSelfTestTally& Tally);
void PierceChain(FBwSelfTestTally& Tally);
void ChainCredit(FBwSelfTestTally& Tally);
