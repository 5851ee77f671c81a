/*
 * Gives one tower kill and eating counts, renders the HUD onto a recording canvas and reads the
 * badges back from the texts and triangles recorded. A second test draws an enemy icon directly
 * and reads back its letter. Every case starts a new frame or batch of primitives before it draws.
 */
#include "BwHudRecordingMatch.h"
#include "Engine/SceneView.h"
#include "Rules/BwEnemyDefinition.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

namespace BwHUDTowerBadgesTest
{
using HudTowerBadgesTest = FBwHudRecordingMatch;

TEST_F(HudTowerBadgesTest, ATowerShowsOnlyTheBadgesItHasEarned)
{
    ABwTowerBase* const Tower = BuildTower();
    ASSERT_NE(Tower, nullptr);
    FMinimalViewInfo Eye;
    // 1500 back and 1500 up with a pitch of -45 degrees looks straight at the tower, so its
    // location projects to the middle of the 1280x720 view.
    Eye.Location = Tower->GetActorLocation() + FVector(-1500.0, 0.0, 1500.0);
    Eye.Rotation = FRotator(-45.0, 0.0, 0.0);
    Eye.FOV = 90.0f;
    const FSceneView View(Eye, FIntPoint(1280, 720));
    // Compared with == below, so it has to match the drawn colour exactly.
    const FLinearColor Gold(1.0f, 0.78f, 0.2f, 1.0f);
    struct FCase
    {
        const char* What;
        int64 Kills;
        int32 Eaten;
        int32 EatsForLife;
        // Whether "MVP" and "3/8" show; gold triangles (four a chevron, three the crown).
        bool bCrown;
        bool bEater;
        int32 GoldTriangles;
    };
    const FCase Cases[] = {
        {"fresh", 0, 0, 0, false, false, 0},
        {"one kill", 1, 0, 0, true, false, 3},
        {"veteran", 300, 0, 0, true, false, 2 * 4 + 3},
        {"top rank eater", 5000, 3, 8, true, true, 3 * 4 + 3},
    };
    for (const FCase& Case : Cases)
    {
        Tower->Kills = Case.Kills;
        Tower->SetEatProgress(Case.Eaten, Case.EatsForLife);
        Canvas->BeginFrame(1280, 720, View);
        Hud->SetCanvas(Canvas.Get());
        Hud->PostRender();
        EXPECT_EQ(Drew("MVP"), Case.bCrown) << Case.What;
        EXPECT_EQ(Drew("3/8"), Case.bEater) << Case.What;
        int32 GoldTriangles = 0;
        for (const FCanvasDrawItem* const Item : ItemsOf(ECanvasDrawKind::Triangles))
        {
            // One item can hold several triangles, so their counts are summed, not the items.
            GoldTriangles += Item->Color == Gold ? Item->Count : 0;
        }
        EXPECT_EQ(GoldTriangles, Case.GoldTriangles) << Case.What;
    }
}
// Without its picture an enemy kind shows its name's first character, however many bytes that takes.
TEST_F(HudTowerBadgesTest, AnEnemyIconWithoutItsPictureShowsTheWholeFirstCharacterOfTheName)
{
    // The first characters take one, two and three bytes of UTF-8; cutting after one byte would
    // leave a broken character.
    const struct
    {
        const char* Name;
        const char* Letter;
    } Cases[] = {
        {"Bramble", "B"},
        {"\xc3\x89pine", "\xc3\x89"},
        {"\xe2\x98\x85 Star", "\xe2\x98\x85"},
    };
    for (const auto& Case : Cases)
    {
        const TStrongObjectPtr<UBwEnemyDefinition> Kind(NewObject<UBwEnemyDefinition>());
        Kind->DisplayName = FText::FromString(Case.Name);
        Kind->VisualId = FName("NoSuchLook");
        BeginPrimitives();
        Hud->DrawEnemyIcon(nullptr, *Kind, false, 10.0f, 10.0f, 40.0f, 1.0f);
        EXPECT_EQ(Texts(), TArray<FString>({Case.Letter, Case.Letter})) << Case.Name << ": its shadow, then itself";
    }
}

} // namespace BwHUDTowerBadgesTest
