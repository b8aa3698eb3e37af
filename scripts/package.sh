#!/usr/bin/env bash
# Builds the Debian package of the editor and the command-line tool:
#   bash scripts/package.sh [BUILD_DIR]     (default: build-package)
# installs what is missing, configures a release build (no tests, no
# benchmarks), builds it and makes build-package/qob-editor_VERSION_ARCH.deb
# with CPack, then checks it with lintian when lintian is installed.
# Install it with: apt-get install ./build-package/qob-editor_VERSION_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-package}
bash scripts/deps.sh
# Debian's build flags, with every hardening feature.
buildflags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQOB_BUILD_TESTS=OFF -DQOB_BUILD_BENCH=OFF -DQOB_WERROR=ON \
  -DCMAKE_CXX_FLAGS="$(buildflags CPPFLAGS) $(buildflags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(buildflags LDFLAGS)"
cmake --build "$dir" ${QOB_JOBS:+-j "$QOB_JOBS"}
(cd "$dir" && cpack -G DEB)
deb=$(ls -t "$dir"/qob-editor_*.deb | head -1)
if command -v lintian >/dev/null 2>&1; then
  # Errors fail the build; warnings are shown.
  lintian --fail-on error "$deb"
fi
echo "$deb"
