#!/bin/bash
# Times ImageMagick's nearest equivalents of some picture effects on a
# 4000 x 3000 picture (the size bench_pictures_effects uses), one thread, and
# then runs the matching effects benchmarks, so that both sets of figures
# come from the same period of machine load.
#
#   bench/effects_vs_imagemagick.sh [build dir] [runs]
#
# For every operation it prints the median user+system CPU time of `runs`
# runs of `convert picture.mpc <operation> null:` minus the median of the
# same command without the operation (reading the picture), in milliseconds.
# Needs ImageMagick's convert (Debian package imagemagick).
set -euo pipefail

build=${1:-build}
runs=${2:-5}
convert=${CONVERT:-/usr/bin/convert}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A colour picture (plasma), kept in ImageMagick's own cache format so that
# reading it costs little.
"$convert" -size 4000x3000 -seed 7 plasma:fractal -depth 8 "$work/picture.mpc"

# Median CPU time in milliseconds of `runs` runs of convert with the given
# arguments between the input and null:.
cpu_ms() {
    local times=()
    for ((i = 0; i < runs; i++)); do
        local t
        t=$( { /usr/bin/time -f '%U %S' "$convert" -limit thread 1 "$work/picture.mpc" "$@" null: ; } 2>&1 | tail -n 1)
        times+=("$(awk '{ printf "%d", ($1 + $2) * 1000 }' <<<"$t")")
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}

base=$(cpu_ms)
echo "ImageMagick, one thread, median of $runs runs, CPU ms (reading the picture: $base ms, taken off):"
report() {
    local label=$1
    shift
    local t
    t=$(cpu_ms "$@")
    printf '  %-40s %6d ms\n' "$label" $((t - base))
}
report "-negate" -negate
report "-flip" -flip
report "-flop" -flop
report "-colorspace Gray" -colorspace Gray
report "3 x 3 box convolution" -define 'convolve:scale=!' -morphology Convolve 'Square:1'

bench="$build/bench/bench_pictures_effects"
if [[ -x "$bench" ]]; then
    echo
    "$bench" --benchmark_filter='BM_Memcpy|BM_ReadModifyWrite|BM_Effect/(Negative|FlipV|FlipH|Grayed|Blur|Soften|Sharpen)$' \
        --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
fi
