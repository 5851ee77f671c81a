#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/Name.h"

#include <utility>

class UBwGameRules;
class UBwPlayerProfile;
class UBwScoreLedger;
class UBwThemeDataAsset;
struct FBwPlayerSettings;
struct FBwOnlineStanding;
struct FBwSelfTestTally;

// "yes" or "NO", as the sub-suites' messages show each part of a check.
inline const char* BwSelfTestYesOrNo(const bool bYes)
{
    return bYes ? "yes" : "NO";
}

// The whole settings self test in its order, each sub-suite run whatever the ones before it found, closing with
// "SettingsSelfTest: <passed> of <checks> checks passed.": true when every check passed.
bool BwRunSettingsSelfTest();

// The settings self test's sub-suites: each records its checks in the suite's tally and works on objects of its
// own, never on the player's saved settings.

// The key bindings: the defaults, no shared default keys, how choosing a key takes it from other actions and gives
// an action back its own keys, and the keys that can't be chosen. Nine checks on one bindings map.
void BwSelfTestKeyBindings(FBwSelfTestTally& Tally);
// The sounds a player can switch off: the list, how the switched-off set is saved and read back, and each sound's
// own place in a theme. Three checks.
void BwSelfTestSwitchableSounds(FBwSelfTestTally& Tally);
// The achievements: a profile's kept bests, the goal bars' texts and fills, which best games reach a wave goal,
// and the rules' signature trophies with their gallery rows. Four checks.
void BwSelfTestAchievements(FBwSelfTestTally& Tally);
// The end-of-match share card's lines for an endless run and a won and a lost quick game, and its pictures' names.
// Three checks.
void BwSelfTestShareCards(FBwSelfTestTally& Tally);
// A run's code made and read back, and lines that aren't run codes refused with a reason. Two checks.
void BwSelfTestRunCodes(FBwSelfTestTally& Tally);
// The locker: what unlocks and what is worn of the cosmetics, prestige and its hats, the pricing grant and the
// skill tree's gates. Ten checks, or one failed check without the rules.
void BwSelfTestCosmetics(FBwSelfTestTally& Tally);
// The enemies' skill tree: its own nodes, nothing untrained, what its skills do to enemies and waves, its points
// kept apart through a prestige, and plans inside its open nodes. One check.
void BwSelfTestEnemySkillTree(FBwSelfTestTally& Tally);

// Buys towers' ranks as the sub-suites' test profiles do: passes over the rules' nodes in order, one rank a node
// a pass where the node is below its highest rank and Allowed says so, in at most 100 passes, until the profile
// has spent Target.
void BwSelfTestBuyRanks(UBwPlayerProfile& Profile, const UBwGameRules& Rules, int32 Target,
                        const TFunction<bool(FName)>& Allowed);
// Which key a player gets over the internet, on the home network and as the host, and what waits under their
// other keys for them (and not for a stranger). Two checks.
void BwSelfTestPlayerKeys(FBwSelfTestTally& Tally);
// Who decides a player's claimed skill ranks: the built-in gate, a plugged-in one, and the built-in one again once
// it is unplugged. One check; the built-in gate is in use again afterwards.
void BwSelfTestSkillRankJudge(FBwSelfTestTally& Tally);
// Boss crowns: on in the settings and the theme, the theme's boss crown gold and its miniboss crown silver. One
// check; the suite gives it the default settings and the theme's class default.
void BwSelfTestBossCrowns(FBwSelfTestTally& Tally, const FBwPlayerSettings& Settings, const UBwThemeDataAsset& Theme);

// The map catalogue: types, levels, lookups by level name, the lane maps and the daily run's nine. Two checks.
void BwSelfTestMapCatalogue(FBwSelfTestTally& Tally);
// The road along a route: a square bend rounded at the half-width, and no triangle folded at a sharp bend. One
// check.
void BwSelfTestRoad(FBwSelfTestTally& Tally);

// The score record and what the online boards report of a player, reconciled; the boards' stat and name limits;
// join-by-code addresses. Eighteen checks, on transient ledgers never saved.
void BwScoreRecordChecks(FBwSelfTestTally& Tally);
// A transient ledger: an opening entry of OpeningPoints, then a game "match-<place>" per (points, score) pair, on
// Map, endless when its score is above 0.
UBwScoreLedger* BwMakeTestLedger(int64 OpeningPoints, const TArray<std::pair<int64, int64>>& Games, const FString& Map);
// What the boards report: the lifetime points and the Valley's and Chaos's endless bests (the open path's 0).
FBwOnlineStanding BwMakeBoardStanding(int64 LifetimePoints, int64 ValleyBest, int64 ChaosBest);
