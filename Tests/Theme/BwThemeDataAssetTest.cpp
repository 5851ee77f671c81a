#include "Theme/BwThemeDataAsset.h"

#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

TEST(BwThemeDataAsset, CombinesItsNamingRulesOnceAndKeepsThem)
{
    TStrongObjectPtr<UBwThemeDataAsset> Theme(NewObject<UBwThemeDataAsset>());
    Theme->Voice.Towers[EBwTowerRole::Chain] = " Storm Pylon ";
    const FBwNamingRules& First = Theme->GetNamingRules();
    ASSERT_EQ(First.Nouns.size(), 1u);
    EXPECT_EQ(First.Nouns[0].Primary, EBwTrait::Chain);
    EXPECT_EQ(First.Nouns[0].Noun, FString("Storm Pylon"));

    // Later changes are not seen: the kept rules are the ones worked out first.
    Theme->Voice.Towers[EBwTowerRole::Burn] = "Brazier";
    Theme->Naming.MaxWords = 1;
    const FBwNamingRules& Second = Theme->GetNamingRules();
    EXPECT_EQ(&First, &Second);
    EXPECT_EQ(Second.Nouns.size(), 1u);
    EXPECT_EQ(Second.MaxWords, 3);
}
