#!/usr/bin/env bash
# Prints the dynamic symbols a shared library defines, sorted, on one line.
nm -D --defined-only "$1" | awk '{print $3}' | sort | tr '\n' ' '
echo
