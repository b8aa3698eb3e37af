#!/usr/bin/env bash
# Measures the modern page format in headless Chromium:
#   a. Lighthouse 12.2.3 (desktop preset) on every shipped project
#      (share/*.qob, share/samples/*.qob) exported with --modern: the four
#      category scores, and every audit that costs points;
#   b. pages of N rectangles and of N labels (bench_web_pages), exported
#      classic and modern, and the same objects written by GrapesJS
#      (getHtml() + getCss() in one file): elements per object and bytes;
#   c. DOMContentLoaded of those pages, RUNS rounds (default 3) alternating
#      between the three writers, every load in a fresh browser context;
#      medians; beside it the time at which the page has its style and
#      layout (forced in the first load handler).
#
#   bench/web_pages.sh BUILD_DIR [N]
#
# Needs the targets qob and bench_web_pages built in BUILD_DIR, python3 (the
# local server), node and npm, and Debian's chromium (or CHROME_PATH). The
# npm tools install into tools/node at the versions below. Nothing goes to
# the network but that install: pages are served from 127.0.0.1 and Chromium
# runs with its background networking off.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -ge 1 && $# -le 2 ]] || { echo "usage: bench/web_pages.sh BUILD_DIR [N]" >&2; exit 2; }
build=$(cd "$1" && pwd)
n=${2:-10000}
runs=${RUNS:-3}
[[ $n =~ ^[0-9]+$ && $n -ge 2 ]] || { echo "N must be a whole number of at least 2" >&2; exit 2; }
[[ $runs =~ ^[0-9]+$ && $runs -ge 1 ]] || { echo "RUNS must be a whole number of at least 1" >&2; exit 2; }
qob=$build/src/qob
make_pages=$build/bench/bench_web_pages
for tool in "$qob" "$make_pages"; do
    [[ -x $tool ]] || { echo "$tool is missing: build the targets qob and bench_web_pages" >&2; exit 1; }
done

lighthouse_version=12.2.3
grapesjs_version=0.23.9
puppeteer_version=23.11.1 # the one lighthouse 12.2.3 brings
bash "$root/scripts/webtools.sh" "lighthouse@$lighthouse_version" "grapesjs@$grapesjs_version" \
    "puppeteer-core@$puppeteer_version"
modules=$root/tools/node/node_modules
export NODE_PATH=$modules
export CHROME_PATH=${CHROME_PATH:-$(command -v chromium)}
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
browser() { node "$root/bench/web/browser.js" "$@"; }

work=$(mktemp -d)
www=$work/www
mkdir -p "$www" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
server=
cleanup() {
    [[ -z $server ]] || kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The local server, on a port the system picks.
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$www" >"$work/server.log" 2>&1 &
server=$!
port=
for _ in $(seq 100); do
    port=$(sed -n 's/^Serving HTTP on 127\.0\.0\.1 port \([0-9]*\).*/\1/p' "$work/server.log")
    [[ -n $port ]] && break
    sleep 0.1
done
[[ -n $port ]] || { echo "the local server did not start:" >&2; cat "$work/server.log" >&2; exit 1; }
url=http://127.0.0.1:$port

echo "Modern pages in headless Chromium ($("$CHROME_PATH" --version 2>/dev/null | head -n 1))"
echo "Lighthouse $lighthouse_version, GrapesJS $grapesjs_version; $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"

# ---- a. Lighthouse on the shipped projects ----------------------------------
echo
echo "a. Lighthouse, desktop preset, shipped projects exported with --modern --lang en"
printf '   %-28s %11s %13s %14s %5s\n' "Project" "Performance" "Accessibility" "Best Practices" "SEO"
details=()
for file in "$root"/share/*.qob "$root"/share/samples/*.qob; do
    name=$(basename "$file" .qob)
    "$qob" export "$file" "$www/shipped/$name/index.htm" --modern --lang en
    report=$work/lighthouse-$name.json
    if ! node "$modules/lighthouse/cli/index.js" "$url/shipped/$name/index.htm" --preset=desktop --quiet \
            --output=json --output-path="$report" \
            --chrome-flags="--headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking --disable-component-update --disable-sync" \
            >"$work/lighthouse.log" 2>&1; then
        echo "Lighthouse failed on $name:" >&2
        tail -n 20 "$work/lighthouse.log" >&2
        exit 1
    fi
    summary=$(browser lighthouse "$report")
    read -r perf a11y bp seo <<<"$(head -n 1 <<<"$summary")"
    printf '   %-28s %11s %13s %14s %5s\n' "${file#"$root"/}" "$perf" "$a11y" "$bp" "$seo"
    while IFS= read -r line; do
        case $line in
            "    "*) details+=("  ${line#    }") ;;
            "  "*) details+=("$name: ${line#  }") ;;
        esac
    done < <(tail -n +2 <<<"$summary")
done
if [[ ${#details[@]} -gt 0 ]]; then
    echo "   Audits that cost points:"
    printf '     %s\n' "${details[@]}"
fi

# ---- b. Element counts and bytes ----------------------------------------------
# Every page is also written with one object: the elements an object adds
# are (E(N) - E(1)) / (N - 1), the fixed ones E(1) less that.
for size in "$n" 1; do
    pages=$work/pages-$size
    "$make_pages" "$pages" "$size"
    for kind in rects labels; do
        out=$www/$size
        "$qob" export "$pages/$kind.qob" "$out/modern-$kind/index.htm" --modern --lang en
        "$qob" export "$pages/$kind.qob" "$out/classic-$kind/index.htm"
        "$qob" dump "$pages/$kind.qob" >"$work/$kind-$size.json" 2>/dev/null
    done
done
cp "$modules/grapesjs/dist/grapes.min.js" "$www/"
printf '<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n<title>GrapesJS</title>\n<script src="grapes.min.js"></script>\n</head>\n<body></body>\n</html>\n' \
    >"$www/grapes.html"
for size in "$n" 1; do
    for kind in rects labels; do
        mkdir -p "$www/$size/grapes-$kind"
        browser grapes "$url/" "$work/$kind-$size.json" "$www/$size/grapes-$kind/index.html"
    done
done

page_of() { # writer kind size
    [[ $1 == grapes ]] && echo "$www/$3/$1-$2/index.html" || echo "$www/$3/$1-$2/index.htm"
}
declare -A elements
urls=()
for size in "$n" 1; do
    for kind in rects labels; do
        for writer in modern classic grapes; do
            urls+=("$url/${size}/${writer}-${kind}/$(basename "$(page_of $writer $kind "$size")")")
        done
    done
done
while read -r u count; do
    elements[$u]=$count
done < <(browser count "${urls[@]}")

echo
echo "b. Pages of $n objects: elements in the body after load, and bytes"
printf '   %-9s %-8s %12s %14s %12s %12s %12s\n' "Page" "Writer" "Elements" "Per object" "Fixed" "HTML bytes" "All bytes"
for kind in rects labels; do
    for writer in modern classic grapes; do
        big=${elements[$url/$n/$writer-$kind/$(basename "$(page_of $writer $kind "$n")")]}
        one=${elements[$url/1/$writer-$kind/$(basename "$(page_of $writer $kind 1)")]}
        per=$(awk -v a="$big" -v b="$one" -v n="$n" 'BEGIN { printf "%.3f", (a - b) / (n - 1) }')
        fixed=$(awk -v b="$one" -v p="$per" 'BEGIN { printf "%.0f", b - p }')
        html=$(stat -c %s "$(page_of $writer $kind "$n")")
        all=$(find "$www/$n/$writer-$kind" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
        printf '   %-9s %-8s %12s %14s %12s %12s %12s\n' "$kind" "$writer" "$big" "$per" "$fixed" "$html" "$all"
    done
done

# ---- c. DOMContentLoaded --------------------------------------------------------
echo
echo "c. DOMContentLoaded in ms since navigation start, pages of $n objects, median of $runs alternating runs"
printf '   %-9s %-8s %8s %10s %10s   %s\n' "Page" "Writer" "DCL" "vs GrapesJS" "laid out" "DCL of each run"
for kind in rects labels; do
    kurls=()
    for writer in modern classic grapes; do
        kurls+=("$url/$n/$writer-$kind/$(basename "$(page_of $writer $kind "$n")")")
    done
    declare -A dcl=() laid=() each=()
    while read -r u d l e; do
        dcl[$u]=$d
        laid[$u]=$l
        each[$u]=$e
    done < <(browser timing "$runs" "${kurls[@]}")
    g=${dcl[${kurls[2]}]}
    for i in 0 1 2; do
        u=${kurls[$i]}
        writer=$(basename "$(dirname "$u")")
        ratio=$(awk -v a="${dcl[$u]}" -v b="$g" 'BEGIN { printf "x%.2f", a / b }')
        printf '   %-9s %-8s %8s %10s %10s   %s\n' "$kind" "${writer%-*}" "${dcl[$u]}" "$ratio" "${laid[$u]}" "${each[$u]}"
    done
done
