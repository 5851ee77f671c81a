#pragma once

#include "CoreTypes.h"

// Whether a widget is drawn, takes room and is found by the mouse. Collapsed takes no room; Hidden takes its
// room but isn't drawn; HitTestInvisible is drawn but neither it nor its children are found by the mouse;
// SelfHitTestInvisible is drawn and passes the mouse through itself to its children.
enum class EVisibility : uint8
{
    Visible = 0,
    Collapsed = 1,
    Hidden = 2,
    HitTestInvisible = 3,
    SelfHitTestInvisible = 4,
};

// The rules of the five visibilities, in one place.
struct FVisibilityRules
{
    static constexpr bool TakesRoom(const EVisibility Visibility) { return Visibility != EVisibility::Collapsed; }
    static constexpr bool IsDrawn(const EVisibility Visibility)
    {
        return Visibility != EVisibility::Collapsed && Visibility != EVisibility::Hidden;
    }
    // The widget itself answers the mouse.
    static constexpr bool IsSelfHitTestable(const EVisibility Visibility) { return Visibility == EVisibility::Visible; }
    // Its children may answer the mouse.
    static constexpr bool AreChildrenHitTestable(const EVisibility Visibility)
    {
        return Visibility == EVisibility::Visible || Visibility == EVisibility::SelfHitTestInvisible;
    }
};

enum EHorizontalAlignment : uint8
{
    HAlign_Fill = 0,
    HAlign_Left = 1,
    HAlign_Center = 2,
    HAlign_Right = 3,
};

enum EVerticalAlignment : uint8
{
    VAlign_Fill = 0,
    VAlign_Top = 1,
    VAlign_Center = 2,
    VAlign_Bottom = 3,
};

enum EOrientation : uint8
{
    Orient_Horizontal = 0,
    Orient_Vertical = 1,
};

namespace ETextJustify
{
enum Type : uint8
{
    Left = 0,
    Center = 1,
    Right = 2,
};
} // namespace ETextJustify

// Why a text box's edit ended.
namespace ETextCommit
{
enum Type : uint8
{
    Default = 0,
    OnEnter = 1,
    OnUserMovedFocus = 2,
    OnCleared = 3,
};
} // namespace ETextCommit

// Why the keyboard focus moved.
enum class EFocusCause : uint8
{
    Mouse = 0,
    Navigation = 1,
    SetDirectly = 2,
    Cleared = 3,
    OtherWidgetLostFocus = 4,
    WindowActivate = 5,
};

// A step of keyboard navigation.
enum class EUINavigation : uint8
{
    Left = 0,
    Right = 1,
    Up = 2,
    Down = 3,
    Next = 4,
    Previous = 5,
    Invalid = 6,
};

// How a scale box fits its content.
namespace EStretch
{
enum Type : uint8
{
    None = 0,
    Fill = 1,
    ScaleToFit = 2,
    ScaleToFitX = 3,
    ScaleToFitY = 4,
    ScaleToFill = 5,
};
} // namespace EStretch

namespace EStretchDirection
{
enum Type : uint8
{
    Both = 0,
    DownOnly = 1,
    UpOnly = 2,
};
} // namespace EStretchDirection

namespace ESelectionMode
{
enum Type : uint8
{
    None = 0,
    Single = 1,
};
} // namespace ESelectionMode

// How a selection changed in a list.
namespace ESelectInfo
{
enum Type : uint8
{
    OnKeyPress = 0,
    OnNavigation = 1,
    OnMouseClick = 2,
    Direct = 3,
};
} // namespace ESelectInfo

// Whether a widget's drawing (and its children's) is cut at its edges.
enum class EWidgetClipping : uint8
{
    Inherit = 0,
    ClipToBounds = 1,
};

// How an element is drawn: as given, or dimmed for a disabled widget.
enum class ESlateDrawEffect : uint8
{
    None = 0,
    DisabledEffect = 1,
};
