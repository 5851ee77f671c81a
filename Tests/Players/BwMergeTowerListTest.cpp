#include "Players/BwMergeTowerList.h"
#include "BwThemedWorldTest.h"

namespace BwMergeTowerListTestPrivate
{
class BwMergeTowerListTest : public BwThemedWorldTest
{
};
} // namespace BwMergeTowerListTestPrivate

using BwMergeTowerListTestPrivate::BwMergeTowerListTest;

// Merged towers take the active theme's words; without a theme, or without a world to find it from, the game's
// own names.
TEST_F(BwMergeTowerListTest, MergesNameTowersByTheActiveThemesRules)
{
    EXPECT_EQ(BwGetActiveThemeNamingRules(World->Get()), nullptr);
    EXPECT_EQ(BwGetActiveThemeNamingRules(nullptr), nullptr);

    Theme->Naming.Words.emplace(EBwTrait::Crit, "Thorny");
    Theme->Naming.MaxWords = 2;
    Activate();
    const FBwNamingRules* const Rules = BwGetActiveThemeNamingRules(World->Get());
    ASSERT_NE(Rules, nullptr);
    EXPECT_EQ(Rules, &Theme->GetNamingRules());
    EXPECT_EQ(Rules->MaxWords, 2);
    EXPECT_EQ(Rules->Words.at(EBwTrait::Crit), "Thorny");
}
