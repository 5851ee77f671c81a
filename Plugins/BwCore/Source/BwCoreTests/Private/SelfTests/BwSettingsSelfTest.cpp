/*
 * Runs the sub-suites one after another on a single tally and judges the boss crowns itself. The
 * tally goes to each by reference, so the closing line and the result cover them all.
 */
#include "SelfTests/BwSettingsSelfTest.h"

#include "Profile/BwPlayerSettings.h"
#include "SelfTests/BwSelfTestTally.h"
#include "Theme/BwThemeDataAsset.h"
#include "UObject/ObjectGlobals.h"

void BwSelfTestBossCrowns(FBwSelfTestTally& Tally, const FBwPlayerSettings& Settings, const UBwThemeDataAsset& Theme)
{
    // Both blue comparisons are strict, so white, with as much blue as red, isn't gold. A red of
    // 1.0 and a blue of 0.2 pass against a miniboss blue of 0.9.
    const FLinearColor& Boss = Theme.BossCrownColor;
    // Gold has less blue than red; silver keeps its blue.
    const bool bGold = Boss.B < Boss.R && Boss.B < Theme.MinibossCrownColor.B;
    Tally.Check(Settings.bBossCrowns && Theme.bBossCrowns && bGold,
                "bosses wear a crown by default, gold, a miniboss's silver");
}

bool BwRunSettingsSelfTest()
{
    FBwSelfTestTally Tally("SettingsSelfTest");
    BwSelfTestKeyBindings(Tally);
    // The temporary settings live until this call returns, which is long enough for the reference;
    // the theme is the shared class default object, taken as const.
    BwSelfTestBossCrowns(Tally, FBwPlayerSettings(), *GetDefault<UBwThemeDataAsset>());
    BwSelfTestSkillRankJudge(Tally);
    BwScoreRecordChecks(Tally);
    BwSelfTestMapCatalogue(Tally);
    BwSelfTestRoad(Tally);
    BwSelfTestShareCards(Tally);
    BwSelfTestSwitchableSounds(Tally);
    BwSelfTestCosmetics(Tally);
    BwSelfTestEnemySkillTree(Tally);
    BwSelfTestPlayerKeys(Tally);
    BwSelfTestAchievements(Tally);
    BwSelfTestRunCodes(Tally);
    return Tally.Finish("checks passed");
}
