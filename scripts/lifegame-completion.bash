# Bash completion for lifegame: its commands, their options and the prefs actions. The words are read
# from the program's own --help, so a new command or option completes without a change here.
# Installed by `scripts/setup.sh --completion`; or `source scripts/lifegame-completion.bash`.

# The commands (no dash) and options (with one) that `$@ --help` lists; an option that takes a value
# ("--save TEXT=save") is followed by "=".
_lifegame_words() {
  "$@" --help 2>/dev/null | awk '
    /^[A-Za-z][A-Za-z ]*:$/ { section = $0; next }
    section == "Subcommands:" && /^  [a-z]/ { print $1 }
    section == "Options:" && /^  -/ {
      value = $2 ~ /^[A-Z]+(=|$)/ ? "=" : ""
      n = split($1, names, ","); for (i = 1; i <= n; i++) print names[i] value
    }'
}

_lifegame() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} program=${COMP_WORDS[0]}
  local command="" positionals=0 i words
  words=$(_lifegame_words "$program")
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      # An option's value is the next word, unless written "--option=value".
      -*=*) ;;
      -*) grep -qxF -- "${COMP_WORDS[i]}=" <<<"$words" && i=$((i + 1)) ;;
      *) if [ -z "$command" ]; then
           command=${COMP_WORDS[i]}
           words=$(_lifegame_words "$program" "$command")
         else
           positionals=$((positionals + 1))
         fi ;;
    esac
  done
  words=${words//=/}
  COMPREPLY=()
  # Options whose value is a file or a folder.
  case $prev in
    --save|--out|--content|--web) mapfile -t COMPREPLY < <(compgen -f -- "$cur"); return ;;
  esac
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(grep -- '^-' <<<"$words")" -- "$cur")
  elif [ -z "$command" ]; then
    mapfile -t COMPREPLY < <(compgen -W "$(grep -v -- '^-' <<<"$words")" -- "$cur")
  elif [ "$command" = prefs ] && [ "$positionals" -eq 0 ]; then
    mapfile -t COMPREPLY < <(compgen -W "list get set delete reset" -- "$cur")
  else
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")  # a folder (check DIR) or a word of the command's own
  fi
}

complete -F _lifegame lifegame
