# Sourced by the bench scripts: wall-clock timing and the printed figures.

# Runs the command, its output to $tmp/out, and sets $elapsed to its duration in seconds.
timed() {
  local start end
  start=$(date +%s%N)
  "$@" >"$tmp/out"
  end=$(date +%s%N)
  elapsed=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }')
}

# The smaller of two durations.
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }

# MB/s of $1 megabytes in $2 seconds.
rate() { awk -v mb="$1" -v s="$2" 'BEGIN { printf "%.0f", mb / s }'; }

# Our speed over the reference's: reference seconds over ours.
ratio() { awk -v ours="$1" -v ref="$2" 'BEGIN { printf "%.2f", ref / ours }'; }

# Our time over the reference's.
time_ratio() { awk -v ours="$1" -v ref="$2" 'BEGIN { printf "%.2f", ours / ref }'; }
