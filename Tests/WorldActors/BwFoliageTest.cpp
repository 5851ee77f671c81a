/*
 * Checks a foliage piece spawned without a theme: its defaults, its collision and replication
 * settings, and what clearing does depending on the actor's role.
 */
#include "WorldActors/BwFoliage.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/TestWorld.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

TEST(BwFoliage, APieceAnswersOnlyCursorTracesAndReplicatesRarely)
{
    FTestWorld World;
    const ABwFoliage* const Piece = World->SpawnActor<ABwFoliage>();
    ASSERT_TRUE(Piece);
    EXPECT_EQ(Piece->Index, -1);
    EXPECT_EQ(Piece->Kind, 0);
    EXPECT_EQ(Piece->Size, 1.0f);
    EXPECT_TRUE(Piece->GetIsReplicated());
    EXPECT_EQ(Piece->GetNetUpdateFrequency(), 2.0f);
    EXPECT_EQ(Piece->Mesh->GetCollisionEnabled(), ECollisionEnabled::QueryOnly);
    EXPECT_EQ(Piece->Mesh->GetCollisionObjectType(), ECC_WorldDynamic);
    // Blocking the visibility channel lets a cursor trace hit the piece, while pawns pass through
    // because their channel is ignored.
    EXPECT_EQ(Piece->Mesh->GetCollisionResponseToChannel(ECC_Visibility), ECR_Block);
    EXPECT_EQ(Piece->Mesh->GetCollisionResponseToChannel(ECC_WorldStatic), ECR_Ignore);
    EXPECT_EQ(Piece->Mesh->GetCollisionResponseToChannel(ECC_Pawn), ECR_Ignore);
    CollectGarbage();
}

TEST(BwFoliage, OnlyTheHostClearsAPieceWhichStaysHiddenHalfASecond)
{
    FTestWorld World;
    ABwFoliage* const Piece = World->SpawnActor<ABwFoliage>();
    // The refused call comes first, since a piece already cleared would be hidden whatever the
    // role check did.
    Piece->SetRole(ROLE_SimulatedProxy);
    Piece->Clear();
    EXPECT_FALSE(Piece->IsHidden());
    Piece->SetRole(ROLE_Authority);
    Piece->Clear();
    EXPECT_TRUE(Piece->IsHidden());
    EXPECT_FALSE(Piece->GetActorEnableCollision());
    // The piece is hidden and loses its collision at once, but the actor lives on for another half
    // second before it is destroyed.
    EXPECT_FLOAT_EQ(Piece->GetLifeSpan(), 0.5f);
    // Without a theme a piece is named by the built-in looks: 4 mod 3 is the bush.
    Piece->Kind = 4;
    EXPECT_EQ(Piece->GetThemedName().ToString(), "Bush");
    CollectGarbage();
}
