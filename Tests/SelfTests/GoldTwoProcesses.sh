#!/bin/sh
# The gold self test over two real processes on 127.0.0.1, in one gold mode: the host starts L_Meadow with
# -BwGoldSelfTest and -BwQuitAfterReports and waits for its second player; a joiner joins by address; the host
# runs the test on that join and ends with its result, which must be 0 with every check passed.
# Usage: GoldTwoProcesses.sh <Brambleward> <scratch folder> <gold mode> <closing line>
test_name=GoldTwoProcesses
. "$(dirname "$0")/../Net/ProcessWait.sh"
game=$1
scratch=$2
mode=$3
closing=$4
rm -rf "$scratch"
mkdir -p "$scratch"
port=$((20000 + ($$ + 4793) % 20000))

host_log="$scratch/host.log"
"$game" "L_Meadow?listen?Port=$port?Seed=1?Gold=$mode" -nullrhi -unattended -saveddir="$scratch/Host" \
    -BwGoldSelfTest -BwQuitAfterReports > "$host_log" 2>&1 &
host=$!
joiner=""
wait_for "$host_log" "listens for joiners on port $port"
wait_for "$host_log" "Self tests: waiting up to 60 s for a second player for the gold self test."

"$game" "127.0.0.1:$port?Name=Guest" -nullrhi -unattended -saveddir="$scratch/Joiner" -ExitAfterFrames=3000 \
    > "$scratch/joiner.log" 2>&1 &
joiner=$!
wait "$host"
code=$?
host=""
if [ "$code" -ne 0 ]; then
    echo "$test_name: the host ended with $code, not 0."
    finish 1
fi
for line in "$closing" "Self tests: 1 of 1 passed; failed: none; skipped: none." "Guest joined"; do
    if [ "$(count_lines "$host_log" "$line")" -lt 1 ]; then
        echo "$test_name: \"$line\" never showed in $host_log."
        finish 1
    fi
done
echo "$test_name: the gold self test passed in $mode gold over two processes."
finish 0
