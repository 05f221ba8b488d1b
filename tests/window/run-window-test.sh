#!/bin/sh
# The window's end-to-end test: the built program on a virtual display of its own, driven as
# a person would over the accessibility bus of a session bus of its own.
#   run-window-test.sh PROGRAM [PHOTO FOLDER]
# WINDOW_TEST names another script of this folder to run instead of window_test.py.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh" >&2; exit 1; }
done
exec dbus-run-session -- /usr/bin/python3 "$here/${WINDOW_TEST:-window_test.py}" "$@"
