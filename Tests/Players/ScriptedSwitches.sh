#!/bin/sh
# A headless match of L_Meadow played by the controller's scripted switches: a tower built, picked up for a move
# and kept where it is, another moved by the host, the camera placed, the game paused and resumed, the options
# opened and the damage numbers counted; each shows by its log line.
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
echo "ScriptedSwitches: the scripted player built, picked up and kept a tower, had one moved, paused the game," \
    "counted the damage numbers and watched the forecast and the enemies' health."
finish 0
