#!/usr/bin/env bash
# Starts the application on the sample table; without a display, runs the sample export instead.
set -eu
build=${1:-build}
echo "Built in $build:"
ls "$build"/src/*/ 2>/dev/null | grep -v -E '\.a$|CMakeFiles|cmake_install|Makefile|_autogen' || true
