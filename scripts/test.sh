#!/usr/bin/env bash
# Installs what is missing, builds Pelto with its tests and runs every test; last, builds
# the Debian package, installs it, checks it as a user would and removes it again.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# One build serves every test, and it is built with AddressSanitizer and
# UndefinedBehaviorSanitizer: the whole suite runs under them, the browser checks' runs of
# pelto-cli included, and a second build and run without them would add a quarter of an hour.
# Unity builds (source files compiled in batches) halve the time of a build from scratch.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELTO_TESTS=ON -DPELTO_BENCH=ON \
  -DPELTO_SANITIZE=ON -DCMAKE_UNITY_BUILD=ON
cmake --build build-test -j"$(nproc)"
# shellcheck source=scripts/sanitizer-env.sh
source scripts/sanitizer-env.sh
ctest --test-dir build-test --output-on-failure -j2
bash scripts/fuzz.sh 5
bash scripts/package-check.sh
