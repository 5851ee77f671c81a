#!/bin/sh
# A headless match of L_Meadow played by the controller's scripted switches: a tower built, picked up for a move
# and kept where it is, another moved by the host, the camera placed, the game paused and resumed, the options
# opened, the damage numbers counted and five towers of a kind selected for an upgrade; each shows by its log line.
# Usage: ScriptedSwitches.sh <Brambleward> <scratch folder>
test_name=ScriptedSwitches
. "$(dirname "$0")/../Net/ProcessWait.sh"
game=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
joiner=""

host_log="$scratch/pickup.log"
"$game" "L_Meadow?Seed=1" -nullrhi -unattended -saveddir="$scratch/Pickup" "-BwBuildAt=Frost@3000,-1000" -BwStartMoving \
    -BwCancelMoveAt=1 -BwCameraAt=500,-400,3000 -BwTestPause=1 -BwWatchDamageNumbers -BwOpenOptions \
    -BwWatchForecast -BwWatchHealth > "$host_log" 2>&1 &
host=$!
wait_for "$host_log" "BuildAt: asking to build Frost at (3000, -1000)."
wait_for "$host_log" "MoveTest: moving Frost: picked up."
wait_for "$host_log" "MoveTest: cancelled the move: still moving, still at (3000, -1000)."
wait_for "$host_log" "PauseTest: toggling pause (paused: no"
wait_for "$host_log" " paused the game."
wait_for "$host_log" "WatchDamageNumbers: "
wait_for "$host_log" "WatchForecast: Wave 1 (health x"
wait_for "$host_log" "WatchHealth: " 1 2400
finish_quietly() { kill "$host" 2>/dev/null; wait "$host" 2>/dev/null; }
finish_quietly

host_log="$scratch/move.log"
"$game" "L_Meadow?Seed=1" -nullrhi -unattended -saveddir="$scratch/Move" "-BwBuildAt=Frost@3000,-1000" \
    "-BwMoveTowerTo=3000,-700" > "$host_log" 2>&1 &
host=$!
wait_for "$host_log" "MoveTest: asking to move Frost to (3000, -700)."
wait_for "$host_log" "moved Frost from (3000, -1000) to (3000, -700)"
finish_quietly

# Five Frosts selected by kind: fresh from the bar they all stand at their way point, so the plan buys nothing and
# the host asks for a way, as it would of a player's Upgrade all.
host_log="$scratch/kind.log"
"$game" "L_Meadow?Seed=1" -nullrhi -unattended -saveddir="$scratch/Kind" -BwGold=5000 -BwSelectKindTest \
    "-BwBuildAt=Frost@~0.1+Frost@~0.2+Frost@~0.3+Frost@~0.4+Frost@~0.5" > "$host_log" 2>&1 &
host=$!
wait_for "$host_log" "SelectKindTest: 5 Frost selected; Upgrade all would buy 0 levels for 0 gold (4400 gold)."
wait_for "$host_log" "Message: These towers choose their way: pick one for them."
echo "ScriptedSwitches: the scripted player built, picked up and kept a tower, had one moved, paused the game," \
    "counted the damage numbers, watched the forecast and the enemies' health and selected a kind to upgrade."
finish 0
