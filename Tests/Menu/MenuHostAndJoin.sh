#!/bin/sh
# The title screen hosts and joins over two real processes on 127.0.0.1: the first starts at L_Menu, its switches
# host L_Meadow as a listen server (a quick game the automatic player plays), and the second, also at L_Menu, joins
# it by address and comes back to the title screen when the host leaves.
# Usage: MenuHostAndJoin.sh <Brambleward> <scratch folder>
test_name=MenuHostAndJoin
. "$(dirname "$0")/../Net/ProcessWait.sh"
game=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/Host/Config"
port=$((20000 + ($$ + 4243) % 20000))
# Hosting from the menu takes the configured port (the address it builds names none).
printf '[URL]\nPort=%s\n' "$port" > "$scratch/Host/Config/Engine.ini"

host_log="$scratch/host.log"
"$game" -nullrhi -unattended -saveddir="$scratch/Host" -BwMenuHost -BwMenuMode=Quick -BwAutoPlay \
    > "$host_log" 2>&1 &
host=$!
joiner=""

wait_for "$host_log" "Entered /Game/Maps/L_Menu"
wait_for "$host_log" "MenuTest: hosting in 4 s."
wait_for "$host_log" "Hosting /Game/Maps/L_Meadow.L_Meadow, Shared gold, Medium difficulty."
wait_for "$host_log" "The game is on the home network."
wait_for "$host_log" "LoadMap: /Game/Maps/L_Meadow?listen?bIsLanMatch"
wait_for "$host_log" "listens for joiners on port $port"

joiner1_log="$scratch/joiner1.log"
"$game" -nullrhi -unattended -saveddir="$scratch/Joiner1" "-BwMenuJoin=127.0.0.1:$port" > "$joiner1_log" 2>&1 &
joiner=$!
wait_for "$joiner1_log" "Entered /Game/Maps/L_Menu"
wait_for "$joiner1_log" "MenuTest: joining 127.0.0.1:$port in 4 s."
wait_for "$joiner1_log" "Joining 127.0.0.1:$port."
wait_for "$joiner1_log" "Joined the game on L_Meadow as"
wait_for "$host_log" "joined from 127.0.0.1"

# The host goes; the joiner is back at the title screen, and its switches don't join again.
kill "$host"
wait "$host" 2>/dev/null
host=$joiner
wait_for "$joiner1_log" "LoadMap: /Game/Maps/L_Menu"
wait_for "$joiner1_log" "Entered /Game/Maps/L_Menu" 2
sleep 5
if [ "$(count_lines "$joiner1_log" "MenuTest: joining")" -ne 1 ]; then
    echo "$test_name: the joiner's switches joined again at its second menu."
    finish 1
fi
echo "MenuHostAndJoin: the title screen hosted L_Meadow as a listen server and a second title screen joined it."
finish 0
