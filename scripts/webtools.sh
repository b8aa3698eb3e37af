#!/usr/bin/env bash
# Installs the npm tools that check and measure the exported pages into
# tools/node (not kept in git), each at the exact version given:
#   bash scripts/webtools.sh vnu-jar@23.4.11 lighthouse@12.2.3 ...
# Node and npm come from Debian (scripts/deps.sh). Packages already present
# at that version are not fetched again. Prints nothing else on success.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=tools/node
mkdir -p "$dir"
[ -f "$dir/package.json" ] || echo '{"private":true}' > "$dir/package.json"
want=()
for spec in "$@"; do
  name=${spec%@*}
  version=${spec##*@}
  have=$(node -p "try{require('./$dir/node_modules/$name/package.json').version}catch(e){''}" 2>/dev/null || true)
  [ "$have" = "$version" ] || want+=("$spec")
done
if [ ${#want[@]} -gt 0 ]; then
  (cd "$dir" && npm install --no-audit --no-fund --save-exact --loglevel=error "${want[@]}" >/dev/null)
fi
