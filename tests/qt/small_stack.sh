#!/usr/bin/env bash
# Runs a test program with a small stack: small_stack.sh <KB> <program> [args].
# The program reads the limit back from ZORNEX_STACK_KB to check it.
set -euo pipefail
kb=$1
shift
ulimit -s "$kb"
export ZORNEX_STACK_KB=$kb
exec "$@"
