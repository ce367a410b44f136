# bash completion for pegelrechner-cli                                      -*- shell-script -*-

_pegelrechner_cli()
{
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --aufgabe)
            mapfile -t COMPREPLY < <(compgen -W '1 2a 2b 2c' -- "$cur")
            return
            ;;
        --geschlecht)
            mapfile -t COMPREPLY < <(compgen -W 'm w' -- "$cur")
            return
            ;;
        --magen)
            mapfile -t COMPREPLY < <(compgen -W 'leer 1/4 1/2 3/4 voll' -- "$cur")
            return
            ;;
        --plot)
            _filedir '@(png|svg)'
            return
            ;;
        --plotgroesse)
            mapfile -t COMPREPLY < <(compgen -W '800x500 480x360' -- "$cur")
            return
            ;;
        --trinkdauer | --alkoholmenge | --gewicht)
            return
            ;;
    esac
    $split && return

    # Each option may be given once; --json, --csv and --csv-dezimalkomma exclude each other.
    local -A gegeben=()
    local wort
    for wort in "${words[@]:1:cword-1}"; do
        [[ $wort == --* ]] && gegeben[${wort%%=*}]=1
    done
    if [[ ${gegeben[--json]-}${gegeben[--csv]-}${gegeben[--csv-dezimalkomma]-} ]]; then
        gegeben[--json]=1 gegeben[--csv]=1 gegeben[--csv-dezimalkomma]=1
    fi
    [[ ${gegeben[--help]-} ]] && gegeben[--hilfe]=1
    [[ ${gegeben[--hilfe]-} ]] && gegeben[--help]=1

    local optionen=() option
    for option in --aufgabe --geschlecht --magen --trinkdauer --alkoholmenge --gewicht \
        --json --csv --csv-dezimalkomma --datei --plot --plotgroesse --hilfe --help; do
        [[ ${gegeben[$option]-} ]] || optionen+=("$option")
    done
    mapfile -t COMPREPLY < <(compgen -W "${optionen[*]}" -- "$cur")
} &&
    complete -F _pegelrechner_cli pegelrechner-cli

# ex: filetype=sh
