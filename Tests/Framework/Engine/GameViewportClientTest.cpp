/*
 * Checks how the game viewport routes input and turns cursor positions into world rays. The
 * fixture builds a world with a local player and a camera, and the tests feed the viewport keys,
 * characters and mouse events as a window would. Depending on the controller's input mode, a key
 * goes to the layers, the controller or both in turn. Cursor tests compare hits and projections
 * with positions worked out from the 200 x 100 view.
 */
#include "Engine/GameViewportClient.h"

#include "Components/CameraComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/HitResult.h"
#include "Engine/LocalPlayer.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/TestWorld.h"
#include "GameFramework/PlayerController.h"
#include "Materials/BasicShapes.h"
#include "Materials/StaticMesh.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

namespace BwGameViewportClientTest
{
// Takes the keys it is told to and counts what it was offered.
class FTestLayer final : public IViewportLayer
{
public:
    FTestLayer(const int32 InZOrder, const bool bInTakesKeys) : ZOrder(InZOrder), bTakesKeys(bInTakesKeys) {}
    int32 GetZOrder() const override { return ZOrder; }
    void DrawLayer(UCanvas&) override {}
    bool HandleKey(const FInputKeyParams&) override
    {
        ++KeysOffered;
        return bTakesKeys;
    }
    // Always takes the character, whatever bTakesKeys says, and records it for the test to
    // compare.
    bool HandleCharacter(const uint32 Character) override
    {
        Characters.push_back(Character);
        return true;
    }

    int32 ZOrder = 0;
    bool bTakesKeys = false;
    int32 KeysOffered = 0;
    TArray<uint32> Characters;
};

// A 200 x 100 window for a local player whose controller looks along +X from 500 behind the origin.
class GameViewportClientTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The helper is local to SetUp; only its controller and viewport pointers are kept, for
        // use while the world lives.
        const FTestPlayer Local(*World.Get(), FIntPoint(200, 100));
        Controller = Local.Controller;
        Viewport = Local.Viewport;
        AActor* const Eye = World->SpawnActor<AActor>();
        UCameraComponent* const Camera = NewObject<UCameraComponent>(Eye, FName("Camera"));
        Eye->SetRootComponent(Camera);
        Camera->RegisterComponent();
        Camera->SetWorldLocation(FVector(-500.0, 0.0, 0.0));
        // The controller must look through this actor, or the hand-worked rays and screen
        // positions below wouldn't hold.
        Controller->SetViewTarget(Eye);
    }
    void TearDown() override
    {
        // The world is torn down before the collection, so that its objects can be collected in
        // the same pass.
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }

    FTestWorld World;
    APlayerController* Controller = nullptr;
    UGameViewportClient* Viewport = nullptr;
};

TEST_F(GameViewportClientTest, LayersAreOfferedKeysFirstTopFirstWhileTheInputModeTakesTheInterface)
{
    FTestLayer Lower(10, false);
    FTestLayer Upper(60, true);
    Viewport->AddLayer(&Upper);
    Viewport->AddLayer(&Lower);
    // The list runs from lowest to highest Z order whatever the order of adding: Upper (60) went
    // in first, yet Lower (10) is at the front. Keys are offered from the other end.
    ASSERT_EQ(Viewport->GetLayers().front(), &Lower);
    const FInputKeyParams Press(EKeys::Escape, IE_Pressed);

    Controller->SetInputMode(FInputModeGameAndUI());
    // Upper takes the key, so neither Lower nor the controller gets to see it.
    EXPECT_TRUE(Viewport->InputKey(Press));
    EXPECT_EQ(Upper.KeysOffered, 1);
    EXPECT_EQ(Lower.KeysOffered, 0);
    EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::Escape));

    Controller->SetInputMode(FInputModeGameOnly());
    EXPECT_TRUE(Viewport->InputKey(Press));
    // The count stays at 1 because this mode passes the layers by and goes straight to the
    // controller.
    EXPECT_EQ(Upper.KeysOffered, 1);
    EXPECT_TRUE(Controller->IsInputKeyDown(EKeys::Escape));

    // With neither layer taking keys, the press travels through both. In the interface-only mode
    // it stops there, so the call returns false and the controller never sees Tab.
    Upper.bTakesKeys = false;
    Controller->SetInputMode(FInputModeUIOnly());
    EXPECT_FALSE(Viewport->InputKey(FInputKeyParams(EKeys::Tab, IE_Pressed)));
    EXPECT_EQ(Lower.KeysOffered, 1);
    EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::Tab));

    EXPECT_TRUE(Viewport->InputCharacter(0x25CF));
    EXPECT_EQ(Upper.Characters, (TArray<uint32>{0x25CF}));
    // The viewport holds plain pointers to these local objects, so they must be removed before the
    // test returns.
    Viewport->RemoveLayer(&Upper);
    Viewport->RemoveLayer(&Lower);
    EXPECT_TRUE(Viewport->GetLayers().empty());
}

TEST_F(GameViewportClientTest, TheCursorsRayFindsWhatIsUnderIt)
{
    AStaticMeshActor* const Block = World->SpawnActor<AStaticMeshActor>(FVector::ZeroVector, FRotator::ZeroRotator);
    Block->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cube));
    FHitResult Hit;
    // No mouse position has been set yet, so there is no ray to trace, even though the cube is
    // straight ahead.
    EXPECT_FALSE(Controller->GetHitResultUnderCursor(ECC_Visibility, false, Hit));

    // The centre of the 200 x 100 view, so the ray runs along +X into the middle of the cube.
    Viewport->SetMousePosition(FVector2D(100.0, 50.0));
    float X = 0.0f;
    float Y = 0.0f;
    ASSERT_TRUE(Controller->GetMousePosition(X, Y));
    EXPECT_EQ(X, 100.0f);
    // Placed scenery blocks as a static object (the list's first entry), not a dynamic one.
    EXPECT_FALSE(Controller->GetHitResultUnderCursorForObjects({ObjectTypeQuery2}, false, Hit));
    ASSERT_TRUE(Controller->GetHitResultUnderCursorForObjects({ObjectTypeQuery1}, false, Hit));
    EXPECT_EQ(Hit.GetActor(), Block);
    // The cube reaches 50 each way from the origin, so the ray from X = -500 meets its near face
    // at -50.
    EXPECT_NEAR(Hit.Location.X, -50.0, 1e-6);

    // Off to the side of the cube the ray meets nothing.
    Viewport->SetMousePosition(FVector2D(10.0, 50.0));
    EXPECT_FALSE(Controller->GetHitResultUnderCursor(ECC_Visibility, false, Hit));
    FVector Origin;
    FVector Direction;
    ASSERT_TRUE(Controller->DeprojectMousePositionToWorld(Origin, Direction));
    // Left of the centre on screen is -Y in the world for an eye that looks along +X.
    EXPECT_LT(Direction.Y, 0.0);

    FVector2D Screen;
    // The eye stands at X = -500, so this point is 500 ahead and 500 to the right. At 45 degrees
    // that is the right edge, X = 200.
    ASSERT_TRUE(Controller->ProjectWorldLocationToScreen(FVector(0.0, 500.0, 0.0), Screen));
    EXPECT_NEAR(Screen.X, 200.0, 1e-9);
    Viewport->ClearMousePosition();
    EXPECT_FALSE(Controller->GetMousePosition(X, Y));
}

TEST_F(GameViewportClientTest, TheMousesEventsMoveThePointerThePlayerReadsAndPressItsButtons)
{
    Controller->SetInputMode(FInputModeGameOnly());
    // The first vector is the new position, the second the movement since the last event.
    Viewport->InputMouseMove(FVector2D(40.0, 30.0), FVector2D(5.0, -2.0));
    float X = 0.0f;
    float Y = 0.0f;
    ASSERT_TRUE(Controller->GetMousePosition(X, Y));
    EXPECT_EQ(X, 40.0f);
    EXPECT_EQ(Y, 30.0f);
    // The engine's mouse Y grows upwards: moving up the screen is a positive MouseY.
    EXPECT_EQ(Controller->GetInputAnalogKeyState(EKeys::MouseX), 5.0f);
    EXPECT_EQ(Controller->GetInputAnalogKeyState(EKeys::MouseY), 2.0f);

    // A button takes the pointer to its place first.
    EXPECT_TRUE(Viewport->InputMouseButton(EKeys::RightMouseButton, IE_Pressed, FVector2D(70.0, 10.0)));
    ASSERT_TRUE(Controller->GetMousePosition(X, Y));
    EXPECT_EQ(X, 70.0f);
    EXPECT_TRUE(Controller->IsInputKeyDown(EKeys::RightMouseButton));
    Viewport->InputMouseButton(EKeys::RightMouseButton, IE_Released, FVector2D(71.0, 10.0));
    EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::RightMouseButton));

    // A single wheel event shows up twice: as an axis value that keeps the amount, and as a press
    // of the scroll key for its direction.
    Viewport->InputMouseWheel(-2.0f);
    EXPECT_EQ(Controller->GetInputAnalogKeyState(EKeys::MouseWheelAxis), -2.0f);
    EXPECT_TRUE(Controller->WasInputKeyJustPressed(EKeys::MouseScrollDown));
}
} // namespace BwGameViewportClientTest
