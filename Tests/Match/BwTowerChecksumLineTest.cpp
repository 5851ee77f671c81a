#include "BwMatchTestWorld.h"
#include "Match/BwMatchSave.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"

#include <gtest/gtest.h>

TEST(BwTowerChecksumLine, TheLineNamesTheCountAndTheCrcOfEveryTowersFigures)
{
    FBwMatchTestWorld Match;
    EXPECT_EQ(BwTowerChecksumLine(Match.GetWorld()), "0 towers, checksum 00000000");
    const UBwTowerDefinition* const Kind = Match.Rules->Towers.front().Get();
    ASSERT_TRUE(Kind);
    Match.GameMode->SpawnTower(Kind->Spec, nullptr, FVector(100.4, -250.6, 0.0), nullptr, 1, -1, 75, true);
    Match.GameMode->SpawnTower(Kind->Spec, nullptr, FVector(-3570.0, 400.0, 0.0), nullptr, 1, -1, 140, true);
    ASSERT_EQ(Kind->Spec.DisplayName.ToString(), "Marksman");
    // zlib.crc32 over "Marksman@100,-251 L1 B-1  75 0 1; Marksman@-3570,400 L1 B-1  140 0 1", each character as
    // four bytes, least significant first (no owner key: two blanks).
    EXPECT_EQ(BwTowerChecksumLine(Match.GetWorld()), "2 towers, checksum f243f546");
}
