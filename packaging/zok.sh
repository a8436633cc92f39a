#!/bin/sh
# Starts the interpreter from its home directory, so that it finds its
# programs, option files and texts there (it takes its home directory from
# the path it was started by). A ZOK variable set by the user still wins.
home=$(readlink -f "$(dirname "$(readlink -f "$0")")/../lib/zok")
exec "$home/zok" "$@"
