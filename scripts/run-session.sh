#!/usr/bin/env bash
# Installs what is missing, configures, builds the local-play host with the sample content and runs
# it: the player logs in to the in-process local server and plays a short scripted session; each
# answer and the profile after it is printed as JSON. Running it again continues the same profile.
# Usage: scripts/run-session.sh [host options]   (e.g. --player ID; --help lists them with the folders used)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >&2
# Build progress goes to standard error: standard output carries only the JSON blocks.
cmake --build --preset default -j "$(nproc)" --target tamrows_local tamrows_content >&2
# The configs packed afresh by this build; the profiles stay in the build folder between runs.
exec build/client/localhost/tamrows_local --content build/client/localhost/content --profiles build/local-profiles "$@"
