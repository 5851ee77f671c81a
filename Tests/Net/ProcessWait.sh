# Shared by the two-process tests (sourced): they set test_name, host (its process id), host_log, scratch and
# joiner (a process id or empty) before they call these.

# Ends the test with the status; on a failure, prints every log.
finish() {
    [ -n "$joiner" ] && kill -9 "$joiner" 2>/dev/null
    kill "$host" 2>/dev/null
    wait "$host" 2>/dev/null
    if [ "$1" -ne 0 ]; then
        echo "--- host"; cat "$host_log"
        for log in "$scratch"/joiner*.log; do [ -f "$log" ] && { echo "--- $log"; cat "$log"; }; done
    fi
    exit "$1"
}

# How often a log holds a line (a fixed string): 0 while the log isn't there yet, as when the process that writes
# it has only just been started in the background.
count_lines() {
    found=$(grep -cF -- "$2" "$1" 2>/dev/null)
    echo "${found:-0}"
}

# Waits for a line in a log (a fixed string), at least count times (1), for up to tenths tenths of a second
# (1200: a loaded machine starts and plays these processes slowly, and the wait ends as soon as the line is there);
# fails the test with the reason otherwise, or as soon as the host ends.
wait_for() {
    log=$1
    text=$2
    count=${3:-1}
    most=${4:-1200}
    tries=0
    while [ "$(count_lines "$log" "$text")" -lt "$count" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt "$most" ]; then
            echo "$test_name: \"$text\" never showed in $log."
            finish 1
        fi
        if ! kill -0 "$host" 2>/dev/null; then
            echo "$test_name: the host ended."
            finish 1
        fi
        sleep 0.1
    done
}
