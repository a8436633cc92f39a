#!/bin/sh
# Starts the debugger from zok's home directory, where it lives beside the
# interpreter: a program's home directory is then the same under both.
home=$(readlink -f "$(dirname "$(readlink -f "$0")")/../lib/zok")
exec "$home/zdb" "$@"
