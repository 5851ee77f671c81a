#!/bin/sh
# A joiner killed mid-wave over two real processes on 127.0.0.1: in a game of split purses the host times it out,
# hands its seat, its tower and its gold to an understudy, and plays on.
# Usage: TwoProcessesUnderstudy.sh <Brambleward> <scratch folder>
test_name=TwoProcessesUnderstudy
. "$(dirname "$0")/ProcessWait.sh"
game=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/Host/Config"
port=$((20000 + ($$ + 4243) % 20000))
# The killed joiner is timed out sooner than the shipped 15 s, yet not so soon that a loaded machine's pause drops a
# joiner that lives; everything else is as shipped.
printf '[/Script/EngineNet.IpNetDriver]\nConnectionTimeout=8\n' > "$scratch/Host/Config/Engine.ini"

host_log="$scratch/host.log"
"$game" "L_Meadow?listen?Port=$port?Seed=1?Gold=Split" -nullrhi -unattended -saveddir="$scratch/Host" -BwAutoPlay \
    -BwBotTowers=2 -BwBotNoLevels > "$host_log" 2>&1 &
host=$!
joiner=""
wait_for "$host_log" "listens for joiners on port $port"

# The joiner's own purse buys its Marksman; then it is killed once the wave runs.
"$game" "127.0.0.1:$port?Name=Second" -nullrhi -unattended -saveddir="$scratch/Joiner" \
    "-BwBuildAt=Marksman@-3500,680" > "$scratch/joiner.log" 2>&1 &
joiner=$!
wait_for "$scratch/joiner.log" "Joined the game on L_Meadow as"
wait_for "$host_log" "Second built Marksman at (-3500, 680)"
wait_for "$host_log" "Wave 1 of 10 starts." 1 1800
kill -9 "$joiner"
joiner=""
wait_for "$host_log" "timed out: nothing arrived for"
wait_for "$host_log" "Second left: their understudy plays their 1 tower and"
wait_for "$host_log" "Wave 1 cleared" 1 1800
echo "TwoProcessesUnderstudy: the host timed the killed joiner out, its understudy took its tower and gold, and the" \
    "host played on."
finish 0
