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
        --abbauregel)
            mapfile -t COMPREPLY < <(compgen -W 'gewicht fest' -- "$cur")
            return
            ;;
        --szenario | --speichern)
            _filedir json
            return
            ;;
        --messwerte)
            _filedir '@(csv|txt|tsv)'
            return
            ;;
        --messart)
            mapfile -t COMPREPLY < <(compgen -W 'blut serum atem' -- "$cur")
            return
            ;;
        --probenart)
            mapfile -t COMPREPLY < <(compgen -W 'blut serum' -- "$cur")
            return
            ;;
        --anpassen)
            mapfile -t COMPREPLY < <(compgen -W 'ka,vmax ka,vmax,r resorbtionsrate,abbau resorbtionsrate,abbau,faktor' -- "$cur")
            return
            ;;
        --getraenk)
            mapfile -t COMPREPLY < <(compgen -W '20:00/30/bier05 20:00/30/bier033 20:00/30/weizen05 20:00/30/radler05 20:00/30/wein02 20:00/15/sekt01 20:00/1/likoer2cl 20:00/1/schnaps2cl' -- "$cur")
            return
            ;;
        --trinkdauer | --alkoholmenge | --gewicht | --name | --halbwertszeit | --resorbtionsrate | --abbau | \
            --bezugsgewicht | --michaeliskonstante | --faktor | --defizit | --saat | \
            --streuung-r | --streuung-abbau | --streuung-magen | --streuung-km | \
            --rueckrechnung | --tat | --trinkende)
            return
            ;;
    esac
    $split && return

    # Each option but --getraenk may be given once; --json, --csv and --csv-dezimalkomma exclude each other.
    local -A gegeben=()
    local wort
    for wort in "${words[@]:1:cword-1}"; do
        [[ $wort == --* && $wort != --getraenk* ]] && gegeben[${wort%%=*}]=1
    done
    if [[ ${gegeben[--json]-}${gegeben[--csv]-}${gegeben[--csv-dezimalkomma]-} ]]; then
        gegeben[--json]=1 gegeben[--csv]=1 gegeben[--csv-dezimalkomma]=1
    fi
    [[ ${gegeben[--help]-} ]] && gegeben[--hilfe]=1
    [[ ${gegeben[--hilfe]-} ]] && gegeben[--help]=1

    local optionen=() option
    for option in --aufgabe --geschlecht --magen --trinkdauer --alkoholmenge --gewicht \
        --json --csv --csv-dezimalkomma --datei --plot --plotgroesse --hilfe --help \
        --szenario --getraenk --name --halbwertszeit --resorbtionsrate --abbau --abbauregel \
        --bezugsgewicht --michaeliskonstante --faktor --defizit --speichern \
        --streuung --saat --streuung-r --streuung-abbau --streuung-magen --streuung-km \
        --messwerte --messart --anpassen \
        --rueckrechnung --tat --trinkende --probenart; do
        [[ ${gegeben[$option]-} ]] || optionen+=("$option")
    done
    mapfile -t COMPREPLY < <(compgen -W "${optionen[*]}" -- "$cur")
} &&
    complete -F _pegelrechner_cli pegelrechner-cli

# ex: filetype=sh
