#!/usr/bin/env bash
# The bash completion offers lifegame's commands, each command's options and the prefs actions, read
# from the program itself.   usage: completion_test.sh LIFEGAME COMPLETION_FILE
set -uo pipefail
program=$1
# shellcheck source=/dev/null
source "$2"
failed=0
expect() {  # expect "WANTED" WORD...: completing the last word offers exactly WANTED
  local wanted=$1
  shift
  COMP_WORDS=("$program" "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  _lifegame
  if [ "${COMPREPLY[*]}" != "$wanted" ]; then
    echo "FAIL lifegame $*<TAB>: got '${COMPREPLY[*]}', wanted '$wanted'"
    failed=1
  fi
}
expect "check" ch
expect "serve" se
expect "schema" sc
expect "--levels" autoplay --le
expect "--json" check --j
expect "list" prefs l
expect "get" prefs --save save g        # an option's value is not the action
expect "delete" prefs --save=save d
expect "--json" prefs list --js
expect "--version" --ver
expect "" autoplay --levle
exit $failed
