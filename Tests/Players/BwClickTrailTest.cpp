/*
 * Checks the record of a player's latest clicks from input to report. The controller's InputKey
 * decides what counts as a click and adds it to the trail, whose ring buffer writes over the
 * oldest once it is full. GetClicks puts the ring back in order of age, ToJsonText turns it into
 * text, and a broadcast that a report folder was written makes the trail save that text there.
 * Most tests push clicks by hand; the last goes through the controller.
 */
#include "Players/BwClickTrail.h"

#include "Engine/GameInstance.h"
#include "Engine/TestWorld.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Input/InputCoreTypes.h"
#include "Input/PlayerInput.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "TestFolder.h"
#include "UObject/GarbageCollection.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace BwClickTrailTestPrivate
{
// Builds a click that its index identifies: the key name carries it and the time is that many
// seconds after a fixed start. The screen position keeps its default, which the JSON shows as 0,
// 0.
FBwClick MakeClick(const int32 Index, const FString& Hit = FString(), const FString& Tool = FString())
{
    FBwClick Click;
    Click.Utc = FDateTime(2026, 10, 1) + FTimespan::FromSeconds(Index);
    Click.Input = FString::Printf("Key%d", Index);
    Click.Hit = Hit;
    Click.Tool = Tool;
    return Click;
}

// A game instance with its trail, and a world with the local player's controller in it.
class BwClickTrailTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameInstance->Init();
        FWorldCreationParams Params;
        Params.OwningGameInstance = GameInstance.Get();
        World = MakeUnique<FTestWorld>(Params);
        // World and game instance must know each other before the player is made: the world gets
        // its owner through the parameters, the instance its world here.
        GameInstance->SetCurrentWorld(World->Get());
        (*World)->SpawnActor<ABwGameState>();
        // The FTestPlayer is a temporary that ends with this statement; the controller it made is
        // what the tests go on using.
        Local = Cast<ABwPlayerController>(
            FTestPlayer(*World->Get(), FIntPoint::ZeroValue, ABwPlayerController::StaticClass()).Controller);
        Trail = UBwClickTrail::Get(GameInstance.Get());
    }
    void TearDown() override
    {
        // The world goes before the game instance that owns it is shut down, and the garbage is
        // collected last, once both have let go of their objects.
        World.reset();
        GameInstance->Shutdown();
        CollectGarbage();
    }

    TStrongObjectPtr<UGameInstance> GameInstance{NewObject<UGameInstance>()};
    TUniquePtr<FTestWorld> World;
    ABwPlayerController* Local = nullptr;
    UBwClickTrail* Trail = nullptr;
};
} // namespace BwClickTrailTestPrivate

using BwClickTrailTestPrivate::BwClickTrailTest;

// Entries shows the slots as stored, not by age. After 0, 1 and 2 the next slot is 0 again, so 3
// and 4 replace 0 and 1 and the slots read 3, 4, 2; the oldest is where Next points.
TEST(BwRingBufferTest, KeepsTheNewestItemsOldestAtNextWrappingAfterTheLastSlot)
{
    BwRingBuffer<int32> Ring(3);
    for (int32 Item = 0; Item < 3; ++Item)
    {
        Ring.Push(Item);
    }
    EXPECT_EQ(Ring.Entries, (TArray<int32>{0, 1, 2}));
    EXPECT_EQ(Ring.Next, 0);
    Ring.Push(3);
    Ring.Push(4);
    EXPECT_EQ(Ring.Entries, (TArray<int32>{3, 4, 2}));
    EXPECT_EQ(Ring.Next, 2) << "the oldest, 2, is written next";
    Ring.Push(5);
    EXPECT_EQ(Ring.Entries, (TArray<int32>{3, 4, 5}));
    EXPECT_EQ(Ring.Next, 0) << "back to the first slot after the last";
}

TEST_F(BwClickTrailTest, HoldsTheLastFiftyClicksOldestFirst)
{
    ASSERT_NE(Trail, nullptr) << "the game instance has no click trail";
    for (int32 Index = 0; Index < 50; ++Index)
    {
        Trail->Clicks.Push(BwClickTrailTestPrivate::MakeClick(Index));
    }
    TArray<FBwClick> Clicks = Trail->GetClicks();
    ASSERT_EQ(Clicks.size(), 50u);
    EXPECT_EQ(Clicks.front().Input, FString("Key0"));
    // Three more clicks than there are places write over Key0 to Key2. The oldest is now in the
    // fourth slot, so GetClicks has to start there and go round to Key52 in the third.
    for (int32 Index = 50; Index < 53; ++Index)
    {
        Trail->Clicks.Push(BwClickTrailTestPrivate::MakeClick(Index));
    }
    Clicks = Trail->GetClicks();
    ASSERT_EQ(Clicks.size(), 50u);
    EXPECT_EQ(Clicks.front().Input, FString("Key3")) << "after 53 the first three are gone";
    EXPECT_EQ(Clicks.back().Input, FString("Key52"));
}

TEST_F(BwClickTrailTest, WritesEachClickWithWholePixelsAndOnlyTheHitAndToolItHas)
{
    ASSERT_NE(Trail, nullptr);
    // Blanks are taken out because just the empty list matters here, not how it is laid out.
    EXPECT_EQ(Trail->ToJsonText().Replace(" ", "").Replace("\n", "").Replace("\t", ""), FString("[]"));
    FBwClick Half = BwClickTrailTestPrivate::MakeClick(0, "ground", "building Marksman at level 1");
    // One value on each side of the half: 10.5 rounds up to 11 and 10.49 down to 10. Cutting off
    // the fraction would give 10 for both.
    Half.Screen = FVector2D(10.5, 10.49);
    Trail->Clicks.Push(Half);
    Trail->Clicks.Push(BwClickTrailTestPrivate::MakeClick(1));

    const FString Text = Trail->ToJsonText();
    // Compared as a whole, so the order of the fields, the tabs and the milliseconds are fixed
    // too. The second click has no hit and no tool, and their keys are left out rather than
    // written empty.
    EXPECT_EQ(Text, FString("[\n"
                            "\t{\n"
                            "\t\t\"utc\": \"2026-10-01T00:00:00.000Z\",\n"
                            "\t\t\"input\": \"Key0\",\n"
                            "\t\t\"x\": 11,\n"
                            "\t\t\"y\": 10,\n"
                            "\t\t\"hit\": \"ground\",\n"
                            "\t\t\"tool\": \"building Marksman at level 1\"\n"
                            "\t},\n"
                            "\t{\n"
                            "\t\t\"utc\": \"2026-10-01T00:00:01.000Z\",\n"
                            "\t\t\"input\": \"Key1\",\n"
                            "\t\t\"x\": 0,\n"
                            "\t\t\"y\": 0\n"
                            "\t}\n"
                            "]"));
}

// The trail is not called directly: it hears the broadcast and writes into the folder it is given.
// With no clicks it writes no file at all, not an empty list.
TEST_F(BwClickTrailTest, AReportGetsClicksJsonOnlyOnceThereAreClicks)
{
    ASSERT_NE(Trail, nullptr);
    const FTestFolder Folder("ClickTrail");
    BwOnReportFolderWritten().Broadcast(Folder.Get());
    EXPECT_FALSE(IFileManager::Get().FileExists(*(Folder / "clicks.json"))) << "a report before any click";
    Trail->Clicks.Push(BwClickTrailTestPrivate::MakeClick(0, "nothing"));
    BwOnReportFolderWritten().Broadcast(Folder.Get());
    FString Text;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Text, Folder / "clicks.json"));
    EXPECT_EQ(Text, Trail->ToJsonText());
}

// Of the events for the key U the press alone counts, not the release or the repeat. The wheel
// arrives as a press too, so it has to be turned away by its key and not by its event.
TEST_F(BwClickTrailTest, TheControllerRecordsPressesButNotReleasesAxesOrTheWheel)
{
    ASSERT_NE(Local, nullptr);
    ASSERT_NE(Trail, nullptr);
    struct FCase
    {
        FKey Key;
        EInputEvent Event;
        bool bRecorded;
    };
    const FCase Cases[] = {
        {EKeys::U, IE_Pressed, true},
        {EKeys::U, IE_Released, false},
        {EKeys::U, IE_Repeat, false},
        {EKeys::MouseScrollUp, IE_Pressed, false},
        {EKeys::MouseScrollDown, IE_Pressed, false},
        {EKeys::MouseX, IE_Axis, false},
        {EKeys::LeftMouseButton, IE_Pressed, true},
    };
    for (const FCase& Case : Cases)
    {
        // The change in size shows a recorded click only while the ring has free slots. The table
        // records two, far below fifty.
        const size_t Before = Trail->Clicks.Entries.size();
        Local->InputKey(FInputKeyParams(Case.Key, Case.Event));
        EXPECT_EQ(Trail->Clicks.Entries.size(), Before + (Case.bRecorded ? 1 : 0))
            << *Case.Key.ToString() << " " << static_cast<int32>(Case.Event);
    }
    const TArray<FBwClick> Clicks = Trail->GetClicks();
    ASSERT_EQ(Clicks.size(), 2u);
    EXPECT_EQ(Clicks[0].Input, FString("U"));
    EXPECT_TRUE(Clicks[0].Hit.IsEmpty()) << "a key says nothing of what is under the cursor";
    EXPECT_EQ(Clicks[1].Input, FString("LeftMouseButton"));
    EXPECT_FALSE(Clicks[1].Hit.IsEmpty()) << "a button press always says what it hit, \"nothing\" at least";
    EXPECT_TRUE(Clicks[1].Tool.IsEmpty()) << "nothing in hand";
}
