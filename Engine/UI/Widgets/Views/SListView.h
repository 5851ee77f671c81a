#pragma once

#include "Widgets/Views/STableViewBase.h"

#include <algorithm>
#include <utility>

// A list of items, each shown as a row widget that OnGenerateRow makes when its item comes into view (and that
// is dropped when it leaves): a thousand items make only the rows that show. The items are the caller's array,
// read at every paint; RequestListRefresh makes the rows again after the items changed. A click on a row
// selects its item (one at a time, unless selection is off) and is reported; scrolling is reported too.
template <class ItemType>
class SListView : public STableViewBase
{
public:
    DECLARE_DELEGATE_RetVal_TwoParams(TSharedRef<ITableRow>, FOnGenerateRow, ItemType,
                                      const TSharedRef<STableViewBase>&);
    DECLARE_DELEGATE_OneParam(FOnMouseButtonClick, ItemType);
    DECLARE_DELEGATE_TwoParams(FOnSelectionChanged, ItemType, ESelectInfo::Type);

    BW_BEGIN_ARGS(SListView)
    BW_ARGUMENT(const TArray<ItemType>*, ListItemsSource, nullptr)
    BW_EVENT(FOnGenerateRow, OnGenerateRow)
    BW_ARGUMENT(ESelectionMode::Type, SelectionMode, ESelectionMode::Single)
    BW_EVENT(FOnMouseButtonClick, OnMouseButtonClick)
    BW_EVENT(FOnSelectionChanged, OnSelectionChanged)
    BW_EVENT(FOnTableViewScrolled, OnListViewScrolled)
    // 0: the first row's height.
    BW_ARGUMENT(float, ItemHeight, 0.0f)
    BW_ARGUMENT(float, WheelScrollAmount, 48.0f)
    BW_END_ARGS()

    void Construct(const FArguments& InArgs)
    {
        Items = InArgs._ListItemsSource;
        OnGenerateRow = InArgs._OnGenerateRow;
        SelectionMode = InArgs._SelectionMode;
        OnMouseButtonClick = InArgs._OnMouseButtonClick;
        OnSelectionChanged = InArgs._OnSelectionChanged;
        ConstructTableView(InArgs._ItemHeight, InArgs._OnListViewScrolled, InArgs._WheelScrollAmount);
    }

    void SetItemsSource(const TArray<ItemType>* InItems)
    {
        Items = InItems;
        RequestListRefresh();
    }
    bool IsItemSelected(const ItemType& Item) const { return bHasSelection && Selection == Item; }
    TArray<ItemType> GetSelectedItems() const
    {
        return bHasSelection ? TArray<ItemType>{Selection} : TArray<ItemType>();
    }
    void SetSelection(const ItemType& Item, const ESelectInfo::Type SelectInfo = ESelectInfo::Direct)
    {
        if (SelectionMode == ESelectionMode::None)
        {
            return;
        }
        Selection = Item;
        bHasSelection = true;
        OnSelectionChanged.ExecuteIfBound(Item, SelectInfo);
    }
    void ClearSelection()
    {
        bHasSelection = false;
        Selection = ItemType();
    }
    // The row made for an item in view, or null.
    TSharedPtr<ITableRow> WidgetFromItem(const ItemType& Item) const
    {
        for (const auto& Entry : RowCache)
        {
            if (Entry.first == Item)
            {
                return Entry.second;
            }
        }
        return nullptr;
    }
    // The item of a row in view; false when the row shows none.
    bool ItemFromRow(const SWidget& Row, ItemType& OutItem) const
    {
        for (const auto& Entry : RowCache)
        {
            if (Entry.second->AsWidget().get() == &Row)
            {
                OutItem = Entry.first;
                return true;
            }
        }
        return false;
    }

    // A row was clicked (the rows call it).
    void OnRowClicked(const SWidget& Row)
    {
        ItemType Item;
        if (!ItemFromRow(Row, Item))
        {
            return;
        }
        SetSelection(Item, ESelectInfo::OnMouseClick);
        OnMouseButtonClick.ExecuteIfBound(Item);
    }
    bool IsRowSelected(const SWidget& Row) const
    {
        ItemType Item;
        return bHasSelection && ItemFromRow(Row, Item) && Item == Selection;
    }

protected:
    int32 GetNumItems() const override { return Items ? static_cast<int32>(Items->size()) : 0; }

    TSharedRef<ITableRow> GetRowForIndex(const int32 ItemIndex) override
    {
        const ItemType& Item = (*Items)[static_cast<size_t>(ItemIndex)];
        if (RowsBuiltThisFrame++ == 0)
        {
            // The rows of the last frame become the ones to reuse.
            std::swap(RowCache, PreviousRows);
            RowCache.clear();
        }
        const auto Matches = [&Item](const auto& Entry) { return Entry.first == Item; };
        if (const auto Built = std::find_if(RowCache.begin(), RowCache.end(), Matches); Built != RowCache.end())
        {
            return Built->second;
        }
        if (const auto Reused = std::find_if(PreviousRows.begin(), PreviousRows.end(), Matches);
            Reused != PreviousRows.end())
        {
            RowCache.push_back(std::move(*Reused));
            PreviousRows.erase(Reused);
            return RowCache.back().second;
        }
        TSharedRef<ITableRow> Row = OnGenerateRow.Execute(Item, std::static_pointer_cast<STableViewBase>(AsShared()));
        RowCache.emplace_back(Item, Row);
        return Row;
    }

    void ForgetRows() override
    {
        RowCache.clear();
        PreviousRows.clear();
    }

    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, const int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  const bool bParentEnabled) const override
    {
        RowsBuiltThisFrame = 0;
        const int32 Layer = STableViewBase::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId,
                                                    InWidgetStyle, bParentEnabled);
        // Rows whose items left the view are let go of.
        PreviousRows.clear();
        return Layer;
    }

private:
    const TArray<ItemType>* Items = nullptr;
    FOnGenerateRow OnGenerateRow;
    FOnMouseButtonClick OnMouseButtonClick;
    FOnSelectionChanged OnSelectionChanged;
    ESelectionMode::Type SelectionMode = ESelectionMode::Single;
    ItemType Selection{};
    bool bHasSelection = false;
    // The rows in view now, and those of the last frame while this one's are made.
    TArray<std::pair<ItemType, TSharedRef<ITableRow>>> RowCache;
    mutable TArray<std::pair<ItemType, TSharedRef<ITableRow>>> PreviousRows;
    mutable int32 RowsBuiltThisFrame = 0;
};
