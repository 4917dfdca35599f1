#!/usr/bin/env bash
# lint_man.sh PAGE...: fails when groff, or man where it is installed, warns about a page.
set -uo pipefail
status=0
for page in "$@"; do
  warnings=$(groff -man -ww -z "$page" 2>&1)
  if command -v man >/dev/null; then
    warnings+=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  fi
  if [ -n "$warnings" ]; then
    echo "$page:"
    echo "$warnings"
    status=1
  fi
done
exit $status
