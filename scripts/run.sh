#!/usr/bin/env bash
# Starts the window; without a reachable screen the program itself says so in one line.
exec "${1:-build/pegelrechner}"
