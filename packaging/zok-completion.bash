# Bash completion for zok, zasm, zdis and zokcfg.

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

_zasm()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    if [[ $prev == -o ]]; then
        COMPREPLY=($(compgen -f -- "$cur"))
    elif [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "-o --help --version" -- "$cur"))
    else
        COMPREPLY=($(compgen -f -X '!*.s' -- "$cur") $(compgen -d -- "$cur"))
    fi
}
complete -F _zasm zasm

_zdis()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--help --version" -- "$cur"))
    else
        COMPREPLY=($(compgen -f -X '!*.[zZ][oO][kK]' -- "$cur") $(compgen -d -- "$cur"))
    fi
}
complete -F _zdis zdis

_zokcfg()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--list -M -R -L -U -$ -D -H -I" -- "$cur"))
    else
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
}
complete -F _zokcfg zokcfg
