# bash completion for zenphal-cli. The commands and their options are read
# from the program's own --help, so they never fall behind it.

_zenphal_cli() {
  local cur prev words cword
  if declare -F _init_completion >/dev/null 2>&1; then
    _init_completion -n : || return
  else
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}
    words=("${COMP_WORDS[@]}")
    cword=$COMP_CWORD
  fi
  local program=${words[0]}
  local help commands command="" i
  commands=$("$program" --help 2>/dev/null | sed -n '/^Subcommands:/,$s/^  \([a-z][a-z-]*\) .*/\1/p' | tr '\n' ' ')
  for ((i = 1; i < cword; i++)); do
    if [[ " $commands " == *" ${words[i]} "* ]]; then
      command=${words[i]}
      break
    fi
  done
  if [[ -z $command ]]; then
    COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
    return
  fi

  case $prev in
    --format)
      # The choices --help lists: "--format TEXT:{auto,layout,...}=auto".
      local formats
      formats=$("$program" "${command:-decompose}" --help 2>/dev/null |
        sed -n 's/^ *--format [A-Z]*:{\([^}]*\)}.*/\1/p' | tr ',' ' ')
      COMPREPLY=($(compgen -W "$formats" -- "$cur"))
      return
      ;;
    --line-ends)
      COMPREPLY=($(compgen -W "lf crlf" -- "$cur"))
      return
      ;;
    --ends)
      COMPREPLY=($(compgen -W "free global" -- "$cur"))
      return
      ;;
    --out | -o)
      COMPREPLY=($(compgen -d -- "$cur"))
      compopt -o filenames 2>/dev/null
      return
      ;;
    --alignment-format)
      COMPREPLY=($(compgen -W "stockholm fasta clustal" -- "$cur"))
      return
      ;;
    --report | --svg | --png | --summary | --reference | --all-pairs | --alignment | --alignments)
      COMPREPLY=($(compgen -f -- "$cur"))
      compopt -o filenames 2>/dev/null
      return
      ;;
    --html)
      # batch's --html is a switch; decompose's names a file.
      if [[ $command == decompose ]]; then
        COMPREPLY=($(compgen -f -- "$cur"))
        compopt -o filenames 2>/dev/null
        return
      fi
      ;;
    --json)
      # align's --json is a switch; decompose's names a file.
      if [[ $command != align ]]; then
        COMPREPLY=($(compgen -f -- "$cur"))
        compopt -o filenames 2>/dev/null
        return
      fi
      ;;
    --match | --indel | --mismatch | --gap | --at | --jobs | -j | --shard | --members)
      return
      ;;
  esac

  if [[ $cur == -* ]]; then
    help=$("$program" "$command" --help 2>/dev/null)
    COMPREPLY=($(compgen -W "$(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u)" -- "$cur"))
    return
  fi
  if [[ $command != examples ]]; then
    COMPREPLY=($(compgen -W "example:1 example:2 example:3 example:4 example:5 example:6" -- "$cur")
               $(compgen -f -- "$cur"))
    compopt -o filenames 2>/dev/null
    if declare -F __ltrim_colon_completions >/dev/null 2>&1; then
      __ltrim_colon_completions "$cur"
    fi
  fi
}
complete -F _zenphal_cli zenphal-cli
