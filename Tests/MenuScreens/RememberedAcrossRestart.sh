#!/bin/sh
# A setting, a skill rank, the bar and a worn cosmetic changed on their screens are there after a restart: the
# screens' test program changes them in one run and checks them in a second run over the first run's files.
# Usage: RememberedAcrossRestart.sh <BwTestMenuScreens> <scratch folder>
tests=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
filter=--gtest_filter=BwRememberedAcrossRestartTest.*
BW_RESTART_PHASE=change BW_RESTART_FOLDER="$scratch/Kept" "$tests" "$filter" > "$scratch/change.log" 2>&1 ||
    { cat "$scratch/change.log"; exit 1; }
BW_RESTART_PHASE=check BW_RESTART_FOLDER="$scratch/Kept" "$tests" "$filter" > "$scratch/check.log" 2>&1 ||
    { cat "$scratch/check.log"; exit 1; }
grep -q "1 test.*PASSED\|\[  PASSED  \] 1 test" "$scratch/check.log" && ! grep -q SKIPPED "$scratch/check.log" && exit 0
cat "$scratch/check.log"
exit 1
