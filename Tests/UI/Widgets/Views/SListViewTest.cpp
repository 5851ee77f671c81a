/*
 * Checks a list view that makes row widgets just for the part of a long list in view. The fixture
 * fills 1000 items, shows the list 200 units high and paints once, so the tests start with the
 * first rows already made. The list's callbacks write to fixture members, which the tests compare
 * after scrolling, clicking or refreshing.
 */
#include "Widgets/Views/SListView.h"
#include "UITestSupport.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Text/STextBlock.h"
#include "Widgets/Views/STableRow.h"

namespace BwListViewTest
{
using namespace BwUITest;

struct FCombo
{
    int32 Number = 0;
};
using FComboPtr = TSharedPtr<FCombo>;

class SListViewTest : public FUITest
{
protected:
    // The base set-up runs first because showing and painting below depend on it.
    void SetUp() override
    {
        FUITest::SetUp();
        for (int32 Index = 0; Index < 1000; ++Index)
        {
            Items.push_back(MakeShared<FCombo>(FCombo{Index}));
        }
        // The list is given the address of Items, so a test can change the array in place and then
        // ask for a refresh.
        List = SNew(SListView<FComboPtr>)
                   .ListItemsSource(&Items)
                   .OnGenerateRow_Lambda(
                       [this](const FComboPtr& Item, const TSharedRef<STableViewBase>& Owner) -> TSharedRef<ITableRow>
                       {
                           // Counts rows ever made since the fixture was set up, unlike
                           // NumGeneratedRows, which gives those held now.
                           ++Generated;
                           return SNew(STableRow<FComboPtr>, Owner)[SNew(SBox).HeightOverride(
                               20.0f)[SNew(STextBlock).Text(FText::AsNumber(Item->Number))]];
                       })
                   .OnMouseButtonClick_Lambda([this](const FComboPtr& Item) { Clicked = Item ? Item->Number : -1; })
                   .OnListViewScrolled_Lambda([this](const double Offset) { Scrolled = Offset; });
        Show(SNew(SBox)
                 .HAlign(HAlign_Left)
                 .VAlign(VAlign_Top)[SNew(SBox).WidthOverride(300.0f).HeightOverride(200.0f)[List]]);
        Paint();
    }

    TArray<FComboPtr> Items;
    TSharedPtr<SListView<FComboPtr>> List;
    int32 Generated = 0;
    // -1 stands for no click yet, and also for a click reported with a null item.
    int32 Clicked = -1;
    double Scrolled = -1.0;
};

TEST_F(SListViewTest, OnlyTheRowsInViewAreMade)
{
    // Ten rows of 20 fill the view of 200.
    EXPECT_EQ(List->NumGeneratedRows(), 10);
    EXPECT_EQ(Generated, 10);
    EXPECT_DOUBLE_EQ(List->GetRowHeight(), 20.0);
    // An unchanged frame makes none again.
    Paint();
    EXPECT_EQ(Generated, 10);
    EXPECT_EQ(PaintedTexts().front(), "0");
}

// At offset 48 the view covers 48 to 248. With rows of 20 that is row 2 (48 / 20 = 2.4) to row 12
// (248 / 20 = 12.4), eleven rows, of which 2 to 9 are kept from before.
TEST_F(SListViewTest, ScrollingMakesTheRowsThatComeIntoViewAndSaysSo)
{
    EXPECT_TRUE(Wheel(FVector2D(100.0, 100.0), -1.0f));
    EXPECT_DOUBLE_EQ(Scrolled, 48.0);
    Paint();
    // Rows 2 to 12 show (the first two partly): the three new ones are made.
    EXPECT_EQ(List->NumGeneratedRows(), 11);
    EXPECT_EQ(Generated, 13);
    EXPECT_EQ(PaintedTexts().front(), "2");
    // Far past the end: 1000 rows take 20000 units, so the offset must stop where the last row is
    // still in view.
    List->SetScrollOffset(1.0e9);
    Paint();
    EXPECT_EQ(PaintedTexts().back(), "999");
}

TEST_F(SListViewTest, AClickOnARowSelectsItsItemAndReportsIt)
{
    // y = 50 falls in row 2, which spans 40 to 60.
    Click(FVector2D(50.0, 50.0));
    EXPECT_EQ(Clicked, 2);
    EXPECT_TRUE(List->IsItemSelected(Items[2]));
    EXPECT_FALSE(List->IsItemSelected(Items[3]));
    // A refresh after the items changed makes the rows again.
    Items.erase(Items.begin());
    List->RequestListRefresh();
    Paint();
    EXPECT_EQ(PaintedTexts().front(), "1");
    // Ten from the set-up and ten after the refresh; the click made none.
    EXPECT_EQ(Generated, 20);
}
} // namespace BwListViewTest
