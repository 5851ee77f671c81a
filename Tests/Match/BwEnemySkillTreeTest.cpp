/*
 * Makes matches over a two-skill enemy tree and checks, from the game mode's scales, its raised
 * flag and its log, where the enemies' ranks come from. Make prepares a match: the mutator in the
 * options brings the tree, the command line can give the points to spend. FProfileEnemyRanks
 * writes to the saved profile, so it has to be created before the match that should read it.
 */
#include "BwMatchTestWorld.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwEnemySkillScales.h"

#include <gtest/gtest.h>

namespace BwEnemySkillTreeTestPrivate
{
// Two enemy skills priced one point a rank: health from 1 to 1.3, and armour added from 0 to 3.
void UseSmallTree(UBwGameRules& Rules)
{
    FBwSkillNode Health;
    Health.Id = "EnemyHealth";
    Health.PriceTier = 1;
    // Rank 1 is untrained and takes the first entry, so rank r takes entry r - 1: rank 3 gives
    // 1.2.
    Health.RankScales = {1.0f, 1.1f, 1.2f, 1.3f};
    Health.EnemySkill = EBwEnemySkill::Health;
    FBwSkillNode Armor;
    Armor.Id = "EnemyArmor";
    Armor.PriceTier = 1;
    Armor.RankScales = {0.0f, 1.0f, 2.0f, 3.0f};
    Armor.EnemySkill = EBwEnemySkill::Armor;
    Rules.EnemySkillNodes = {Health, Armor};
    Rules.SkillRankCostGrowth = 1.0f;
}

FBwMatchTestWorld::FSetUp Make(const char* Options, const char* CommandLine = "")
{
    FBwMatchTestWorld::FSetUp SetUp;
    SetUp.Options = Options;
    SetUp.CommandLine = CommandLine;
    SetUp.EditRules = UseSmallTree;
    // The ranks are settled while the match is set up, so they can be read without play starting.
    SetUp.bStartPlay = false;
    return SetUp;
}

// The profile's enemy ranks for one test, put back to none afterwards.
class FProfileEnemyRanks
{
public:
    explicit FProfileEnemyRanks(const TArray<FBwSkillRank>& Ranks) { Store(Ranks); }
    ~FProfileEnemyRanks() { Store({}); }

private:
    static void Store(const TArray<FBwSkillRank>& Ranks)
    {
        UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
        Profile->EnemySkillRanks = Ranks;
        EXPECT_TRUE(UBwPlayerProfile::Save(Profile));
    }
};
} // namespace BwEnemySkillTreeTestPrivate

TEST(BwEnemySkillTree, OnlyTheMutatorGivesTheEnemiesTheirTree)
{
    using namespace BwEnemySkillTreeTestPrivate;
    {
        const FBwMatchTestWorld Plain(Make("?Seed=3", "-BwEnemySkillPoints=5"));
        EXPECT_TRUE(Plain.GameMode->EnemySkillScales.Scales.empty());
        EXPECT_FALSE(Plain.GameMode->bEnemySkillsRaised);
        EXPECT_EQ(Plain.Log.Count(ELogVerbosity::Log, "Enemy skill tree:"), 0);
    }
    // No switch here, so the ranks are the saved profile's: this part needs a profile without
    // enemy ranks.
    const FBwMatchTestWorld Untrained(Make("?Seed=3?Mutators=EnemySkillTree"));
    // Both skills have a scale even at rank 1; the raised flag tells trained from untrained.
    EXPECT_EQ(Untrained.GameMode->EnemySkillScales.Scales.size(), 2u);
    EXPECT_FALSE(Untrained.GameMode->bEnemySkillsRaised);
    EXPECT_EQ(Untrained.Log.Count(ELogVerbosity::Log, "Enemy skill tree: untrained."), 1);
}

TEST(BwEnemySkillTree, TheSwitchPlansRanksAndOtherwiseTheProfileGivesThem)
{
    using namespace BwEnemySkillTreeTestPrivate;
    struct FCase
    {
        const char* CommandLine;
        const char* Line;
        bool bRaised;
    };
    const FCase Cases[] = {
        // Spread evenly, the earlier node first: health to 3, armour to 2.
        {"-BwEnemySkillPoints=3", "Enemy skill tree: Health x1.20, Armor +1.", true},
        {"-BwEnemySkillPoints=0", "Enemy skill tree: untrained.", false},
        {"-BwEnemySkillPoints=-20", "Enemy skill tree: untrained.", false},
        // No number: the profile's ranks.
        {"-BwEnemySkillPoints=lots", "Enemy skill tree: Health x1.30.", true},
        {"", "Enemy skill tree: Health x1.30.", true},
    };
    // Stored before the loop, so the cases with a number show the switch winning over the
    // profile's rank 4: with 0 points the tree is untrained all the same. Armour has no rank here
    // and is left out of the log line.
    const FProfileEnemyRanks Ranks({FBwSkillRank{"EnemyHealth", 4}});
    for (const FCase& Case : Cases)
    {
        const FBwMatchTestWorld Match(Make("?Seed=3?Mutators=EnemySkillTree", Case.CommandLine));
        EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log, Case.Line), 1) << Case.CommandLine;
        EXPECT_EQ(Match.GameMode->bEnemySkillsRaised, Case.bRaised) << Case.CommandLine;
        EXPECT_EQ(Match.GameMode->EnemySkillScales.bHasSkills, Case.bRaised) << Case.CommandLine;
    }
}
