#!/usr/bin/python3
"""Checks that one place where a user meets the model's numbers carries the safety statement.

The statement is Sicherheitshinweis::Lang of model/Sicherheitshinweis.h, read here on its own (not
through the program or the build), and it must stand in the place word for word; only the line
breaks, the spacing and the hyphen characters that a renderer chooses may differ.

  sicherheitshinweis.py KOPF text DATEI          a Markdown file (a quote's "> " is dropped)
  sicherheitshinweis.py KOPF hilfe PROGRAMM      what PROGRAMM --hilfe prints
  sicherheitshinweis.py KOPF handbuch SEITE      the manual page as man renders it
  sicherheitshinweis.py KOPF metainfo DATEI      one paragraph of the AppStream description
"""

import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET


def fehler(text):
    sys.exit(f'FEHLER: {text}')


def hinweis(kopf):
    with open(kopf, encoding='utf-8') as f:
        text = f.read()
    treffer = re.search(r'\bLang\s*=\s*((?:"[^"]*"\s*)+);', text)
    if not treffer:
        fehler(f'{kopf}: kein Text Lang')
    return ''.join(re.findall(r'"([^"]*)"', treffer.group(1)))


def glatt(text):
    """One space for any run of white space; hyphen, minus and non-breaking hyphen as "-"."""
    text = re.sub('[\u2010\u2011\u2212]', '-', text)
    return re.sub(r'\s+', ' ', text).strip()


def ausfuehren(befehl, **umgebung):
    ergebnis = subprocess.run(befehl, capture_output=True, text=True, timeout=60,
                              env={**os.environ, **umgebung}, check=False)
    if ergebnis.returncode != 0:
        fehler(f'{" ".join(befehl)}: Rückgabewert {ergebnis.returncode}\n{ergebnis.stderr}')
    return ergebnis.stdout


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    kopf, art, ort = sys.argv[1:]
    gesucht = glatt(hinweis(kopf))
    if len(gesucht) < 80:
        fehler(f'der Hinweis ist verdächtig kurz: „{gesucht}“')

    if art == 'text':
        with open(ort, encoding='utf-8') as f:
            gefunden = glatt(re.sub(r'(?m)^>[ \t]?', '', f.read()))
    elif art == 'hilfe':
        gefunden = glatt(ausfuehren([ort, '--hilfe']))
    elif art == 'handbuch':
        gefunden = glatt(ausfuehren(['man', '-l', '-Tutf8', ort], LC_ALL='C.UTF-8', MANWIDTH='80',
                                    MANROFFSEQ='', MAN_KEEP_FORMATTING=''))
    elif art == 'metainfo':
        beschreibung = ET.parse(ort).getroot().find('description')
        if beschreibung is None:
            fehler(f'{ort}: keine <description>')
        absaetze = [glatt(''.join(p.itertext())) for p in beschreibung.iter('p')]
        if gesucht not in absaetze:
            fehler(f'{ort}: kein Absatz der Beschreibung ist der Hinweis; die Absätze: {absaetze}')
        print(f'OK: {ort}')
        return
    else:
        sys.exit(__doc__)

    if gesucht not in gefunden:
        fehler(f'{ort} ({art}) enthält den Hinweis nicht wörtlich: „{gesucht}“')
    print(f'OK: {ort}')


if __name__ == '__main__':
    main()
