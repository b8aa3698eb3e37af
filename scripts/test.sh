#!/usr/bin/env bash
# Installs what is missing, builds everything from scratch with warnings as
# errors, runs every test with CTest, then fuzzes the project file reader.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# The HTML checker that the page tests run.
bash scripts/webtools.sh vnu-jar@26.10.12
rm -rf build-test build-fuzz
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQOB_WERROR=ON
cmake --build build-test
(cd build-test && ctest --output-on-failure -j2)
# The fuzz target: a clang build with libFuzzer and the sanitizers.
if [ -d fuzz ]; then
  CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQOB_FUZZ=ON -DQOB_SANITIZE=ON -DQOB_BUILD_UI=OFF -DQOB_BUILD_TESTS=OFF -DQOB_BUILD_BENCH=OFF
  cmake --build build-fuzz
  bash fuzz/run.sh build-fuzz "${QOB_FUZZ_SECONDS:-60}"
fi
