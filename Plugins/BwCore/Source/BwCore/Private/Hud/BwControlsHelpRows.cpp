/*
 * Fills a caller's array with pairs of key text and explanation for the controls list, in the
 * order they are shown. Names of rebindable actions are looked up during the call, while mouse
 * gestures, Esc and modifiers such as Shift are fixed text. Nothing is kept between calls, so a
 * rebound key shows only once the rows are made again.
 */
#include "Hud/BwControlsHelpRows.h"

#include "Players/BwKeyBindings.h"
#include "Text/Name.h"

namespace BwControlsHelpRowsPrivate
{
// The action is matched by name at run time, so a misspelt one still compiles. Keep these strings
// equal to the names the key bindings use.
FString Key(const char* const Action)
{
    return BwKeyNameFor(FName(Action));
}
} // namespace BwControlsHelpRowsPrivate

void BwMakeControlsRows(TArray<FBwControlsRow>& OutRows)
{
    using BwControlsHelpRowsPrivate::Key;
    // Emptied first, so the same array can be passed again without its rows doubling.
    OutRows.clear();
    // Keys comes by value, since many rows build it on the spot, and is moved into the row. Both
    // texts end up as the row's own strings.
    const auto Row = [&OutRows](FString Keys, const char* const Description) {
        OutRows.push_back({std::move(Keys), Description});
    };
    // Only the two ends of the range are looked up: with names "1" and "9" it reads "1-9 or the
    // tower bar", and rebinding a slot between them doesn't change it. The temporary strings live
    // until Printf has returned, so passing their characters is fine.
    Row(FString::Printf("%s-%s or the tower bar", *Key("SelectTower1"), *Key("SelectTower9")),
        "Build the tower in that place on your bar (again to stop)");
    Row(FString::Printf("Wheel or %s / %s while building", *Key("BuildLevelUp"), *Key("BuildLevelDown")),
        "Place it already upgraded to that level");
    Row(FString::Printf("%s while building", *Key("BuildBranch")),
        "Pick the way a tower goes at II (every fighting or earning tower asks; none is picked for you)");
    Row(FString::Printf("%s while building", *Key("SaveFor")),
        "Save for that tower where you point: it buys itself when the gold is there (a click does the same when "
        "short). With nothing in hand, crosses off the last");
    // The mouse rows have no lookup behind them, so a change to what clicks and drags do has to be
    // written here by hand.
    Row("Left-click", "Build here / select a tower");
    Row("Left-drag (building)", "A row of towers along the line you drag");
    Row("Double-click a tower", "Select all of that kind on screen (Ctrl: whole map)");
    Row("Shift + click", "Add or remove from the selection (on a tower window line: take it out)");
    Row("Click again on a stack of towers", "Each click on the same spot takes the next tower under it");
    Row("Drag from a tower (or Ctrl + drag)", "Box-select your towers; while merging, drag from anywhere to add them");
    Row("Shift + drag",
        "Box with a pick list: while merging, adds them to the merge; else pick one, select all of yours, or add them");
    Row("Shift + double-click (merging)", "Add every tower of that kind on screen to the merge (Ctrl: whole map)");
    Row("Right-click", "A tower's or an enemy's card; stops building or merging");
    Row("Right-drag a window", "Move a window or card; it stays there");
    // Only the key follows the bindings; the Shift in the description is fixed text.
    Row(Key("Upgrade"), "Upgrade (a selection: one level each); Shift: as many levels as the gold buys");
    Row(Key("Sell"), "Sell (yours)");
    Row(Key("CycleTargeting"), "Cycle targeting");
    Row(Key("Stats"), "Stats: each number of a tower, and your towers by damage");
    Row(Key("FlipGraph"), "Flip the window under the cursor between graph and details");
    Row(FString::Printf("%s, then click a partner", *Key("Merge")),
        "Merge (in a Beacon beam); Shift-click queues several");
    Row(Key("Combos"), "Combo list: merged towers you've made, to place in a Beacon beam");
    Row(Key("Skills"),
        "Your skills: the ranks your towers use this game (spend points from the end screen or main menu)");
    Row("Click an AI player's card", "Its skills: the ranks its towers use (card under the top chips)");
    Row(Key("NextWave"), "Next wave now");
    Row(FString::Printf("%s and %s", *Key("SpeedDown"), *Key("SpeedUp")), "Game speed down / up (host)");
    Row(FString::Printf("%s / %s", *Key("ToggleSpeed"), *Key("TogglePause")), "1x or the last speed / pause (host)");
    Row("Alt + right-drag / right-click", "Draw on the map / ping, for everyone");
    Row("Alt + click", "Quick chat: Build here, Danger, Merge this?, Need gold, Thanks");
    Row(FString::Printf("%s / %s", *Key("PhotoMode"), *Key("PhotoShot")), "Photo mode / save a picture and share card");
    // Forward, left, back, right: keys named W, A, S and D read as "W A S D or left-drag, wheel".
    Row(FString::Printf("%s %s %s %s or left-drag, wheel", *Key("PanForward"), *Key("PanLeft"), *Key("PanBack"),
                        *Key("PanRight")),
        "Move the map, zoom");
    Row("Esc", "Back out a step, then the Options menu (Leave, Settings)");
    Row(Key("Restart"), "Play again after a match (new waves)");
    Row(Key("Controls"), "This list (Settings > Controls changes the keys)");
}
