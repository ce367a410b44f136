#!/usr/bin/python3
"""Reads the program's tables in LibreOffice Calc, as a user opens or pastes them, and checks that
every number arrives as a number equal to the one the program shows.

  tabellenkalkulation.py <pipe> <locale> <folder>

Connects to a headless Calc listening on the pipe, whose profile is set to the locale (de-DE or
en-US). The folder holds what tabellenkalkulation.sh collected: the table copy of the window under
German and English settings (kopie-de.html, kopie-de.txt, kopie-en.html, kopie-en.txt), the chart's
CSV exported under each (verlauf-de.csv, verlauf-en.csv), the CSV forms of pegelrechner-cli
(cli-international.csv, cli-tabellenkalkulation.csv), its data file (GWTR-70-100-120-10-m.DAT) and its
--json for the same inputs (werte.json), whose table is what the window shows.
"""
import json
import os
import sys
import time

import uno
from com.sun.star.beans import PropertyValue

pipe, gebiet, ordner = sys.argv[1:4]
deutsch = gebiet == "de-DE"
fehler = []


def eigenschaft(name, wert):
    p = PropertyValue()
    p.Name = name
    p.Value = wert
    return p


def verbinden():
    lokal = uno.getComponentContext()
    aufloeser = lokal.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", lokal)
    for _ in range(600):
        try:
            return aufloeser.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except Exception:
            time.sleep(0.1)
    sys.exit("Calc antwortet nicht auf der Leitung " + pipe)


kontext = verbinden()
arbeitsflaeche = kontext.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", kontext)


def laden(datei, filtername, optionen):
    """The first sheet as Calc reads the file: per cell a float for a number, a str for a text,
    and the texts Calc shows."""
    url = uno.systemPathToFileUrl(os.path.join(ordner, datei))
    argumente = [eigenschaft("FilterName", filtername), eigenschaft("Hidden", True)]
    if optionen:
        argumente.append(eigenschaft("FilterOptions", optionen))
    dokument = arbeitsflaeche.loadComponentFromURL(url, "_blank", 0, tuple(argumente))
    try:
        blatt = dokument.Sheets.getByIndex(0)
        zeiger = blatt.createCursor()
        zeiger.gotoEndOfUsedArea(False)
        ende = zeiger.RangeAddress
        bereich = blatt.getCellRangeByPosition(0, 0, ende.EndColumn, ende.EndRow)
        werte = [list(zeile) for zeile in bereich.DataArray]
        gezeigt = None
        if len(werte) * len(werte[0]) < 2000:
            gezeigt = [[blatt.getCellByPosition(s, z).String for s in range(len(werte[0]))] for z in range(len(werte))]
        return werte, gezeigt
    finally:
        dokument.close(True)


def pruefen(name, werte, kopf, zahlen, gezeigt=None, sichtbar=None):
    """Row 0 the captions as texts, then every expected number as a number of the same value; with
    `sichtbar`, also the texts that Calc shows."""
    anzahl = 0
    falsch = []
    if [str(k) for k in werte[0]] != kopf:
        falsch.append("Kopf %r statt %r" % (werte[0], kopf))
    if len(werte) != len(zahlen) + 1:
        falsch.append("%d Zeilen statt %d" % (len(werte), len(zahlen) + 1))
    for z, zeile in enumerate(zahlen, start=1):
        if z >= len(werte):
            break
        for s, soll in enumerate(zeile):
            ist = werte[z][s] if s < len(werte[z]) else ""
            anzahl += 1
            if not isinstance(ist, float) or ist != soll:
                falsch.append("Zeile %d, Spalte %d: %r statt der Zahl %r" % (z + 1, s + 1, ist, soll))
            elif sichtbar and gezeigt[z][s] != sichtbar[z - 1][s]:
                falsch.append("Zeile %d, Spalte %d zeigt %r statt %r" % (z + 1, s + 1, gezeigt[z][s], sichtbar[z - 1][s]))
    if falsch:
        fehler.append("%s: %d Abweichungen, etwa %s" % (name, len(falsch), "; ".join(falsch[:3])))
    else:
        print("OK %s: %d Zahlen" % (name, anzahl))
    return falsch


with open(os.path.join(ordner, "werte.json"), encoding="utf-8") as f:
    tabelle = [[zelle.strip() for zelle in zeile] for zeile in json.load(f)["tabelle"]]
tabellenzahlen = [[float(zelle) for zelle in zeile] for zeile in tabelle]
komma = "," if deutsch else "."
tabellentexte = [[zelle.replace(".", komma) for zelle in zeile] for zeile in tabelle]
einstellung = "deutsch" if deutsch else "englisch"

# The table copy: the HTML table under either settings; the plain text as the program wrote it under
# the same settings as the spreadsheet's. Calc shows the HTML's numbers with the table's decimals.
for herkunft in ("de", "en"):
    werte, gezeigt = laden("kopie-%s.html" % herkunft, "HTML (StarCalc)", "")
    pruefen("Tabellenkopie HTML (Fenster %s) in Calc %s" % (herkunft, einstellung), werte, ["Zeit", "M", "B", "P"],
            tabellenzahlen, gezeigt, tabellentexte)
eigene = "de" if deutsch else "en"
werte, _ = laden("kopie-%s.txt" % eigene, "Text - txt - csv (StarCalc)", "9,34,76,1")
pruefen("Tabellenkopie Text (Fenster %s) in Calc %s" % (eigene, einstellung), werte, ["Zeit", "M", "B", "P"],
        tabellenzahlen)

# The counter-check: text with the other decimal separator is what a spreadsheet did not take as
# numbers. If it did, the check above could not see the fault it is there for.
fremde = "en" if deutsch else "de"
werte, _ = laden("kopie-%s.txt" % fremde, "Text - txt - csv (StarCalc)", "9,34,76,1")
texte = sum(1 for zeile in werte[1:] for zelle in zeile if not isinstance(zelle, float))
if texte == 0:
    fehler.append("Gegenprobe: Calc %s liest auch den Text des Fensters %s als Zahlen" % (einstellung, fremde))
else:
    print("OK Gegenprobe: Text des Fensters %s in Calc %s: %d Zellen bleiben Text" % (fremde, einstellung, texte))


# The CSV forms: the one the spreadsheet reads without being told, and the other with the language
# that its import is given for it, as its import dialog offers.
def csv_optionen(form):
    trenner, sprache = (59, 1031) if form == "tabellenkalkulation" else (44, 1033)
    eigen = (form == "tabellenkalkulation") == deutsch
    return "%d,34,76,1" % trenner + ("" if eigen else ",,%d" % sprache)


def csv_zahlen(datei, form):
    trenner = ";" if form == "tabellenkalkulation" else ","
    with open(os.path.join(ordner, datei), encoding="utf-8-sig") as f:
        zeilen = f.read().splitlines()
    kopf = [k.strip('"') for k in zeilen[0].split(trenner)]
    zahlen = [[float(zelle.replace(",", ".")) for zelle in zeile.split(trenner)] for zeile in zeilen[1:]]
    return kopf, zahlen


cli = {}
for form in ("international", "tabellenkalkulation"):
    datei = "cli-%s.csv" % form
    kopf, zahlen = csv_zahlen(datei, form)
    cli[form] = zahlen
    if zahlen[1:] != tabellenzahlen:
        fehler.append("%s: die Zahlen sind nicht die der Tabelle" % datei)
    werte, _ = laden(datei, "Text - txt - csv (StarCalc)", csv_optionen(form))
    pruefen("pegelrechner-cli CSV %s in Calc %s" % (form, einstellung), werte,
            ["Zeit in h", "Magen in g", "Blut in g", "Promille"], zahlen)

# The chart's CSV exported in each program's settings: the form of those settings.
verlauf = {}
for herkunft, form in (("de", "tabellenkalkulation"), ("en", "international")):
    datei = "verlauf-%s.csv" % herkunft
    kopf, zahlen = csv_zahlen(datei, form)
    verlauf[herkunft] = zahlen
    if len(zahlen) != 9001 or [z[0] for z in zahlen] != [float("%d.%d" % (i // 10, i % 10)) for i in range(9001)]:
        fehler.append("%s: die Minuten sind nicht 0,0 bis 900,0" % datei)
    werte, _ = laden(datei, "Text - txt - csv (StarCalc)", csv_optionen(form))
    pruefen("Verlauf CSV %s (Fenster %s) in Calc %s" % (form, herkunft, einstellung), werte, kopf, zahlen)
if verlauf["de"] != verlauf["en"]:
    fehler.append("die beiden CSV-Formen des Verlaufs tragen verschiedene Zahlen")

# The data file as the README says to open it: fixed widths (6, then 10 each), the decimal point read
# as English (USA) where the settings are German.
werte, _ = laden("GWTR-70-100-120-10-m.DAT", "Text - txt - csv (StarCalc)",
                 "FIX,34,76,1,0/1/6/1/16/1/26/1" + (",1033" if deutsch else ""))
werte.insert(0, ["Zeit", "M", "B", "P"])
pruefen("Daten-Datei mit festen Breiten in Calc %s" % einstellung, werte, ["Zeit", "M", "B", "P"],
        [[0.0] * 4] + tabellenzahlen)

try:
    arbeitsflaeche.terminate()
except Exception:
    pass  # Calc ends while it answers
for f in fehler:
    print("FEHLER: " + f, file=sys.stderr)
# The UNO bridge can crash while the interpreter tears it down after Calc has gone; the verdict is
# made by then, so the process ends without that teardown.
sys.stdout.flush()
sys.stderr.flush()
os._exit(1 if fehler else 0)
