#!/bin/sh
# Starts the interpreter from its home directory, so that it finds its
# programs, option files and texts there (it takes its home directory from
# the path it was started by). A ZOK variable set by the user still wins.
here=$(dirname "$(readlink -f "$0")")
exec "$here/../lib/zok/zok" "$@"
