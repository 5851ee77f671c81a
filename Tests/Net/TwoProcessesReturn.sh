#!/bin/sh
# A joiner whose game ends without leaving comes back with its profile and takes its seat back, over two real
# processes on 127.0.0.1, in a game of split purses: once restarted at once (the host still holds its old link), once
# after the host timed it out and an understudy played its tower and purse. Another profile that says the same
# player id gets a seat of its own and nothing of theirs, and may not sell their tower. No log says the secret.
# Usage: TwoProcessesReturn.sh <Brambleward> <scratch folder>
test_name=TwoProcessesReturn
. "$(dirname "$0")/ProcessWait.sh"
game=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/Host/Config"
port=$((20000 + ($$ + 6133) % 20000))
# The killed joiner is timed out sooner than the shipped 15 s, yet not so soon that a loaded machine's pause drops a
# joiner that lives; everything else is as shipped.
printf '[/Script/EngineNet.IpNetDriver]\nConnectionTimeout=8\n' > "$scratch/Host/Config/Engine.ini"

host_log="$scratch/host.log"
# The host's automatic player builds as the host's player, so its towers are the host's own.
"$game" "L_Meadow?listen?Port=$port?Seed=1?Gold=Split" -nullrhi -unattended -saveddir="$scratch/Host" -BwAutoPlay \
    -BwBotAsHost -BwBotTowers=2 -BwBotNoLevels > "$host_log" 2>&1 &
host=$!
joiner=""
wait_for "$host_log" "listens for joiners on port $port"

# The joiner's profile (its own saved folder) is what comes back; its id is the one the switch gives.
start_joiner() {
    "$game" "127.0.0.1:$port?Name=Second" -nullrhi -unattended -saveddir="$scratch/$1" -BwPlayerId=second-id \
        -BwWatchGold -BwTrainAll=2 $2 > "$scratch/$3" 2>&1 &
    joiner=$!
}

# The gold the host's last hand-back gave.
handed_back() {
    grep -F "is back: their understudy hands back 1 tower and" "$host_log" | tail -1 | sed 's/.* and \([0-9]*\) gold\./\1/'
}

# 1. The joiner builds its Marksman, earns with it in the first wave and is killed between waves, its purse still.
start_joiner Joiner "-BwBuildAt=Marksman@-3500,680" joiner1.log
wait_for "$scratch/joiner1.log" "Joined the game on L_Meadow as"
wait_for "$host_log" "Second plays with "
wait_for "$host_log" "Second built Marksman at (-3500, 680)"
wait_for "$host_log" "Wave 1 cleared" 1 1800
kill -9 "$joiner"

# 2. Started again at once, before the host times the old link out: the secret closes the old seat and brings the
# tower and the purse back.
start_joiner Joiner "" joiner2.log
wait_for "$host_log" "Second is back on a new link: the old one is closed."
# The join numbered the name while the old seat held it; back in that seat, the player has their own again.
wait_for "$host_log" "Second is back: their understudy hands back 1 tower and"
gold=$(handed_back)
if [ -z "$gold" ] || [ "$gold" -le 0 ]; then
    echo "$test_name: the purse handed back held no gold ($gold)."
    finish 1
fi
wait_for "$scratch/joiner2.log" "WatchGold: $gold gold"

# 3. Killed again and timed out this time: an understudy keeps the seat.
kill -9 "$joiner"
joiner=""
wait_for "$host_log" "timed out: nothing arrived for"
wait_for "$host_log" "left: their understudy plays their 1 tower and" 2

# 4. Another profile that says the same id is only its word: a seat of its own, nothing of Second's. Its automatic
# player's sale of the first tower standing, the host's, is explained at home; asked of the host anyway, it is
# refused there too.
start_joiner Impostor "-BwAutoPlay -BwSellViaServer -BwQuitAt=60" impostor.log
wait_for "$host_log" "their id is a player's who left, and they didn't bring that player's proof, so they get a key"
wait_for "$scratch/impostor.log" "Message: Marksman was built by " 1 1800
wait_for "$scratch/impostor.log" "AutoPlay: asking the server to sell Marksman, which isn't ours."
wait_for "$host_log" "sell request: Marksman was built by "
if [ "$(count_lines "$host_log" "Second sold ")" -ne 0 ]; then
    echo "$test_name: the host sold a tower that wasn't the seller's."
    finish 1
fi
wait "$joiner"
joiner=""

# 5. The joiner's own profile still holds the proof: the understudy hands the seat back (the purse goes on changing
# with the wave).
start_joiner Joiner "" joiner3.log
wait_for "$host_log" "is back: their understudy hands back 1 tower and" 2
wait_for "$scratch/joiner3.log" "WatchGold: " 2
if [ "$(count_lines "$host_log" "is back on a new link")" -ne 1 ]; then
    echo "$test_name: a timed-out seat was taken as one still held."
    finish 1
fi

# A return secret is a credential: no log holds one.
if grep -lE 'return-[0-9A-Fa-f]{32}' "$host_log" "$scratch"/joiner*.log "$scratch"/impostor.log; then
    echo "$test_name: a log holds a return secret."
    finish 1
fi
echo "TwoProcessesReturn: the restarted joiner took its seat, tower and gold back, at once and after its understudy" \
    "played them; another profile with its id got nothing of them and was refused the host's tower at home and on" \
    "the host; no log says the secret."
finish 0
