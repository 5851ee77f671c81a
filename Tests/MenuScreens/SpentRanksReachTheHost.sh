#!/bin/sh
# Ranks spent on the skills screen reach the host of a played match: the screen's test spends three ranks by mouse
# into a profile left in a saved folder, and a quick game played with that folder's profile says its player plays
# with them, then is won.
# Usage: SpentRanksReachTheHost.sh <BwTestMenuScreens> <Brambleward> <scratch folder>
tests=$1
game=$2
scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"
BW_SKILLS_PROFILE_OUT="$scratch/Saved" "$tests" --gtest_filter=SBwSkillsPanelTest.SpendsRanksForAPlayedMatch \
    > "$scratch/spend.log" 2>&1 || { cat "$scratch/spend.log"; exit 1; }
"$game" "L_Meadow?Seed=1" -nullrhi -unattended -UseFixedTimeStep -BwAutoPlay -BwQuitOnEnd -ExitAfterFrames=60000 \
    -saveddir="$scratch/Saved" > "$scratch/match.log" 2>&1
grep -E "plays with 2 skill ranks above the first \(of 2 sent\)" "$scratch/match.log" &&
    grep -F "Match won on wave 10" "$scratch/match.log" && exit 0
cat "$scratch/match.log"
exit 1
