#!/bin/sh
# A match over two real processes on 127.0.0.1: the host plays L_Meadow by itself with "?listen"; a joiner joins by
# address, sees the gold arrive, has the host build a tower for it, is refused the next one it can't afford, and
# leaves; a second joiner is killed with SIGKILL mid-wave and the host, having timed it out, plays on.
# Usage: TwoProcessesMatch.sh <Brambleward> <scratch folder>
test_name=TwoProcessesMatch
. "$(dirname "$0")/ProcessWait.sh"
game=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/Host/Config"
port=$((20000 + ($$ + 7919) % 20000))
# The killed joiner is timed out sooner than the shipped 15 s, yet not so soon that a loaded machine's pause drops a
# joiner that lives; everything else is as shipped.
printf '[/Script/EngineNet.IpNetDriver]\nConnectionTimeout=8\n' > "$scratch/Host/Config/Engine.ini"

# The host's automatic player builds two towers and no levels, which leaves 150 of its 400 gold: enough for the
# joiner's Frost (120), not for the Marksman (100) after it.
host_log="$scratch/host.log"
"$game" "L_Meadow?listen?Port=$port?Seed=1" -nullrhi -unattended -saveddir="$scratch/Host" -BwAutoPlay -BwGold=400 \
    -BwBotTowers=2 -BwBotNoLevels > "$host_log" 2>&1 &
host=$!
joiner=""

wait_for "$host_log" "listens for joiners on port $port"
wait_for "$host_log" "AutoPlay built Mortar"

# A joiner builds through its server calls: the host carries out the first and refuses the second with its text.
joiner1_log="$scratch/joiner1.log"
"$game" "127.0.0.1:$port?Name=First" -nullrhi -unattended -saveddir="$scratch/Joiner1" -ExitAfterFrames=900 \
    -BwAutoPlay -BwWatchGold -BwTrainAll=2 "-BwBuildAt=Frost@3000,-1000" > "$joiner1_log" 2>&1
wait_for "$joiner1_log" "Joined the game on L_Meadow as"
wait_for "$joiner1_log" "SkillTest: every skill node at rank 2."
wait_for "$joiner1_log" "WatchGold: 150 gold"
wait_for "$host_log" "First built Frost at (3000, -1000) (30 gold left)."
wait_for "$joiner1_log" "WatchGold: 30 gold"
wait_for "$joiner1_log" "AutoPlay: asking the server to build tower 1 at"
wait_for "$host_log" "Refused First's build request: Not enough gold: Marksman costs 100."
wait_for "$joiner1_log" "Server says: Not enough gold: Marksman costs 100."
wait_for "$host_log" "left: it left: The player left the game."

# A joiner killed mid-wave: the host hears nothing more from it, times it out and plays on.
"$game" "127.0.0.1:$port?Name=Second" -nullrhi -unattended -saveddir="$scratch/Joiner2" \
    > "$scratch/joiner2.log" 2>&1 &
joiner=$!
wait_for "$scratch/joiner2.log" "Joined the game on L_Meadow as"
wait_for "$host_log" "Wave 1 of 10 starts." 1 1800
kill -9 "$joiner"
joiner=""
wait_for "$host_log" "timed out: nothing arrived for"
wait_for "$host_log" "logged out" 2
wait_for "$host_log" "Wave 1 cleared" 1 1800
echo "TwoProcessesMatch: the joiner built through the host and was refused what it couldn't afford; the host timed" \
    "the killed joiner out and played on."
finish 0
