#!/bin/sh
# Two real processes on 127.0.0.1: a host with "?listen", a joiner that joins it by address and leaves, and a
# joiner killed with SIGKILL that the host times out while it plays on.
# Usage: TwoProcesses.sh <Brambleward> <scratch folder>
test_name=TwoProcesses
. "$(dirname "$0")/ProcessWait.sh"
game=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/Host/Config"
port=$((20000 + $$ % 20000))
# The killed joiner is timed out sooner than the shipped 15 s, yet not so soon that a loaded machine's pause drops a
# joiner that lives; everything else is as shipped.
printf '[/Script/EngineNet.IpNetDriver]\nConnectionTimeout=8\n' > "$scratch/Host/Config/Engine.ini"

host_log="$scratch/host.log"
"$game" "L_Test?listen?Port=$port" -nullrhi -unattended -saveddir="$scratch/Host" > "$host_log" 2>&1 &
host=$!
joiner=""

wait_for "$host_log" "listens for joiners on port $port"

# A joiner joins by address, plays 900 frames (15 s at the least: time enough for a loaded host to take it in)
# and leaves.
"$game" "127.0.0.1:$port?Name=First" -nullrhi -unattended -saveddir="$scratch/Joiner1" -ExitAfterFrames=900 \
    > "$scratch/joiner1.log" 2>&1
wait_for "$scratch/joiner1.log" "Welcomed by 127.0.0.1:$port into /Game/Tests/Maps/L_Test"
wait_for "$scratch/joiner1.log" "Joined the game on L_Test as"
wait_for "$host_log" "joined from 127.0.0.1"
wait_for "$host_log" "left: it left: The player left the game."

# A joiner killed mid-game: the host hears nothing more from it, times it out and plays on.
"$game" "127.0.0.1:$port?Name=Second" -nullrhi -unattended -saveddir="$scratch/Joiner2" \
    > "$scratch/joiner2.log" 2>&1 &
joiner=$!
wait_for "$scratch/joiner2.log" "Joined the game on L_Test as"
kill -9 "$joiner"
joiner=""
wait_for "$host_log" "timed out: nothing arrived for"
wait_for "$host_log" "logged out" 2
sleep 0.5
if ! kill -0 "$host" 2>/dev/null; then
    echo "TwoProcesses: the host did not play on."
    finish 1
fi
echo "TwoProcesses: the host took both joiners, saw one leave and timed the killed one out."
finish 0
