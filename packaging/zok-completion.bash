# Bash completion for zok, zasm, zdis, zokcfg, zdb and zcc.

_zok()
{
    local cur=${COMP_WORDS[COMP_CWORD]} i
    # After the program file everything belongs to the program: files.
    for ((i = 1; i < COMP_CWORD; i++)); do
        if [[ ${COMP_WORDS[i]} != -* ]]; then
            COMPREPLY=($(compgen -f -- "$cur"))
            return
        fi
    done
    case $cur in
        -I*) COMPREPLY=($(compgen -f -P -I -- "${cur#-I}")) ;;
        -H*) COMPREPLY=($(compgen -d -P -H -- "${cur#-H}")) ;;
        -\?*) COMPREPLY=($(compgen -W "'-?A' '-?D' '-?H' '-?M'" -- "$cur")) ;;
        -*) COMPREPLY=($(compgen -W "-M -R -L -U -$ -D -H -I '-?'" -- "$cur")) ;;
        *) COMPREPLY=($(compgen -f -X '!*.[zZ][oO][kK]' -- "$cur") $(compgen -d -- "$cur")) ;;
    esac
}
complete -F _zok zok

# Options when the word starts with '-', else files matching the pattern and
# directories.
_zok_options_or_files()
{
    local cur=$1 options=$2 pattern=$3
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    else
        COMPREPLY=($(compgen -f -X "$pattern" -- "$cur") $(compgen -d -- "$cur"))
    fi
}

_zasm()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    if [[ $prev == -o || $prev == -m ]]; then
        COMPREPLY=($(compgen -f -- "$cur"))
    else
        _zok_options_or_files "$cur" "-o -m --help --version" '!*.s'
    fi
}
complete -F _zasm zasm

# zdb's options, their values; after them zok's command line.
_zdb()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    case $prev in
        -o|-m|-x|--tty|--zdb-tty) COMPREPLY=($(compgen -f -- "$cur")); return ;;
        -t) COMPREPLY=($(compgen -W "all vm fs streams console lib file" -- "$cur")); return ;;
        -n) return ;;
    esac
    _zok_options_or_files "$cur" "-t -i -n -o -p -m -x -g --tty --zdb-tty --calls --help --version --" \
        '!*.[zZ][oO][kK]'
}
complete -F _zdb zdb

_zdis()
{
    _zok_options_or_files "${COMP_WORDS[COMP_CWORD]}" "--help --version" '!*.[zZ][oO][kK]'
}
complete -F _zdis zdis

_zokcfg()
{
    _zok_options_or_files "${COMP_WORDS[COMP_CWORD]}" "--list -M -R -L -U -$ -D -H -I" '!*'
}
complete -F _zokcfg zokcfg

_zcc()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    case $prev in
        -o) COMPREPLY=($(compgen -f -- "$cur")); return ;;
        -I) COMPREPLY=($(compgen -d -- "$cur")); return ;;
    esac
    _zok_options_or_files "$cur" "-O0 -O1 -O2 -O3 -Os -c -S -g -I -D -U -nostdlib -o --help --version" \
        '!*.@(c|bc)'
}
complete -F _zcc zcc
