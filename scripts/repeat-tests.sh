#!/usr/bin/env bash
# Runs the sanitizer suite ten times in a row (ctest --repeat until-fail:10)
# and, when every run passed, records the test tree that did so in
# .ci/tests-repeated (git's id of tests/ as committed), which CI compares
# with its own tree to repeat the suite only when the tests changed. Commit
# the file with the change to the tests.
# Usage: bash scripts/repeat-tests.sh [more ctest arguments]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ -n "$(git status --porcelain -- tests)" ]; then
  echo "tests/ has changes that are not committed; commit them first, so the record names what ran" >&2
  exit 2
fi
tree=$(git rev-parse HEAD:tests)
bash scripts/test.sh --repeat until-fail:10 "$@"
echo "$tree" >.ci/tests-repeated
echo "the test tree $tree passed ten runs in a row; .ci/tests-repeated records it"
