#!/usr/bin/env bash
# Installs what is needed, builds what a player runs (the game, the settings
# dialog and the Data folder; the tests are left to tools/test.sh) and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target Dravik1 setup dravik_data
cd build/dist
exec ./Dravik1
