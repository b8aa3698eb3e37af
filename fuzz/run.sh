#!/usr/bin/env bash
# Fuzzes the project file reader: first replays every input that ever made it
# fail (fuzz/crashes), then explores from the seed corpus for SECONDS seconds.
# New failing inputs land in fuzz/crashes; keep them as regression inputs.
# usage: fuzz/run.sh BUILD_DIR [SECONDS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:?usage: run.sh BUILD_DIR [SECONDS]}" && pwd)"
seconds="${2:-60}"
bin="$build/fuzz/fuzz_project_reader"
[ -x "$bin" ] || { echo "missing $bin" >&2; exit 1; }

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# The reader's temporary picture files go to a folder of this run only.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QOB_FUZZ_WORKDIR="$work"

mkdir -p "$here/crashes"
shopt -s nullglob
regressions=("$here"/crashes/*)
if [ ${#regressions[@]} -gt 0 ]; then
  echo "Replaying ${#regressions[@]} regression input(s)"
  "$bin" "${regressions[@]}"
fi

# The seed corpus stays as committed; new interesting inputs go to a scratch copy.
mkdir -p "$work/corpus"
cp "$here"/corpus/* "$work/corpus/" 2>/dev/null || true
"$bin" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$here/crashes/" -print_final_stats=1 "$work/corpus"
