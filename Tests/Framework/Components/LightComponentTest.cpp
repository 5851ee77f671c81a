/*
 * Checks the defaults of sun and sky lights, how a linear colour becomes the bytes they keep, and
 * that a recapture of the sky raises its serial.
 */
#include "Components/DirectionalLightComponent.h"

#include "Components/SkyLightComponent.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

TEST(LightComponentTest, LightsStartAsTheEnginesAndKeepTheirColourAsSRGBBytes)
{
    const TStrongObjectPtr<UDirectionalLightComponent> Sun(NewObject<UDirectionalLightComponent>());
    EXPECT_FLOAT_EQ(Sun->Intensity, 10.0f);
    EXPECT_EQ(Sun->GetMobility(), EComponentMobility::Stationary);
    EXPECT_TRUE(Sun->CastShadows);
    EXPECT_FALSE(Sun->IsUsedAsAtmosphereSunLight());
    EXPECT_EQ(Sun->LightColor, FColor::White);

    // Mid grey in linear light is 188 as sRGB, 128 kept as it is; read back, the sRGB one is linear again.
    Sun->SetLightColor(FLinearColor(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Sun->LightColor, FColor(188, 188, 188, 255));
    // 188 decodes to about 0.5029, not 0.5, because the colour was rounded to a byte; the
    // tolerance is just wide enough for that.
    EXPECT_NEAR(Sun->GetLightColor().R, 0.5f, 0.003f);
    Sun->SetLightColor(FLinearColor(0.5f, 0.5f, 0.5f, 1.0f), false);
    // Without the encoding, 0.5 * 255 = 127.5 is rounded up to 128.
    EXPECT_EQ(Sun->LightColor, FColor(128, 128, 128, 255));

    const TStrongObjectPtr<USkyLightComponent> Sky(NewObject<USkyLightComponent>());
    EXPECT_FLOAT_EQ(Sky->Intensity, 1.0f);
    Sky->SetLightColor(FLinearColor(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Sky->LightColor, FColor(188, 188, 188, 255));
    const uint32 Captures = Sky->GetCaptureSerial();
    Sky->RecaptureSky();
    // Each request adds one, so comparing serials reveals a new request.
    EXPECT_EQ(Sky->GetCaptureSerial(), Captures + 1);
}
