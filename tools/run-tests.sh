#!/usr/bin/env bash
# Builds one preset (default or asan) and runs every test in it.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
