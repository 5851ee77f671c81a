/*
 * Checks the combos screen from its list to its pictures. Opening the overlay builds a panel whose
 * rows come from the rules' combos plus the profile's extra keys, with the made and favourite
 * marks taken from the profile. Filters, search and favourites then decide which rows are shown
 * and in what order, and a click opens a card or calls the place hook. The cases therefore set the
 * profile first, open the overlay next, and paint again before looking for changed text.
 */
#include "MenuScreens/SBwCombosPanel.h"

#include "Application/SlateApplication.h"
#include "Match/BwRecordHooksSetup.h"
#include "Players/BwBuildCosts.h"
#include "Profile/BwComboKeys.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Textures/Texture2D.h"
#include "Theme/BwThemedNames.h"
#include "UIGoldenSupport.h"
#include "UITestSupport.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/Input/SEditableTextBox.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using FRowPtr = SBwCombosPanel::FRowPtr;

// The combos screen over the shipped rules (merging as the game does) and this run's profile, which starts with no
// combo made and none a favourite and is put back so afterwards.
class SBwCombosPanelTest : public BwUITest::FUITest
{
protected:
    void SetUp() override
    {
        FUITest::SetUp();
        // The game installs how towers merge at start-up; the combos' specs need it.
        BwInstallRecordHooks();
        Rules.Reset(LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble"));
        ASSERT_TRUE(Rules);
        // An earlier case or run may have left combos in the profile, so each case starts by
        // emptying it.
        SetProfile({}, {});
    }
    void TearDown() override
    {
        // The screen goes first, so that no open panel is left showing a profile that has been
        // emptied under it.
        FBwViewportWidget::RemoveAndFocusGame(Overlay);
        SetProfile({}, {});
        FUITest::TearDown();
    }
    // Replaces both lists whole and saves them. Call it before Open, so that the panel is built
    // from them. A failed save ends only this function, not the calling test, as a gtest ASSERT
    // just returns.
    static void SetProfile(const TArray<FString>& Made, const TArray<FString>& Favourites)
    {
        UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
        Profile->Combos = Made;
        Profile->FavouriteCombos = Favourites;
        ASSERT_TRUE(UBwPlayerProfile::Save(Profile));
    }
    // Opens the overlay and returns its panel. The default arguments are those of the menus;
    // bInGame makes clicks place combos, and bEndless says whether towers kept for endless games
    // may be placed. The place hook notes the key and closes the overlay, so a test that goes on
    // after a placing has to open it again and use the new panel.
    SBwCombosPanel& Open(const bool bInGame = false, const bool bEndless = true)
    {
        BwGetCombosOverlay(Overlay);
        FBwCombosOverlay::Open(Overlay, Viewport, FLinearColor(1.0f, 0.8f, 0.3f, 1.0f), nullptr, Rules.Get(), bInGame,
                               bEndless, nullptr,
                               SBwCombosPanel::FOnPlaceCombo::CreateLambda(
                                   [this](const FRowPtr& Row)
                                   {
                                       Placed.push_back(Row->Key);
                                       FBwViewportWidget::RemoveAndFocusGame(Overlay);
                                   }),
                               {});
        Paint();
        Paint();
        return *Overlay->GetPanel();
    }
    // The keys of the rules' combos (a fresh panel's rows), in their order.
    TArray<FString> RuleKeys()
    {
        TArray<FString> Keys;
        for (const TArray<int32>& Combo : BwListAllCombos(*Rules))
        {
            TArray<int32> Towers = Combo;
            if (Towers.size() == 1)
            {
                // The rules list a combo of one kind as a single tower, but its key is that of
                // two: {3} becomes {3, 3}. Without this the keys would not match the rows' keys.
                Towers.push_back(Towers.front());
            }
            Keys.push_back(BwComboKeyOfTowers(Towers, *Rules));
        }
        return Keys;
    }
    // Turns rows into keys, so that one comparison checks both which rows are there and their
    // order.
    static TArray<FString> KeysOf(const TArray<FRowPtr>& Rows)
    {
        TArray<FString> Keys;
        for (const FRowPtr& Row : Rows)
        {
            Keys.push_back(Row->Key);
        }
        return Keys;
    }
    // Types the query into the search box, as the player does.
    void Search(const SBwCombosPanel& Panel, const FString& Query)
    {
        FSlateApplication::Get().SetKeyboardFocus(Panel.GetSearchBox(), EFocusCause::SetDirectly);
        // Clears the previous query first; typing alone would add to it.
        Panel.GetSearchBox()->SetText(FText::GetEmpty());
        // Typing an empty string would send no key at all, so one letter is typed and deleted to
        // reach the empty box through real key input.
        if (Query.IsEmpty())
        {
            Type("x");
            TapKey(EKeys::BackSpace);
            return;
        }
        Type(*Query);
    }
    // Looks in the elements of the last paint, so call Paint after a change or the old text is
    // found.
    bool Painted(const std::string_view Text) const { return BwUITest::FindTextElement(Elements, Text) != nullptr; }

    TStrongObjectPtr<UBwGameRules> Rules;
    TSharedPtr<FBwCombosOverlay> Overlay;
    TArray<FString> Placed;
};

TEST_F(SBwCombosPanelTest, TheListHoldsEveryComboOfTheRolesAndTheProfilesExtraKeysThatParse)
{
    const int64 K = static_cast<int64>(BwFirstTowerOfEachRole(*Rules).size());
    ASSERT_GE(K, 5);
    // Singles, pairs and triples of K roles: with K = 5 that is 5 + 10 + 10 = 25 rows.
    const int64 FromRoles = K + K * (K - 1) / 2 + K * (K - 1) * (K - 2) / 6;
    {
        const SBwCombosPanel& Panel = Open();
        EXPECT_EQ(static_cast<int64>(Panel.GetAllRows().size()), FromRoles);
        EXPECT_EQ(Panel.GetMadeCount(), 0);
        EXPECT_FALSE(Panel.IsMadeOnly()) << "with nothing made, every combo is listed";
        EXPECT_EQ(Panel.GetShownRows().size(), Panel.GetAllRows().size());
        EXPECT_TRUE(Painted(FString::Printf("0 of %s made", *FText::AsNumber(FromRoles).ToString())));
        EXPECT_TRUE(Painted("Right-click a combo for its level 1 card."));
        EXPECT_TRUE(Painted("Tower: any"));
    }
    FBwViewportWidget::RemoveAndFocusGame(Overlay);
    // A made rules combo in another letter case, a four-role key (parses, not in the list), one that doesn't parse.
    const TArray<FString> Keys = RuleKeys();
    const TArray<int32> Roles = BwFirstTowerOfEachRole(*Rules);
    // The list stops at triples, so a key of four different roles is valid but has no row of its
    // own in the rules' part.
    const FString FourRoles = BwComboKeyOfTowers({Roles[0], Roles[1], Roles[2], Roles[3]}, *Rules);
    // Keys[K] is the first pair, as the K singles come first. In capitals it must still mark the
    // rules' own row as made and not add a second one. Only the four-role key adds a row, hence
    // FromRoles + 1, and the nonsense key adds none.
    SetProfile({Keys[K].ToUpper(), FourRoles, "Nonsense+Burn"}, {});
    const SBwCombosPanel& Panel = Open();
    ASSERT_EQ(static_cast<int64>(Panel.GetAllRows().size()), FromRoles + 1);
    EXPECT_EQ(Panel.GetAllRows().back()->Key, FourRoles);
    EXPECT_EQ(Panel.GetMadeCount(), 2);
    // With something made, the screen opens on the made combos alone, the reverse of the empty
    // profile above.
    EXPECT_TRUE(Panel.IsMadeOnly());
    EXPECT_EQ(KeysOf(Panel.GetShownRows()), (TArray<FString>{Keys[K], FourRoles}));
    EXPECT_TRUE(Painted(FString::Printf("2 of %s made", *FText::AsNumber(FromRoles + 1).ToString())));
}

TEST_F(SBwCombosPanelTest, RowsCarryTheirPartsNamesAndCosts)
{
    const SBwCombosPanel& Panel = Open();
    const TArray<int32> Roles = BwFirstTowerOfEachRole(*Rules);
    const FRowPtr& Single = Panel.GetAllRows().front();
    EXPECT_EQ(Single->Towers, (TArray<int32>{Roles[0], Roles[0]})) << "a combo of one kind is two of it";
    EXPECT_EQ(Single->TowerNames, BwRulesTowerName(Rules.Get(), Roles[0]) + " only");
    EXPECT_EQ(Single->Cost, BwSumTowerCosts(Single->Towers, Rules.Get()));
    // The rows keep the order of singles, pairs, triples, so the index equal to the number of
    // roles is the first pair.
    const FRowPtr& Pair = Panel.GetAllRows()[Roles.size()];
    EXPECT_EQ(Pair->Towers, (TArray<int32>{Roles[0], Roles[1]}));
    EXPECT_EQ(Pair->TowerNames,
              BwRulesTowerName(Rules.Get(), Roles[0]) + " + " + BwRulesTowerName(Rules.Get(), Roles[1]));
    EXPECT_FALSE(Pair->Spec.DisplayName.IsEmpty());
    // An index just below or just past the towers, or no rules at all, gives a name to show and
    // not a crash.
    EXPECT_EQ(BwRulesTowerName(Rules.Get(), -1), "?");
    EXPECT_EQ(BwRulesTowerName(Rules.Get(), static_cast<int32>(Rules->Towers.size())), "?");
    EXPECT_EQ(BwRulesTowerName(nullptr, 0), "?");
}

TEST_F(SBwCombosPanelTest, FiltersSearchAndTheTowerButtonChooseTheRowsShown)
{
    const TArray<FString> Keys = RuleKeys();
    const TArray<int32> Roles = BwFirstTowerOfEachRole(*Rules);
    const int32 K = static_cast<int32>(Roles.size());
    // The first role alone, the first pair and the first triple are made.
    SetProfile({Keys[0], Keys[K], Keys[K + K * (K - 1) / 2]}, {});
    SBwCombosPanel& Panel = Open();
    EXPECT_EQ(Panel.GetShownRows().size(), 3u);
    // Made-only is turned off before searching, so it is the search itself that leaves out the
    // combos not made.
    Panel.FlipMadeOnly();
    EXPECT_EQ(Panel.GetShownRows().size(), Panel.GetAllRows().size());

    // A search finds made combos only, by their name or their towers' names, in any letter case.
    const FString FirstTower = BwRulesTowerName(Rules.Get(), Roles[0]);
    Search(Panel, FirstTower.ToLower());
    EXPECT_EQ(KeysOf(Panel.GetShownRows()), (TArray<FString>{Keys[0], Keys[K], Keys[K + K * (K - 1) / 2]}));
    const FString SecondTower = BwRulesTowerName(Rules.Get(), Roles[1]);
    Search(Panel, SecondTower.ToUpper());
    // The single of the first role drops out, as the second tower is not in its name.
    EXPECT_EQ(KeysOf(Panel.GetShownRows()), (TArray<FString>{Keys[K], Keys[K + K * (K - 1) / 2]}));
    Search(Panel, "   ");
    EXPECT_EQ(Panel.GetShownRows().size(), Panel.GetAllRows().size()) << "spaces alone filter nothing";
    Search(Panel, FString());

    // The tower button walks every role tower and back to any; a tower lists the combos that have it.
    for (int32 Step = 0; Step < K; ++Step)
    {
        Panel.StepTowerFilter();
        EXPECT_EQ(Panel.GetTowerFilter(), Step);
        // Each tower is in its own single, in K - 1 pairs and in (K - 1) * (K - 2) / 2 triples:
        // with K = 5 that is 1 + 4 + 6 = 11.
        EXPECT_EQ(static_cast<int32>(Panel.GetShownRows().size()), 1 + (K - 1) + (K - 1) * (K - 2) / 2);
    }
    Paint();
    EXPECT_TRUE(Painted(FString("Tower: ") + BwRulesTowerName(Rules.Get(), Roles[K - 1])));
    // One step past the last role goes back to -1, which stands for any tower.
    Panel.StepTowerFilter();
    EXPECT_EQ(Panel.GetTowerFilter(), -1);
    Paint();
    EXPECT_TRUE(Painted("Tower: any"));

    Panel.FlipSignatureOnly();
    for (const FRowPtr& Row : Panel.GetShownRows())
    {
        EXPECT_TRUE(Row->bSignature) << *Row->Key;
    }
}

TEST_F(SBwCombosPanelTest, FavouritesComeFirstInTheListsOrderAndAreSavedAtOnce)
{
    const TArray<FString> Keys = RuleKeys();
    SetProfile({Keys[0], Keys[1], Keys[2], Keys[3], Keys[4], Keys[5]}, {});
    SBwCombosPanel& Panel = Open();
    // The key is given in small letters to show that a favourite is found whatever its case, and
    // saved so that the profile knows it by the usual spelling.
    EXPECT_TRUE(Panel.SetFavourite(Keys[4].ToLower(), true));
    EXPECT_EQ(KeysOf(Panel.GetShownRows()), (TArray<FString>{Keys[4], Keys[0], Keys[1], Keys[2], Keys[3], Keys[5]}));
    EXPECT_TRUE(UBwPlayerProfile::Get()->IsFavouriteCombo(Keys[4])) << "saved at once";
    EXPECT_TRUE(Panel.SetFavourite(Keys[2], true));
    // Favourites stand in the list's order, not in the order they were chosen: 2 comes before 4
    // although 4 was marked first.
    EXPECT_EQ(KeysOf(Panel.GetShownRows()), (TArray<FString>{Keys[2], Keys[4], Keys[0], Keys[1], Keys[3], Keys[5]}));
    // The result says whether the combo now is as asked, not whether anything changed, so a repeat
    // is also true.
    EXPECT_TRUE(Panel.SetFavourite(Keys[2], true)) << "already so";
    EXPECT_TRUE(Panel.SetFavourite(Keys[4], false));
    // A combo that is no longer a favourite returns to its own place in the list, here between 3
    // and 5.
    EXPECT_EQ(KeysOf(Panel.GetShownRows()), (TArray<FString>{Keys[2], Keys[0], Keys[1], Keys[3], Keys[4], Keys[5]}));
    // A combo not made, or no combo at all, can't be a favourite.
    EXPECT_FALSE(Panel.SetFavourite(Keys[6], true));
    EXPECT_FALSE(Panel.SetFavourite("Nonsense", true));
    // The last two made that aren't favourites: entries 5 and 4 (entry 2 already is).
    Panel.FavouriteLastMade(2);
    // The profile keeps favourites in the order they were marked, working back from the last made:
    // 2 was there, then come 5 and 4.
    EXPECT_EQ(UBwPlayerProfile::Get()->FavouriteCombos, (TArray<FString>{Keys[2], Keys[5], Keys[4]}));
    FBwViewportWidget::RemoveAndFocusGame(Overlay);
    const SBwCombosPanel& Again = Open();
    // The reopened screen reads the saved favourites but sorts them by the list again, so 2, 5, 4
    // is shown as 2, 4, 5.
    EXPECT_EQ(KeysOf(Again.GetShownRows()), (TArray<FString>{Keys[2], Keys[4], Keys[5], Keys[0], Keys[1], Keys[3]}));
}

TEST_F(SBwCombosPanelTest, EscapeClosesTheLockerFirstAndTheCombosKeyClosesUnlessTheSearchHasTheKeys)
{
    SBwCombosPanel& Panel = Open();
    Panel.OpenLocker();
    Paint();
    EXPECT_TRUE(Panel.IsLockerOpen());
    EXPECT_TRUE(Painted("Back to combos"));
    // The first Escape is for the locker alone; the overlay below must stay open and get the focus
    // back, or the next key would miss it.
    EXPECT_TRUE(TapKey(EKeys::Escape));
    EXPECT_FALSE(Panel.IsLockerOpen());
    EXPECT_TRUE(Overlay->IsOpen());
    EXPECT_TRUE(Panel.HasKeyboardFocus()) << "the keys come back to the screen";

    // Typed into the search, the "Combos" key is a letter of it; the box takes 64 at most.
    FSlateApplication::Get().SetKeyboardFocus(Panel.GetSearchBox(), EFocusCause::SetDirectly);
    EXPECT_TRUE(Type("c"));
    // Type sends the character and TapKey the key press. Both have to stop at the search box, as
    // the press is what would close the screen.
    EXPECT_TRUE(TapKey(EKeys::C));
    EXPECT_TRUE(Overlay->IsOpen());
    EXPECT_TRUE(Type(std::string(100, 'x')));
    EXPECT_EQ(Panel.GetSearchBox()->GetText().ToString().Len(), SBwCombosPanel::MaxSearchLength);
    // With the focus on the overlay's own widget and not the search box, the same key now closes
    // the screen.
    FSlateApplication::Get().SetKeyboardFocus(Overlay->Widget, EFocusCause::SetDirectly);
    EXPECT_TRUE(TapKey(EKeys::C));
    EXPECT_FALSE(Overlay->IsOpen());

    Open();
    EXPECT_TRUE(TapKey(EKeys::Escape));
    EXPECT_FALSE(Overlay->IsOpen());
}

TEST_F(SBwCombosPanelTest, OverAMatchAClickPlacesAMadeComboUnlessItMayNotBePlacedHere)
{
    const TArray<FString> Keys = RuleKeys();
    // The Bank is kept for endless games.
    const auto Bank = std::find_if(Rules->Towers.begin(), Rules->Towers.end(),
                                   [](const auto& Tower) { return Tower && Tower->bEndlessOnly; });
    ASSERT_NE(Bank, Rules->Towers.end());
    // The combos name towers by their index in the rules, so the iterator is turned into one.
    const int32 BankIndex = static_cast<int32>(Bank - Rules->Towers.begin());
    const TArray<int32> Roles = BwFirstTowerOfEachRole(*Rules);
    // The pair below is made of role towers, so the Bank has to be the first tower of its role to
    // be in the list.
    ASSERT_NE(std::find(Roles.begin(), Roles.end(), BankIndex), Roles.end());
    // The partner is the first role, or the second when the Bank itself is the first, so the two
    // parts differ.
    const FString BankPair = BwComboKeyOfTowers({Roles[0] == BankIndex ? Roles[1] : Roles[0], BankIndex}, *Rules);
    SetProfile({Keys[0], BankPair}, {});

    SBwCombosPanel& Menu = Open();
    Menu.OnCardClicked(Menu.GetShownRows().front());
    EXPECT_TRUE(Placed.empty()) << "the menus only show the card";
    Paint();
    EXPECT_FALSE(Painted("Right-click a combo for its level 1 card."));
    FBwViewportWidget::RemoveAndFocusGame(Overlay);

    SBwCombosPanel& Quick = Open(true, false);
    // Looks through all the rows, since a combo not made is hidden from the shown ones. The key
    // must be in the list, as the result is used unchecked. The row comes back as a shared pointer
    // by value, so it stays alive when a click closes the overlay.
    const auto Find = [](const SBwCombosPanel& Panel, const FString& Key)
    {
        return *std::find_if(Panel.GetAllRows().begin(), Panel.GetAllRows().end(),
                             [&Key](const FRowPtr& Row) { return Row->Key == Key; });
    };
    // The two clicks that must not place come before the one that does, because placing closes the
    // overlay.
    Quick.OnCardClicked(Find(Quick, BankPair));
    EXPECT_TRUE(Placed.empty()) << "a quick game can't place a Bank";
    Paint();
    EXPECT_TRUE(Painted("Endless games only (the Bank)"));
    Quick.OnCardClicked(Find(Quick, Keys[1]));
    EXPECT_TRUE(Placed.empty()) << "a combo not made opens its card";
    Quick.OnCardClicked(Find(Quick, Keys[0]));
    EXPECT_EQ(Placed, (TArray<FString>{Keys[0]}));
    EXPECT_FALSE(Overlay->IsOpen());

    SBwCombosPanel& Endless = Open(true, true);
    // Opening the card in an endless game shows the place button with the summed cost of the
    // pair's towers, the same pair that the quick game refused.
    Endless.OpenCard(Find(Endless, BankPair));
    Paint();
    EXPECT_TRUE(Painted(
        FString::Printf("Place it (%s gold)",
                        *FText::AsNumber(BwSumTowerCosts(Find(Endless, BankPair)->Towers, Rules.Get())).ToString())));
    Endless.OnCardClicked(Find(Endless, BankPair));
    // Placed gathers keys over all the openings in this test, so the key from the quick game is
    // still in front.
    EXPECT_EQ(Placed, (TArray<FString>{Keys[0], BankPair}));
}

TEST_F(SBwCombosPanelTest, ALeftHintStaysWhenTheMouseHasMovedOnToAnother)
{
    SBwCombosPanel& Panel = Open();
    // The geometries differ only in width and stand for two widgets. The number given with a hint
    // names the widget that owns it.
    const FGeometry First(FVector2D(20.0, 10.0), FVector2D(100.0, 200.0), 1.0f);
    const FGeometry Second(FVector2D(20.0, 10.0), FVector2D(300.0, 200.0), 1.0f);
    Panel.ShowHoverHint(FText::FromString("First"), First, 1);
    Panel.ShowHoverHint(FText::FromString("Second"), Second, 2);
    // The first widget's leave arrives after the second one's enter. Its number no longer matches
    // the hint shown, so the hint stays; only owner 2 can hide it.
    Panel.HideHoverHint(1);
    EXPECT_TRUE(Panel.IsHintShown());
    EXPECT_EQ(Panel.GetHintText().ToString(), "Second");
    Panel.HideHoverHint(2);
    EXPECT_FALSE(Panel.IsHintShown());
    Panel.ShowHoverHint(FText::FromString("Again"), Second, 3);
    Panel.OpenLocker();
    EXPECT_FALSE(Panel.IsHintShown()) << "the locker hides the hint";
}

TEST_F(SBwCombosPanelTest, TheStarAndTheHeartAreDrawnIntoTheirAlpha)
{
    // When bPartly is set, Alpha is not read: the texel lies on an edge and need only be between
    // clear and full.
    struct FTexel
    {
        bool bStar;
        int32 X;
        int32 Y;
        uint8 Alpha;
        bool bPartly;
    };
    // Corners are clear and the centre full. Down column 31 the star is clear at 5, partly covered
    // at 6 and full at 9, which pins its upper tip. At row 56 it is clear in the middle but full
    // at 16 and 47, between and on its lower points; those columns mirror each other, as 16 + 47 =
    // 63. The heart is clear at (31, 8) while its lobes have already begun at row 4, which shows
    // the notch.
    const FTexel Texels[] = {
        {true, 0, 0, 0, false},     {true, 63, 0, 0, false},    {true, 0, 63, 0, false},    {true, 63, 63, 0, false},
        {true, 31, 31, 255, false}, {true, 31, 5, 0, false},    {true, 31, 6, 0, true},     {true, 31, 9, 255, false},
        {true, 31, 56, 0, false},   {true, 16, 56, 255, false}, {true, 47, 56, 255, false}, {false, 0, 0, 0, false},
        {false, 63, 0, 0, false},   {false, 0, 63, 0, false},   {false, 63, 63, 0, false},  {false, 31, 31, 255, false},
        {false, 31, 8, 0, false},   {false, 16, 4, 0, true},    {false, 47, 4, 0, true},
    };
    // The strong pointers keep the textures from being garbage collected while their pixels are
    // read.
    TStrongObjectPtr<UTexture2D> Star(BwCombosPanelLocal::MakeShapeTexture(true));
    TStrongObjectPtr<UTexture2D> Heart(BwCombosPanelLocal::MakeShapeTexture(false));
    ASSERT_EQ(Star->GetSizeX(), 64);
    ASSERT_EQ(Heart->GetSizeY(), 64);
    for (const FTexel& Texel : Texels)
    {
        // Pixels are stored row by row, 64 to a row: (31, 9) is 64 * 9 + 31 = 607. Red and blue
        // stay at 255 even where the texel is clear, so the shape is in the alpha alone.
        const FColor Colour = (Texel.bStar ? Star : Heart)->GetPixels()[static_cast<size_t>(64 * Texel.Y + Texel.X)];
        EXPECT_EQ(Colour.R, 255);
        EXPECT_EQ(Colour.B, 255);
        if (Texel.bPartly)
        {
            EXPECT_GT(Colour.A, 0) << (Texel.bStar ? "star " : "heart ") << Texel.X << ", " << Texel.Y;
            EXPECT_LT(Colour.A, 255) << (Texel.bStar ? "star " : "heart ") << Texel.X << ", " << Texel.Y;
        }
        else
        {
            EXPECT_EQ(Colour.A, Texel.Alpha) << (Texel.bStar ? "star " : "heart ") << Texel.X << ", " << Texel.Y;
        }
    }
    // Each shape is made once per panel.
    SBwCombosPanel& Panel = Open();
    // Counted after the first paints. Asking for the star twice must give the same brush and add
    // no texture.
    const size_t Kept = Panel.GetKeptTextures().size();
    EXPECT_EQ(Panel.GetShapeBrush(true), Panel.GetShapeBrush(true));
    EXPECT_EQ(Panel.GetKeptTextures().size(), Kept);
    EXPECT_EQ(Panel.GetTowerIconBrush(EBwTowerRole::Burn), nullptr) << "no theme, no icons";
}

// Over a match at 1920 x 1080 the screen keeps clear of the tower card at the left: its box starts past it.
TEST_F(SBwCombosPanelTest, OverAMatchTheScreenDocksBesideTheHudsWindows)
{
    BwGetCombosOverlay(Overlay);
    // The last argument answers the HUD windows as shares of the screen from 0 to 1, so the card
    // here covers 24 to 624 of 1920 units.
    FBwCombosOverlay::Open(
        Overlay, Viewport, FLinearColor(1.0f, 0.8f, 0.3f, 1.0f), nullptr, Rules.Get(), true, true, nullptr, {},
        [] { return TArray<FBox2D>{FBox2D(FVector2D(24.0 / 1920.0, 0.2), FVector2D(624.0 / 1920.0, 0.9))}; });
    Paint();
    Paint();
    const SBwCombosPanel& Panel = *Overlay->GetPanel();
    const FBwComboDockLayout Layout = Panel.GetDockLayout();
    // The card ends at 624; a gap of 16 and a margin of 16 put the box at 656. With 16 kept free
    // at the right, 1920 - 656 - 16 = 1248 is left for it.
    EXPECT_FLOAT_EQ(Layout.PanelWidth, 1248.0f);
    EXPECT_FLOAT_EQ(Layout.Margin.Left, 656.0f);
    const FSlateDrawElement* const Title = BwUITest::FindTextElement(Elements, "Combos");
    ASSERT_NE(Title, nullptr);
    EXPECT_GT(Title->Position.X, 656.0) << "the title stands right of the card";
    // The point is left of the box at 656. The click must be handled, so that it doesn't fall
    // through to the match, and must not close the screen.
    EXPECT_TRUE(Click(FVector2D(300.0, 500.0))) << "the dimmed area beside the screen takes the click";
    EXPECT_TRUE(Overlay->IsOpen());
}

// Over a match the screen docks between the HUD's windows, here the tower card at the left and a tower window at
// the right of a screen 1920 units wide (the 1280 x 720 picture), each given as a share of the screen; at the
// smallest interface size the title screen's 1560-wide screen shows whole, smaller.
TEST_F(SBwCombosPanelTest, PicturesDockedOverAMatchAndAtTheSmallestInterfaceSize)
{
    // Set before opening, as the overlay is laid out and painted for the viewport's size at that
    // time.
    SetViewportSize(BwUITest::PictureSize.X, BwUITest::PictureSize.Y);
    BwGetCombosOverlay(Overlay);
    FBwCombosOverlay::Open(
        Overlay, Viewport, FLinearColor(1.0f, 0.8f, 0.3f, 1.0f), nullptr, Rules.Get(), true, true, nullptr, {},
        []
        {
            return TArray<FBox2D>{FBox2D(FVector2D(24.0 / 1920.0, 0.2), FVector2D(624.0 / 1920.0, 0.9)),
                                  FBox2D(FVector2D(1500.0 / 1920.0, 0.1), FVector2D(1896.0 / 1920.0, 0.6))};
        });
    Paint();
    Paint();
    const FBwComboDockLayout Layout = Overlay->GetPanel()->GetDockLayout();
    EXPECT_FLOAT_EQ(Layout.Margin.Left, 656.0f);
    // The free 812 between the windows' margins is less than the fewest 880: the box keeps 880 and is shrunk
    // to fit.
    EXPECT_FLOAT_EQ(Layout.PanelWidth, 880.0f);
    // The right window starts at 1500, and the gap of 16 puts the free area's end at 1484. The
    // margin is the 436 from there to the screen's edge plus 16, so 452, and the free width is
    // 1484 - 16 - 656 = 812.
    EXPECT_FLOAT_EQ(Layout.Margin.Right, 1920.0f - 1484.0f + 16.0f);
    EXPECT_TRUE(BwUITest::MatchesUIGolden("CombosDocked", Elements, "Tests/MenuScreens/Fixtures"));
    FBwViewportWidget::RemoveAndFocusGame(Overlay);

    // The scale belongs to the application and not to this test, so it is put back to 1 below;
    // otherwise later cases would be laid out at 0.75.
    FSlateApplication::Get().SetApplicationScale(0.75f);
    Open();
    EXPECT_TRUE(BwUITest::MatchesUIGolden("CombosScale75", Elements, "Tests/MenuScreens/Fixtures"));
    FSlateApplication::Get().SetApplicationScale(1.0f);
}

// The screen at 1280 x 720 with three combos made (one a favourite, one a signature tower), a made signature's
// card, and the locker inside it.
TEST_F(SBwCombosPanelTest, Pictures)
{
    SetViewportSize(BwUITest::PictureSize.X, BwUITest::PictureSize.Y);
    // Held as a shared pointer outside the block, because its key is needed after the panel that
    // made the row has closed.
    FRowPtr Signature;
    {
        const SBwCombosPanel& Panel = Open();
        const auto Found = std::find_if(Panel.GetAllRows().begin(), Panel.GetAllRows().end(),
                                        [](const FRowPtr& Row) { return Row->bSignature; });
        ASSERT_NE(Found, Panel.GetAllRows().end());
        Signature = *Found;
    }
    FBwViewportWidget::RemoveAndFocusGame(Overlay);
    const TArray<FString> Keys = RuleKeys();
    // The middle key is both made and favourite, as only a made combo can be a favourite.
    SetProfile({Keys[0], Keys[Keys.size() / 2], Signature->Key}, {Keys[Keys.size() / 2]});
    SBwCombosPanel& Panel = Open();
    EXPECT_TRUE(BwUITest::MatchesUIGolden("Combos", Elements, "Tests/MenuScreens/Fixtures"));
    Panel.OpenCardByKey(Signature->Key);
    Paint();
    Paint();
    EXPECT_TRUE(BwUITest::MatchesUIGolden("CombosSignatureCard", Elements, "Tests/MenuScreens/Fixtures"));
    Panel.OpenLocker();
    Paint();
    Paint();
    EXPECT_TRUE(BwUITest::MatchesUIGolden("CombosLocker", Elements, "Tests/MenuScreens/Fixtures"));
}

// A recipe's parts keep the full size up to four and shrink from five on so that together they stay about four
// wide; a combo not made shows a "?" for every part and for the result, which keeps the full size.
TEST_F(SBwCombosPanelTest, ARecipesPartsShrinkFromFivePartsOnAndTheResultKeepsItsSize)
{
    SBwCombosPanel& Panel = Open();
    struct FCase
    {
        int32 Parts;
        bool bMade;
        float PartSize;
    };
    // The size is 40 up to four parts, then 40 * 4 / parts: 5 gives 32, 8 gives 20 and 40 gives 4,
    // so the parts together stay 160 wide. The unmade case of five shows that the "?" parts follow
    // the same sizes.
    const FCase Cases[] = {{3, true, 40.0f}, {5, true, 32.0f}, {8, true, 20.0f}, {40, true, 4.0f}, {5, false, 32.0f}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Parts);
        SBwCombosPanel::FRow Row;
        Row.Towers = TArray<int32>(static_cast<size_t>(Case.Parts), 0);
        Row.bMade = Case.bMade;
        Row.Spec = Rules->Towers[0]->Spec;
        const TSharedRef<SWidget> Picture = Panel.MakeRecipePicture(Row, 40.0f, false);
        // Desired sizes are worked out in the prepass; the picture is never painted here, so
        // without this call there would be none to read.
        Picture->SlatePrepass(1.0f);
        const FChildren* const Slots = Picture->GetChildren();
        ASSERT_NE(Slots, nullptr);
        // The parts with a symbol after each, then the result.
        ASSERT_EQ(Slots->Num(), 2 * Case.Parts + 1);
        for (int32 Part = 0; Part < Case.Parts; ++Part)
        {
            // Parts are at the even places with a symbol after each: for three parts they are 0, 2
            // and 4, and the result is at 6.
            EXPECT_EQ(Slots->GetChildAt(2 * Part)->GetDesiredSize(), FVector2D(Case.PartSize, Case.PartSize));
        }
        const FVector2D Result = Slots->GetChildAt(2 * Case.Parts)->GetDesiredSize();
        EXPECT_EQ(Result.Y, 40.0);
        EXPECT_EQ(Result.X == 40.0, !Case.bMade) << "a made result is as wide as its hats make it";
    }
}

// A result's hats shrink to fit its height from three on: two make badges of 18 and a box 50.8 wide, four of 9 and
// a box 45.4 wide, none of 18 and an empty column.
TEST_F(SBwCombosPanelTest, AResultsHatsShrinkFromThreeOnAndWidenItsBox)
{
    SBwCombosPanel& Panel = Open();
    // The hats share 36 of the height, each at most 18, so two get 18 and four get 9. The column
    // beside the picture is 0.6 of a badge wide: 40 + 10.8 = 50.8 and 40 + 5.4 = 45.4. With no
    // hats the badge size stays 18 and the empty column keeps its width.
    const std::pair<int32, double> Cases[] = {{2, 50.8}, {4, 45.4}, {0, 50.8}};
    for (const auto& [Hats, Width] : Cases)
    {
        SCOPED_TRACE(Hats);
        SBwCombosPanel::FRow Row;
        Row.bMade = true;
        Row.Spec = Rules->Towers[0]->Spec;
        // Default layers are enough, as the case depends on how many hats there are and not on
        // which.
        Row.Spec.Hats = TArray<FBwHatLayer>(static_cast<size_t>(Hats));
        const TSharedRef<SWidget> Result = Panel.MakeResultPicture(Row, 40.0f);
        Result->SlatePrepass(1.0f);
        EXPECT_NEAR(Result->GetDesiredSize().X, Width, 1e-4);
        EXPECT_EQ(Result->GetDesiredSize().Y, 40.0);
    }
}

} // namespace
