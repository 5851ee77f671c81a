/*
 * Checks the collision and drawing settings through a static mesh component, which needs no world
 * for this. A profile name stands for a set of settings: the collision switch, the object type and
 * a response per channel. Choosing a profile overwrites the whole set, and changing one of them
 * alone turns the name into "Custom". Requests that can't be met leave the settings as they were
 * and log a warning.
 */
#include "Components/PrimitiveComponent.h"

#include "Collision/CollisionTestSupport.h"
#include "LogCapture.h"
#include "UObject/StrongObjectPtr.h"

TEST(PrimitiveComponentTest, ProfilesSetTheSwitchTheObjectTypeAndEveryChannel)
{
    struct FCase
    {
        const char* Profile;
        ECollisionEnabled Enabled;
        ECollisionChannel ObjectType;
        ECollisionResponse Response;
    };
    const FCase Cases[] = {
        {"NoCollision", ECollisionEnabled::NoCollision, ECC_WorldStatic, ECR_Ignore},
        {"BlockAll", ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, ECR_Block},
        {"BlockAllDynamic", ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, ECR_Block},
        {"OverlapAll", ECollisionEnabled::QueryOnly, ECC_WorldStatic, ECR_Overlap},
        {"OverlapAllDynamic", ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap},
    };
    // One component goes through every case, so a profile that failed to set one of its values
    // would show the value left by the case before.
    const TStrongObjectPtr<UStaticMeshComponent> Component(NewObject<UStaticMeshComponent>());
    EXPECT_EQ(Component->GetCollisionProfileName(), FName("BlockAllDynamic")) << "a static mesh's own";
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Profile);
        Component->SetCollisionProfileName(Case.Profile);
        EXPECT_EQ(Component->GetCollisionProfileName(), FName(Case.Profile));
        EXPECT_EQ(Component->GetCollisionEnabled(), Case.Enabled);
        EXPECT_EQ(Component->GetCollisionObjectType(), Case.ObjectType);
        for (int32 Channel = 0; Channel < NumCollisionChannels; ++Channel)
        {
            EXPECT_EQ(Component->GetCollisionResponseToChannel(static_cast<ECollisionChannel>(Channel)), Case.Response);
        }
    }
}

TEST(PrimitiveComponentTest, ChangingOneSettingMakesTheProfileCustom)
{
    const TStrongObjectPtr<UStaticMeshComponent> Component(NewObject<UStaticMeshComponent>());
    struct FCase
    {
        const char* Name;
        TFunction<void(UPrimitiveComponent&)> Change;
    };
    const FCase Cases[] = {
        {"switch", [](UPrimitiveComponent& C) { C.SetCollisionEnabled(ECollisionEnabled::QueryOnly); }},
        {"object type", [](UPrimitiveComponent& C) { C.SetCollisionObjectType(ECC_Pawn); }},
        {"one channel", [](UPrimitiveComponent& C) { C.SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore); }},
        {"every channel", [](UPrimitiveComponent& C) { C.SetCollisionResponseToAllChannels(ECR_Overlap); }},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Set again for each case, or the name would still be "Custom" from the last change. Each
        // change also differs from what BlockAll sets, since a change to the same value would not
        // count.
        Component->SetCollisionProfileName("BlockAll");
        Case.Change(*Component);
        EXPECT_EQ(Component->GetCollisionProfileName(), FName("Custom"));
    }
    // Setting what is there already keeps the profile.
    Component->SetCollisionProfileName("BlockAll");
    Component->SetCollisionResponseToChannel(ECC_Camera, ECR_Block);
    Component->SetCollisionObjectType(ECC_WorldStatic);
    EXPECT_EQ(Component->GetCollisionProfileName(), FName("BlockAll"));
}

TEST(PrimitiveComponentTest, UnknownProfilesAndChannelsAreRefusedWithAWarning)
{
    const TStrongObjectPtr<UStaticMeshComponent> Component(NewObject<UStaticMeshComponent>());
    FLogCapture Log;
    Component->SetCollisionProfileName("BlockAlmostEverything");
    // "Custom" is the name for settings that match no choice of profile, so it can't be chosen
    // itself.
    Component->SetCollisionProfileName("Custom");
    Component->SetCollisionObjectType(ECC_MAX);
    Component->SetCollisionResponseToChannel(ECC_MAX, ECR_Ignore);
    // One warning for each of the four calls; the checks below find the component's starting
    // values untouched.
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 4);
    EXPECT_EQ(Component->GetCollisionProfileName(), FName("BlockAllDynamic"));
    EXPECT_EQ(Component->GetCollisionObjectType(), ECC_WorldDynamic);
    // BlockAllDynamic blocks every real channel, so Ignore here is the answer for a channel out of
    // range.
    EXPECT_EQ(Component->GetCollisionResponseToChannel(ECC_MAX), ECR_Ignore);
}

TEST(PrimitiveComponentTest, DrawingFlagsMarkTheRenderStateWhenTheyChange)
{
    const TStrongObjectPtr<UStaticMeshComponent> Component(NewObject<UStaticMeshComponent>());
    EXPECT_TRUE(Component->CastShadow);
    const uint32 Serial = Component->GetRenderStateSerial();
    // The flag is already true, so this is no change and the serial must not move.
    Component->SetCastShadow(true);
    EXPECT_EQ(Component->GetRenderStateSerial(), Serial);
    Component->SetCastShadow(false);
    EXPECT_FALSE(Component->CastShadow);
    EXPECT_EQ(Component->GetRenderStateSerial(), Serial + 1);
}
