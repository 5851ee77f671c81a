#!/bin/sh
# Writes the curves file of the shipped rules with the game's commandlet, then checks that it parses as JSON,
# that the run completed with every signature web played, and that the cascades measured something.
set -eu
game=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
"$game" -run=BwTowerCurves -Out="$work/tower_curves_game.json" -saveddir="$work/Saved" >"$work/log.txt" 2>&1 || {
    cat "$work/log.txt"
    exit 1
}
python3 - "$work/tower_curves_game.json" <<'PY'
import json
import sys

with open(sys.argv[1], encoding="utf-8") as handle:
    document = json.load(handle)
meta = document["meta"]
assert meta["complete"], "the run didn't complete"
assert meta["webs_played"] == meta["webs_total"] > 0, "not every web was played"
groups = {row["group"] for row in document["rows"]}
assert groups == {"single", "pair", "signature"}, groups
peaks = [max(max(column[0], column[1]) for column in row["figures"]["card"]) for row in document["rows"]
         if row["web"]]
assert peaks and max(peaks) > 0, "no web read anything"
assert document["standard"] and document["standard_kinds"] and document["benchmark"] == "Blaze"
print(f"{len(document['rows'])} rows, {len(document['power'])} power curves, {meta['webs_played']} webs")
PY
