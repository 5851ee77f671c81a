#include "Profile/BwPlayerProfile.h"

#include "Text/Text.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

TEST(BwPlayerProfileCrew, ASeatIsFoundOrAddedWithItsNameFromTheCrewNamesInTurn)
{
    TStrongObjectPtr<UBwPlayerProfile> Profile(NewObject<UBwPlayerProfile>());
    const TArray<FText> Names = {FText::FromString("Hollis"), FText::FromString("Bricks")};
    EXPECT_EQ(Profile->FindOrAddCrewMember("Builder", 1, Names).Name, "Hollis");
    EXPECT_EQ(Profile->FindOrAddCrewMember("Builder", 2, Names).Name, "Bricks");
    // The names come round again, and a seat below 1 counts as 1.
    EXPECT_EQ(Profile->FindOrAddCrewMember("Builder", 3, Names).Name, "Hollis");
    EXPECT_EQ(Profile->FindOrAddCrewMember("Builder", 0, Names).Name, "Hollis");
    EXPECT_EQ(Profile->FindOrAddCrewMember("Scout", 1, {}).Name, "");
    EXPECT_EQ(Profile->Crew.size(), 5u);

    // A record found is the one kept, changes and all.
    Profile->FindOrAddCrewMember("Builder", 2, Names).Games = 7;
    EXPECT_EQ(Profile->FindOrAddCrewMember("Builder", 2, {}).Games, 7);
    EXPECT_EQ(Profile->Crew.size(), 5u);
}
