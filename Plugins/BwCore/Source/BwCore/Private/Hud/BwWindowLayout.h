#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

// The in-match HUD's small layout rules: keeping an opened item of a scrolled list in view, how much room a window
// may take, and how the effects-and-damage window shares a short screen between its graph, buttons and list.

// The first visible row after revealing rows First .. Last of a list scrolled to CurrentTop: they end up in view
// when they fit, else the view starts at First. CurrentTop comes back unchanged for a First outside the rows.
float BwClampScrollTop(const TArray<float>& RowHeights, float CurrentTop, int32 First, int32 Last, float ViewHeight);

// What a window gets: what it wants, no more than what is left of the total, never less than its minimum (unless it
// wants less).
float BwRoomForWindow(float Wanted, float Total, float Used, float Minimum);

// The heights a window needs, in screen units.
struct FBwWindowRoomIn
{
    float Room = 0.0f;
    // Always needed: the header.
    float Fixed = 0.0f;
    float Buttons = 0.0f;
    float Graph = 0.0f;
    // The whole effects list, and the opened effect's lines that should stay whole.
    float List = 0.0f;
    float Opened = 0.0f;
    float LineHeight = 0.0f;
};

struct FBwWindowRoomOut
{
    // The share of their heights the graph and the buttons keep; 1 when whole.
    float GraphScale = 1.0f;
    float ButtonScale = 1.0f;
    float ListHeight = 0.0f;
    // How much too tall the window still is; 0 when it fits.
    float Overflow = 0.0f;
};

// Gives back height when the room is short: some of the graph, then of the buttons, then the list down to three
// lines, then more of the graph. The drawn height always equals the room plus the overflow.
FBwWindowRoomOut BwLayoutWindowRoom(const FBwWindowRoomIn& In);
