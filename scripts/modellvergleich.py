#!/usr/bin/python3
"""Berechnet die Modellwerte von docs/modell.md mit pegelrechner-cli und zeichnet das Bild dazu.

Every model number in the generated parts of docs/modell.md comes from a call of pegelrechner-cli:
peaks, times and constants at full precision from the "werte" of --json, slopes, areas and the
figure's lines from the blood column of --csv (grams, divided by weight times factor, so the
two-decimal per-mille column never enters); the workshop's clock, the constants fitted to the studies
(--messwerte, --anpassen), the spread band (--streuung) and the sensitivity of the readouts from the
workshop's --json, at full precision. The script replaces the text between
<!-- Anfang erzeugt:NAME (make doku) --> and <!-- Ende erzeugt:NAME -->, checks that the numbers
written by hand in the prose still are what the program computes, and draws the figure with
gnuplot (scripts/modellvergleich.gp). Standard library only; the same program gives the same bytes,
so a fresh run on a clean checkout changes nothing.
"""

import argparse
import csv
import io
import json
import math
import os
import re
import subprocess
import sys
import tempfile
import textwrap

HIER = os.path.dirname(os.path.abspath(__file__))
WURZEL = os.path.dirname(HIER)

BLUTDICHTE = 1.055  # kg of whole blood per litre: g/L divided by it gives per mille

# The model runs, each a call with "Aufg. 2c" so that sex and stomach filling can be chosen:
# (sex, stomach, drinking time in min, alcohol in g, weight in kg).
LAEUFE = {
    'R1': ('m', 'leer', 20, 38, 75),
    'R3': ('m', 'leer', 30, 60, 75),
    'R4': ('m', 'voll', 30, 60, 75),
    'R5': ('m', '3/4', 30, 60, 75),
    'R6': ('m', 'leer', 25, 20, 75),
    'R7': ('m', 'leer', 25, 24, 75),
    'R8': ('m', 'voll', 25, 20, 75),
    'R9': ('m', 'voll', 25, 24, 75),
    'R10': ('m', 'voll', 90, 114, 80),
    'R11': ('m', '3/4', 90, 114, 80),
    'R12': ('w', '1/2', 60, 57, 65),
    'R13': ('m', '1/2', 60, 70, 80),
    'R14': ('w', '1/2', 60, 51, 65),
    'R15': ('m', '1/2', 60, 76, 80),
    'R16': ('w', '1/2', 60, 61, 70),
    'R17': ('m', '1/2', 60, 61, 70),
    'R18': ('m', 'leer', 180, 180, 80),
    'R19': ('w', 'leer', 180, 125, 65),
    'R20': ('m', 'leer', 10, 34, 70),
    'R21': ('m', '1/4', 10, 34, 70),
    'R22': ('m', 'voll', 10, 34, 70),
    'R23': ('m', 'leer', 12, 52, 75),
    'R24': ('m', 'voll', 12, 52, 75),
    'R25': ('m', 'leer', 10, 40, 75),
    'R26': ('m', 'voll', 10, 40, 75),
    'R27': ('w', 'leer', 10, 30, 60),
    'R28': ('w', 'voll', 10, 30, 60),
    'R29': ('m', 'leer', 10, 24, 75),
    'R30': ('m', 'voll', 10, 24, 75),
    'R31': ('m', '1/4', 10, 40, 75),
    'R32': ('w', '1/4', 10, 30, 60),
}


def zahl(wert, stellen):
    """German notation: decimal comma, fixed decimals, a real minus sign."""
    return f'{wert:.{stellen}f}'.replace('-', '−').replace('.', ',')


def sicherheitshinweis(name):
    """The text Sicherheitshinweis::Kurz or ::Lang from model/Sicherheitshinweis.h, where the program
    keeps it: the string literals after `name =`, joined."""
    with open(os.path.join(WURZEL, 'model', 'Sicherheitshinweis.h'), encoding='utf-8') as f:
        kopf = f.read()
    treffer = re.search(r'\b' + name + r'\s*=\s*((?:"(?:[^"\\]|\\.)*"\s*)+);', kopf)
    if not treffer:
        sys.exit(f'model/Sicherheitshinweis.h: kein Text {name}.')
    return ''.join(re.findall(r'"((?:[^"\\]|\\.)*)"', treffer.group(1)))


class Programm:
    def __init__(self, pfad):
        self.pfad = os.path.abspath(pfad)

    def aufrufen(self, optionen, ausgabe):
        ergebnis = subprocess.run([self.pfad, ausgabe, *optionen], capture_output=True, text=True, check=False)
        if ergebnis.returncode != 0:
            sys.exit(f'{self.pfad} {" ".join(optionen)}: Rückgabewert {ergebnis.returncode}\n{ergebnis.stderr}')
        return ergebnis.stdout

    def datei(self, optionen):
        """The lines of the data file that --datei writes, without their CR LF."""
        with tempfile.TemporaryDirectory() as verzeichnis:
            ergebnis = subprocess.run([self.pfad, '--datei', *optionen], cwd=verzeichnis, capture_output=True,
                                      text=True, check=False)
            if ergebnis.returncode != 0:
                sys.exit(f'{self.pfad} --datei {" ".join(optionen)}: Rückgabewert {ergebnis.returncode}\n'
                         f'{ergebnis.stderr}')
            (name,) = os.listdir(verzeichnis)
            with open(os.path.join(verzeichnis, name), 'rb') as f:
                return f.read().decode('ascii').split('\r\n')[:-1]

    def json(self, optionen):
        return json.loads(self.aufrufen(optionen, '--json'))

    def verlauf(self, optionen):
        """The 151 rows of --csv as (minute, stomach in g, blood in g, per mille as printed)."""
        zeilen = list(csv.reader(io.StringIO(self.aufrufen(optionen, '--csv'))))[1:]
        return [(6 * i, float(m), float(b), float(p)) for i, (_, m, b, p) in enumerate(zeilen)]


def ausgleichsgerade(punkte):
    """Slope and intercept of the least-squares line through the points (x, y)."""
    n = len(punkte)
    mx = sum(x for x, _ in punkte) / n
    my = sum(y for _, y in punkte) / n
    sxx = sum((x - mx) ** 2 for x, _ in punkte)
    sxy = sum((x - mx) * (y - my) for x, y in punkte)
    steigung = sxy / sxx
    return steigung, my - steigung * mx


class Lauf:
    """One model run: the results after "Berechnen" at full precision and the course every 6 minutes,
    its per mille computed from the grams in the blood."""

    def __init__(self, programm, name, geschlecht, magen, trinkdauer, alkohol, gewicht):
        self.name = name
        self.trinkdauer = trinkdauer
        self.alkohol = alkohol
        self.gewicht = gewicht
        self.optionen = ['--aufgabe', '2c', '--geschlecht', geschlecht, '--magen', magen,
                         '--trinkdauer', str(trinkdauer), '--alkoholmenge', str(alkohol), '--gewicht', str(gewicht)]
        werte = programm.json(self.optionen)['werte']
        self.spitze = werte['PmaxPromille']
        self.tmax = werte['TmaxMinuten']
        self.pende = werte['PEndePromille']
        self.t029 = werte['T029Minuten']
        self.t000 = werte['T000Minuten']
        self.my = 60 * werte['MyGrammProMinute']  # g/h
        self.faktor = werte['Fluessigkeitsfaktor']
        self.defizit = werte['ResorbtionsdefizitProzent']  # Prozent
        raum = gewicht * self.faktor
        self.verlauf = [(m, g, b, b / raum) for m, g, b, _ in programm.verlauf(self.optionen)]

    def flaeche(self):
        """Area under the per-mille course from 0 to 6 h (trapezoid sum), in per mille times hours."""
        p = [z[3] for z in self.verlauf if z[0] <= 360]
        return sum((a + b) / 2 * 0.1 for a, b in zip(p, p[1:]))

    def abbaustrecke(self):
        """The samples the elimination line is fitted to, as (hour, per mille): from 60 minutes
        after the peak (30 for a peak below 0.5) up to and including the first sample below 0.1."""
        beginn = self.tmax + (30 if self.spitze < 0.5 else 60)
        punkte = []
        for minute, _, _, p in self.verlauf:
            if minute >= beginn:
                punkte.append((minute / 60, p))
                if p < 0.1:
                    break
        return punkte

    def abbau(self, oben=None, unten=None):
        """Elimination rate beta in per mille per hour: minus the slope of the line through the
        elimination samples, or through the samples after the peak between `oben` and `unten`."""
        if oben is None:
            punkte = self.abbaustrecke()
        else:
            punkte = [(m / 60, p) for m, _, _, p in self.verlauf if m > self.tmax and unten <= p <= oben]
        return -ausgleichsgerade(punkte)[0]

    def verteilungsvolumen(self):
        """Apparent volume of distribution in L/kg as the studies compute it: the dose divided by
        the weight and by the elimination line extrapolated back to the start of drinking."""
        _, c0 = ausgleichsgerade(self.abbaustrecke())
        return self.alkohol / (c0 * BLUTDICHTE * self.gewicht)

    def koerperabbau(self):
        """Elimination from the body in mg per kg body weight per hour as the studies compute it:
        beta times the apparent volume of distribution (per mille/h times 1.055 times L/kg)."""
        return 1000 * self.abbau() * BLUTDICHTE * self.verteilungsvolumen()

    def nullstelle(self):
        """Where the elimination line reaches zero, in hours from the start of drinking."""
        steigung, c0 = ausgleichsgerade(self.abbaustrecke())
        return -c0 / steigung

    def magen_bei(self, minute):
        """Grams in the stomach at the sample of this minute (a multiple of 6)."""
        return next(g for m, g, _, _ in self.verlauf if m == minute)


class Wert:
    """A table value: one number or several (a range, several runs); `text` overrides how it is
    shown, `bezug` the number a ratio is taken against (the middle of a range); for a bound,
    `urteil` gives for each model value a verdict in words instead of a ratio."""

    def __init__(self, zahlen, stellen, einheit='', text=None, bezug=None, urteil=None):
        self.zahlen = zahlen if isinstance(zahlen, list) else [zahlen]
        self.stellen = stellen
        self.einheit = einheit
        self.text = text
        self.bezug = bezug
        self.urteil = urteil

    def als_text(self):
        if self.text is not None:
            return self.text
        t = ' / '.join(zahl(z, self.stellen) for z in self.zahlen)
        return f'{t} {self.einheit}'.rstrip()


def mess(zahlen, stellen, einheit='', text=None, bezug=None, urteil=None):
    return Wert(zahlen, stellen, einheit, text, bezug, urteil)


def verhaeltnisse(modell, messung):
    if modell is None:
        return '–'
    if messung.urteil is not None:
        return ' / '.join(messung.urteil(m) for m in modell.zahlen)
    bezug = [messung.bezug] if messung.bezug is not None else messung.zahlen
    if len(bezug) == 1:
        bezug = bezug * len(modell.zahlen)
    if len(bezug) != len(modell.zahlen):
        raise ValueError('Modell und Messung haben verschieden viele Werte')
    return ' / '.join(zahl(m / b, 2) for m, b in zip(modell.zahlen, bezug))


def vergleichszeilen(L):
    """The rows of the comparison: (row, study and conditions, quantity, published, model, runs).
    Published figures are converted to per mille (g per kg of whole blood)."""
    def spitzen(*laeufe):
        return Wert([L[r].spitze for r in laeufe], 2, '‰')

    def zeiten(*laeufe):
        return Wert([L[r].tmax for r in laeufe], 0, 'min')

    def verh(groesse, *paare):
        return Wert([groesse(L[a]) / groesse(L[b]) for a, b in paare], 2)

    def spitze(lauf):
        return lauf.spitze

    def flaeche(lauf):
        return lauf.flaeche()

    def abbau(lauf):
        return lauf.abbau()

    def spaeter_als(grenze, anteil):
        return lambda minuten: f'später als bei {anteil}' if minuten > grenze else f'innerhalb der {anteil}'

    return [
        ('A1', 'Mitchell u. a. 2014 [1]: 15 Männer, 0,5 g/kg nüchtern in 20 min, **Wodka mit Tonic** (20 % Vol.). '
         'Modell: Mann, 75 kg, 38 g, leer, 20 min',
         'Spitze', mess(0.734, 3, '‰', '0,734 ± 0,161 ‰'), spitzen('R1'), 'R1'),
        ('', '', 'Zeit der Spitze', mess(36, 0, 'min', '36 ± 10 min'), zeiten('R1'), 'R1'),
        ('A2', 'ebenso, **Weißwein** (12,5 % Vol.); das Modell kennt keine Getränke: derselbe Lauf',
         'Spitze', mess(0.585, 3, '‰', '0,585 ± 0,102 ‰'), spitzen('R1'), 'R1'),
        ('', '', 'Zeit der Spitze', mess(54, 0, 'min', '54 ± 14 min'), zeiten('R1'), 'R1'),
        ('A3', 'ebenso, **Bier** (5,1 % Vol.)',
         'Spitze', mess(0.477, 3, '‰', '0,477 ± 0,093 ‰'), spitzen('R1'), 'R1'),
        ('', '', 'Zeit der Spitze', mess(62, 0, 'min', '62 ± 23 min'), zeiten('R1'), 'R1'),
        ('A4', 'Jones & Jönsson 1994 [2]: 10 Männer, 0,80 g/kg nach einer Nacht **ohne Essen** '
         '(Trinkdauer 30 min angenommen). Modell: 75 kg, 60 g, leer',
         'Spitze', mess(0.986, 3, '‰', '0,986 ± 0,156 ‰'), spitzen('R3'), 'R3'),
        ('', '', 'Fläche 0–6 h', mess(3.77, 2, '‰·h', '3,77 ± 0,53 ‰·h'), Wert(L['R3'].flaeche(), 2, '‰·h'), 'R3'),
        ('A5', 'dieselben Männer **gleich nach einem reichlichen Frühstück** (Orangensaft, Joghurt, zwei '
         'Käsebrote, ein Ei, Kaffee). Modell: voll (3/4 als Gegenprobe)',
         'Spitze', mess(0.635, 3, '‰', '0,635 ± 0,090 ‰'), spitzen('R4', 'R5'), 'R4 / R5'),
        ('', '', 'Fläche 0–6 h', mess(2.28, 2, '‰·h', '2,28 ± 0,32 ‰·h'),
         Wert([L['R4'].flaeche(), L['R5'].flaeche()], 2, '‰·h'), 'R4 / R5'),
        ('', '', 'Spitze satt / nüchtern', mess(0.64, 2), verh(spitze, ('R4', 'R3')), 'R4 : R3'),
        ('', '', 'Fläche satt / nüchtern', mess(0.61, 2), verh(flaeche, ('R4', 'R3')), 'R4 : R3'),
        ('', '', 'Ernüchterung früher um', mess(2, 1, 'h', 'etwa 2 h'),
         Wert((L['R3'].t000 - L['R4'].t000) / 60, 1, 'h'), 'R3 − R4'),
        ('', 'dieselbe Arbeit, zweiter Versuch: eine Mahlzeit **5 h nach dem Trinken**, in der Abbauphase '
         '(so ordnet die Zusammenfassung die Zahl zu). Das Modell kennt keine Mahlzeit mitten im Verlauf',
         'β mit / ohne Mahlzeit', mess([1.36, 1.50], 2, '', '1,36 bis 1,50'), None, '–'),
        ('A6', 'Jones, Jönsson & Neri 1991 [3]: Männer, 0,80 g/kg in Orangensaft **über 30 min**, nüchtern. '
         'Modell wie A4',
         'Anstieg vom Trinkende zur Spitze', mess(0.31, 2, '‰', '0,31 ‰ (0 bis 0,55)'),
         Wert(L['R3'].spitze - L['R3'].pende, 2, '‰'), 'R3'),
        ('', '', 'Spitze nach dem Trinkende', mess(60, 0, 'min', 'höchstens 60 min in 92 % der Versuche',
                                                   urteil=spaeter_als(60, '92 %')),
         Wert(L['R3'].tmax - L['R3'].trinkdauer, 0, 'min'), 'R3'),
        ('', 'dieselbe Arbeit: Whisky pur, 0,34 bis 1,02 g/kg, nüchtern; Trinkdauer unbekannt, und ob die Zeit ab '
         'Beginn oder Ende des Trinkens zählt, sagt die Zusammenfassung nicht. Modell: die Läufe anderer Zeilen mit '
         '0,49 bis 0,69 g/kg in 10 bis 20 min',
         'Zeit der Spitze', mess(75, 0, 'min', '0 bis 45 min bei 77 %, 0 bis 75 min bei 97 % von 152 Personen',
                                urteil=spaeter_als(75, '97 %')),
         zeiten('R1', 'R20', 'R23', 'R25'), 'R1 / R20 / R23 / R25'),
        ('A7', 'Jones 1991 [4]: 9 Männer, 660 mL Bier in 25 min, **nüchtern**; 19,8 g bzw. 23,8 g Alkohol; '
         'Kapillarblut. '
         'Modell: 75 kg, 20 g bzw. 24 g, leer',
         'Spitze', mess([0.303, 0.351], 3, '‰'), spitzen('R6', 'R7'), 'R6 / R7'),
        ('', '', 'Zeit der Spitze', mess(41, 0, 'min', '41 min (30 bis 70)'), zeiten('R6', 'R7'), 'R6 / R7'),
        ('', '', 'Abbau β', mess(0.142, 3, '‰/h'), Wert(L['R7'].abbau(), 3, '‰/h'), 'R7'),
        ('', '', 'scheinbares Verteilungsvolumen', mess(0.65, 2, 'L/kg'),
         Wert(L['R7'].verteilungsvolumen(), 2, 'L/kg'), 'R7'),
        ('A8', 'dieselben Biere **zu einer Mahlzeit** (9 andere Männer; Kapillarblut). Modell: voll',
         'Spitze', mess([0.227, 0.265], 3, '‰'), spitzen('R8', 'R9'), 'R8 / R9'),
        ('', '', 'Zeit der Spitze', mess(32, 0, 'min', '32 min (30 bis 50)'), zeiten('R8', 'R9'), 'R8 / R9'),
        ('', '', 'Abbau β', mess(0.114, 3, '‰/h'), Wert(L['R9'].abbau(), 3, '‰/h'), 'R9'),
        ('', '', 'scheinbares Verteilungsvolumen',
         mess(1, 0, 'L/kg', 'über 1 L/kg', urteil=lambda v: 'erfüllt' if v > 1 else 'nicht erfüllt'),
         Wert(L['R9'].verteilungsvolumen(), 2, 'L/kg'), 'R9'),
        ('A9', 'Jones & Neri 1991 [5]: 16 Männer, 1,43 g/kg (Aquavit, Bier, Cognac) **über 90 min zu einem '
         'Menü mit drei Gängen**; Kapillarblut. Modell: 80 kg, 114 g, voll (3/4 als Gegenprobe)',
         'Spitze', mess(1.14, 2, '‰', '1,14 ‰ (0,92 bis 1,34)'), spitzen('R10', 'R11'), 'R10 / R11'),
        ('', '', 'Zeit der Spitze', mess(168, 0, 'min', '168 min (90 bis 320)'), zeiten('R10', 'R11'),
         'R10 / R11'),
        ('', '', 'Abbau β', mess(0.152, 3, '‰/h'), Wert([L['R10'].abbau(), L['R11'].abbau()], 3, '‰/h'),
         'R10 / R11'),
        ('', '', 'scheinbares Verteilungsvolumen', mess(0.795, 3, 'L/kg'),
         Wert(L['R10'].verteilungsvolumen(), 2, 'L/kg'), 'R10'),
        ('', '', 'Abbau aus dem Körper (β mal scheinbares Verteilungsvolumen)', mess(128, 0, 'mg/kg/h'),
         Wert(L['R10'].koerperabbau(), 0, 'mg/kg/h'), 'R10'),
        ('A10', 'Dettling u. a. 2007 [6]: 64 Frauen, 68 Männer, 0,79 bis 0,95 g/kg **nach einem üblichen '
         'Frühstück**, die Menge auf denselben Zielwert bemessen (60 min und 1/2 angenommen). '
         'Modell: Frauen 65 kg mit 0,88 / 0,78 g/kg (R12 / R14), Männer 80 kg mit 0,88 / 0,95 g/kg (R13 / R15); '
         'R16 : R17 vergleicht bei gleichem Gewicht (70 kg)',
         'Spitze, Frauen', mess(0.776, 3, '‰'), spitzen('R12', 'R14'), 'R12 / R14'),
        ('', '', 'Spitze, Männer', mess(0.797, 3, '‰'), spitzen('R13', 'R15'), 'R13 / R15'),
        ('', '', 'β, Frauen', mess(0.170, 3, '‰/h'), Wert(L['R12'].abbau(), 3, '‰/h'), 'R12'),
        ('', '', 'β, Männer', mess(0.151, 3, '‰/h'), Wert(L['R13'].abbau(), 3, '‰/h'), 'R13'),
        ('', '', 'β Frauen / Männer', mess(1.13, 2), verh(abbau, ('R12', 'R13'), ('R16', 'R17')),
         'R12 : R13 / R16 : R17'),
        ('A11', 'Jones & Andersson 1996 [8]: Trunkenheitsfahrer (976 Männer, 114 Frauen), im Mittel etwa 1,9 g/L, '
         'zwei Proben etwa 1 h auseinander. Modell: Mann 80 kg, 180 g; Frau 65 kg, 125 g; je 180 min, leer; '
         'Gerade zwischen 1,9 und 1,0 ‰',
         'β, Männer', mess(0.179, 3, '‰/h', '0,179 ± 0,045 ‰/h'), Wert(L['R18'].abbau(1.9, 1.0), 3, '‰/h'), 'R18'),
        ('', '', 'β, Frauen', mess(0.203, 3, '‰/h', '0,203 ± 0,050 ‰/h'), Wert(L['R19'].abbau(1.9, 1.0), 3, '‰/h'),
         'R19'),
        ('', '', 'β Frauen / Männer', mess(1.13, 2), Wert(L['R19'].abbau(1.9, 1.0) / L['R18'].abbau(1.9, 1.0), 2),
         'R19 : R18'),
        ('A12', 'Lin u. a. 1976 [10]: 6 Männer, etwa 34 g Alkohol in Orangensaft. Modell: 70 kg, 34 g, 10 min; '
         'leichtes Frühstück 1/4, schweres Frühstück und Steak voll',
         'Spitze leicht / nüchtern', mess(0.72, 2), verh(spitze, ('R21', 'R20')), 'R21 : R20'),
        ('', '', 'Spitze schwer / nüchtern', mess(0.35, 2), verh(spitze, ('R22', 'R20')), 'R22 : R20'),
        ('', '', 'Spitze Steak / nüchtern', mess(0.50, 2), verh(spitze, ('R22', 'R20')), 'R22 : R20'),
        ('', '', 'Fläche leicht / schwer / Steak, je zu nüchtern', mess([0.64, 0.37, 0.45], 2),
         verh(flaeche, ('R21', 'R20'), ('R22', 'R20'), ('R22', 'R20')), 'R21 : R20 / R22 : R20 / R22 : R20'),
        ('A13', 'Watkins & Adler 1993 [11]: 6 Männer, 3 Frauen, 0,69 g/kg in 12 min, **Atemalkohol**, 6 h ohne '
         'Essen bzw. nach einer großen Mahlzeit. Modell: Mann 75 kg, 52 g, leer bzw. voll',
         'Zeit der Spitze', mess(41, 0, 'min', '41 min (beide)'), zeiten('R23', 'R24'), 'R23 / R24'),
        ('', '', 'Zeit bis null (Modell: wo seine Abbaugerade null erreicht)', mess([5.05, 5.01], 2, 'h'),
         Wert([L['R23'].nullstelle(), L['R24'].nullstelle()], 2, 'h'), 'R23 / R24'),
        ('', '', 'β', mess([0.19, 0.16], 2, '‰/h'), Wert([L['R23'].abbau(), L['R24'].abbau()], 3, '‰/h'),
         'R23 / R24'),
        ('A14', 'Sadler u. a. 2011 [12]: 8 Männer, 8 Frauen, **Atemalkohol**, nüchtern bzw. nach einer leichten '
         'Mahlzeit (Mengen angenommen: Männer 40 g bei 75 kg, Frauen 30 g bei 60 kg). Modell: 1/4 nach der Regel, '
         'voll als Gegenprobe; je Männer / Frauen',
         'verfügbarer Alkohol mit Mahlzeit / nüchtern', mess([0.71, 0.66, 0.71, 0.66], 2, '',
                                                              '0,71 (Männer) / 0,66 (Frauen)'),
         Wert([(100 - L[a].defizit) / (100 - L[b].defizit)
               for a, b in (('R31', 'R25'), ('R32', 'R27'), ('R26', 'R25'), ('R28', 'R27'))], 2),
         'R31 : R25 / R32 : R27 / R26 : R25 / R28 : R27'),
        ('', '', 'Spitze mit Mahlzeit / nüchtern', mess(0.70, 2),
         verh(spitze, ('R31', 'R25'), ('R32', 'R27'), ('R26', 'R25'), ('R28', 'R27')),
         'R31 : R25 / R32 : R27 / R26 : R25 / R28 : R27'),
        ('', '', 'β mit Mahlzeit / nüchtern', mess(0.90, 2),
         verh(abbau, ('R31', 'R25'), ('R32', 'R27'), ('R26', 'R25'), ('R28', 'R27')),
         'R31 : R25 / R32 : R27 / R26 : R25 / R28 : R27'),
        ('', '', 'Zeit der Spitze mit Mahlzeit', mess(22, 0, 'min', '22 min (17 bis 50)'),
         zeiten('R31', 'R32', 'R26', 'R28'), 'R31 / R32 / R26 / R28'),
        ('A15', 'Fisher u. a. 2020 [13]: 10 Männer, 11 Frauen, 0,3 bis 0,35 g/kg, **Atemalkohol**. '
         'Modell: Mann 75 kg, 24 g, 10 min',
         'Zeit der Spitze ohne Essen', mess(27.6, 1, 'min'), zeiten('R29'), 'R29'),
        ('', '', 'Spitze ohne Essen (Atem als Blutwert gelesen, nur grob vergleichbar)',
         mess(0.064 * 10 / BLUTDICHTE, 2, '‰', '0,064 g/210 L, etwa 0,61 ‰'), spitzen('R29'), 'R29'),
        ('', '', 'Spitze mit Mahlzeit (635 kcal) / ohne', mess(0.31, 2), verh(spitze, ('R30', 'R29')), 'R30 : R29'),
    ]


def vergleichstabelle(L):
    zeilen = ['| Nr. | Studie und Bedingungen | Größe | Messung | Modell | Modell / Messung | Läufe |',
              '|---|---|---|---|---|---|---|']
    for nr, studie, groesse, messung, modell, laeufe in vergleichszeilen(L):
        modelltext = modell.als_text() if modell is not None else 'kein Lauf'
        zeilen.append(f'| {nr} | {studie} | {groesse} | {messung.als_text()} | {modelltext} | '
                      f'{verhaeltnisse(modell, messung)} | {laeufe} |')
    return '\n'.join(zeilen)


def laufliste():
    zeilen = ['| Lauf | Aufruf (`pegelrechner-cli --aufgabe 2c` und) |', '|---|---|']
    for name, (geschlecht, magen, trinkdauer, alkohol, gewicht) in LAEUFE.items():
        zeilen.append(f'| {name} | `--geschlecht {geschlecht} --magen {magen} --trinkdauer {trinkdauer} '
                      f'--alkoholmenge {alkohol} --gewicht {gewicht}` |')
    return '\n'.join(zeilen)


def parametertabelle(programm, L):
    mann, frau = L['R3'], L['R12']
    # After drinking has ended the stomach only empties, exponentially: ln M falls with the rate
    # constant of the passage into the blood.
    nach_ende = [(m / 60, math.log(g)) for m, g, _, _ in mann.verlauf if m > mann.trinkdauer and g >= 1]
    ka = -ausgleichsgerade(nach_ende)[0]
    my70 = 60 * programm.json(['--gewicht', '70'])['werte']['MyGrammProMinute']
    zeilen = [
        '| Größe | Modell | Veröffentlicht |',
        '|---|---|---|',
        f'| Verteilungsfaktor r, Mann | {zahl(mann.faktor, 2)} | 0,68 (Widmark [23]); 0,79 aus dem Körperwasser '
        f'nach Watson (30 Jahre, 175 cm, 70 kg [22]) |',
        f'| Verteilungsfaktor r, Frau | {zahl(frau.faktor, 2)} | 0,55 (Widmark [23]); 0,67 nach Watson '
        f'(165 cm, 60 kg [22]) |',
        f'| Verteilungsraum der Frau kleiner um | {zahl(100 * (1 - frau.faktor / mann.faktor), 0)} % | '
        f'7,3 % (Baraona u. a. 2001 [20]) |',
        f'| höchste Abbaurate, als Menge | {zahl(my70, 2)} g/h bei 70 kg, {zahl(mann.my, 2)} g/h bei 75 kg | '
        f'5,7 g/h (95 ± 25 mg/min, Norberg u. a. 2000 [16]) |',
        f'| höchste Abbaurate, als Konzentration | {zahl(mann.my / (mann.gewicht * mann.faktor), 3)} ‰/h '
        f'(Mann, 75 kg) | 0,220 ‰/h (Wilkinson u. a. 1976 [14]); 0,151 ‰/h aus Norbergs 5,7 g/h und seinem '
        f'Verteilungsvolumen im Gleichgewicht von 35,8 L [16] |',
        f'| Übergang Magen → Blut, Geschwindigkeitskonstante | {zahl(ka, 2)} 1/h | venöses Blut 1,0 bis 1,7 1/h, '
        f'arterielles 2,4 bis 2,6 1/h, Atem 2,2 bis 3,1 1/h (Martin u. a. 1984 [18]) |',
    ]
    return '\n'.join(zeilen)


def aufgabentabelle(programm):
    """The labels after "Berechnen" with the start values, once for each preset and once without."""
    zeilen = ['| Aufruf | „my in g/h“ bei 70 kg / 90 kg | „Resorbtionsdefizit in %“ | „max. Blutalkoholkonzentration“ |',
              '|---|---|---|---|']
    for aufgabe in ('1', '2a', '2b', '2c', None):
        wahl = ['--aufgabe', aufgabe] if aufgabe else []
        bei70 = programm.json(wahl)
        bei90 = programm.json([*wahl, '--gewicht', '90'])
        aufruf = f'`--aufgabe {aufgabe}`' if aufgabe else 'ohne `--aufgabe` (wie nach dem Start)'
        zeilen.append(f'| {aufruf} | `{bei70["Label1"].strip()}` / `{bei90["Label1"].strip()}` | '
                      f'`{bei70["Label3"].strip()}` | `{bei70["LPmax"].strip()}` |')
    return '\n'.join(zeilen)


def dateizeilen(programm):
    """Line 1 (minute 6) of the data file for growing amounts, 1 minute of drinking, 70 kg."""
    zeilen = ['Alkoholmenge   Zeile 1 der Daten-Datei (Minute 6)']
    for menge in ('10000', '1000000', '10000000', '-1000000'):
        zeile = programm.datei(['--trinkdauer', '1', f'--alkoholmenge={menge}', '--gewicht', '70'])[1]
        zeilen.append(f'{menge:>10} g   "{zeile}"')
    return '```text\n' + '\n'.join(zeilen) + '\n```'


def zuflusstabelle(programm):
    """How much alcohol flows in for 1000 g entered, by drinking time. At 2000000000 kg and a fixed
    elimination rate ("Aufg. 1", no deficit) the concentration stays so small that elimination removes
    less than 0.002 g in 15 hours: stomach and blood at minute 900 hold all that flowed in."""
    zeilen = ['| Trinkdauer | Magen + Blut nach 900 min | mehr als eingegeben |', '|---|---|---|']
    for dauer in (1, 2, 5, 10, 12, 19, 20, 25, 30, 60, 90, 120, 180):
        ende = programm.verlauf(['--aufgabe', '1', '--trinkdauer', str(dauer), '--alkoholmenge', '1000',
                                 '--gewicht', '2000000000'])[-1]
        menge = ende[1] + ende[2]
        zeilen.append(f'| {dauer} min | {zahl(menge, 2)} g | {zahl(100 * (menge / 1000 - 1), 2)} % |')
    return '\n'.join(zeilen)


# The points of the figure: published peaks whose time is known, with their spread (standard
# deviation or range) as bars: (label, run, minute, from, to, per mille, from, to, label on the left).
# A9's time is the mean, its bar the range of 0 to 230 minutes after the end of drinking.
BILDPUNKTE = [
    ('A1', 'R1', 36, 26, 46, 0.734, 0.573, 0.895, False),
    ('A2', 'R1', 54, 40, 68, 0.585, 0.483, 0.687, False),
    ('A3', 'R1', 62, 39, 85, 0.477, 0.384, 0.570, False),
    ('', 'R6', 41, 30, 70, 0.303, 0.303, 0.303, False),
    ('A7', 'R7', 41, 30, 70, 0.351, 0.351, 0.351, False),
    ('', 'R8', 32, 30, 50, 0.227, 0.227, 0.227, False),
    ('A8', 'R9', 32, 30, 50, 0.265, 0.265, 0.265, True),
    ('A9', 'R10', 168, 90, 320, 1.14, 0.92, 1.34, False),
]
BILDLAEUFE = ['R1', 'R6', 'R7', 'R8', 'R9', 'R10']


def bild_zeichnen(L, pfad):
    with tempfile.TemporaryDirectory() as verzeichnis:
        for r in BILDLAEUFE:
            with open(os.path.join(verzeichnis, f'{r}.dat'), 'w', encoding='utf-8') as f:
                for minute, _, _, p in L[r].verlauf:
                    f.write(f'{minute / 60:.2f} {p:.5f}\n')
        for r in BILDLAEUFE:
            with open(os.path.join(verzeichnis, f'punkte-{r}.dat'), 'w', encoding='utf-8') as f:
                for zeile, lauf, t, t1, t2, p, p1, p2, links in BILDPUNKTE:
                    if lauf == r:
                        x = t / 60 + (-0.2 if links else 0.12)
                        f.write(f'{t / 60:.4f} {p:.3f} {t1 / 60:.4f} {t2 / 60:.4f} {p1:.3f} {p2:.3f} "{zeile}" '
                                f'{x:.4f} {p + 0.025:.3f}\n')
        subprocess.run(['gnuplot', '-e', f"verzeichnis='{verzeichnis}'; bild='{pfad}'",
                        os.path.join(HIER, 'modellvergleich.gp')], check=True)


# Published peak times against which the model's fasted peaks come late: (run, minute, row).
NUECHTERN_ZEITEN = [('R1', 36, 'A1'), ('R1', 54, 'A2'), ('R1', 62, 'A3'), ('R6', 41, 'A7'), ('R7', 41, 'A7'),
                    ('R23', 41, 'A13'), ('R29', 27.6, 'A15')]


def sicherheitsabsatz(L):
    """The paragraph that says in which direction the model errs, by how much, and what follows for
    its readouts; it ends with the program's own statement from model/Sicherheitshinweis.h."""
    wodka, nuechtern = L['R1'], L['R3']
    verhaeltnisse = [L[r].tmax / t for r, t, _ in NUECHTERN_ZEITEN]
    grenze = ' und erreicht die Grenze von 0,5 ‰ gar nicht' if wodka.spitze < 0.5 else ''
    spaeter = f'{zahl(min(verhaeltnisse), 1)}- bis {zahl(max(verhaeltnisse), 1)}-mal'
    if spaeter not in sicherheitshinweis('Lang'):
        sys.exit(f'model/Sicherheitshinweis.h: Lang nennt nicht, wie viel zu spät das Modell die Spitzen zeigt '
                 f'({spaeter}).')
    absatz = (
        '**Kein Maß dafür, ob jemand fahren darf.** Wo es darauf ankommt, irrt das Modell in die gefährliche '
        'Richtung: Nach zügigem Trinken auf leeren Magen rechnet es die Spitze zu niedrig und zu spät. Nach '
        f'0,5 g/kg Wodka in 20 Minuten ([A1](#b2-modell-und-messung)) erreicht es {zahl(wodka.spitze, 2)} ‰; '
        'gemessen wurden im Mittel 0,73 ‰, und 6 von 15 Männern lagen über etwa 0,76 ‰. Das Modell liegt dort '
        f'um {zahl(100 * (1 - wodka.spitze / 0.734), 0)} % zu niedrig{grenze}. Nach 0,8 g/kg (A4) rechnet es '
        f'{zahl(nuechtern.spitze, 2)} ‰, gemessen wurden 0,99 ‰. Seine Spitzen kommen {spaeter} so spät wie '
        'die gemessenen '
        '(A1 bis A3, A7, A13, A15). Die Anzeige „Fahrtüchtigkeit“ und die Grenzwerte im Verlaufsbild sind '
        'deshalb Stoff für den Unterricht und keine Auskunft über einen Menschen: Wer sich nach ihnen richtet, '
        'kann zur angezeigten Zeit noch weit über der Grenze liegen. Der Pegelrechner ist ein Lehrmodell; '
        'für die Entscheidung, ob jemand fahren darf, taugt er nicht. So sagt es das Programm auch in '
        '`pegelrechner-cli --hilfe`, in seinen Handbuchseiten, in der Beschreibung für Softwarezentren und in '
        'der README:')
    umbrechen = dict(width=105, break_long_words=False, break_on_hyphens=False)
    return (textwrap.fill(absatz, **umbrechen) + '\n\n'
            + textwrap.fill(sicherheitshinweis('Lang'), initial_indent='> ', subsequent_indent='> ', **umbrechen))


# ---------------------------------------------------------------------------------------------------
# The workshop's clock against the main window's (Teil A6).

WERKSTATT_DAUERN = (1, 2, 5, 10, 12, 19, 20, 25, 30, 60, 90, 120, 180)


def zuflussschritte_hauptfenster(programm, dauer):
    """The main window's inflow steps for 1000 g over `dauer` minutes: at 2000000000 kg and "Aufg. 1"
    stomach and blood at minute 900 hold all that flowed in, each step 1000 / (10 D) grams."""
    ende = programm.verlauf(['--aufgabe', '1', '--trinkdauer', str(dauer), '--alkoholmenge', '1000',
                             '--gewicht', '2000000000'])[-1]
    return round((ende[1] + ende[2]) / 1000 * 10 * dauer)


def werkstatttabelle(programm):
    """For each drinking time: the inflow steps of both clocks, and the peak of the start values
    (100 g, 70 kg, man, "leer") in the main window and in the workshop, at full precision."""
    zeilen = ['| Trinkdauer $D$ | Zuflussschritte Hauptfenster | Zuflussschritte Werkstatt | Spitze Hauptfenster '
              '| Spitze Werkstatt | Unterschied |', '|---|---|---|---|---|---|']
    for dauer in WERKSTATT_DAUERN:
        haupt = zuflussschritte_hauptfenster(programm, dauer)
        aufgenommen = programm.json(['--getraenk', f'00:00/{dauer}/1000g', '--aufgabe', '1',
                                     '--gewicht', '70'])['aufgenommenGramm']
        werkstatt = round(aufgenommen / 1000 * 10 * dauer)
        h = programm.json(['--trinkdauer', str(dauer)])['werte']
        w = programm.json(['--getraenk', f'00:00/{dauer}/100g'])['maximum']
        if h['PmaxPromille'] == w['promille'] and h['TmaxMinuten'] == w['minute']:
            unterschied = 'keiner (Bit für Bit)'
        else:
            unterschied = f'{zahl(h["PmaxPromille"] - w["promille"], 6)} ‰ mehr im Hauptfenster'
        zeilen.append(f'| {dauer} min | {haupt} | {werkstatt} | {zahl(h["PmaxPromille"], 6)} ‰ nach '
                      f'{h["TmaxMinuten"]} min | {zahl(w["promille"], 6)} ‰ nach {w["minute"]} min | {unterschied} |')
    return '\n'.join(zeilen)


# ---------------------------------------------------------------------------------------------------
# Constants fitted to the studies (Teil B6). Each study gives its published figures as a few points:
# the peak (time and height) where both are published, and points on the elimination line, which
# starts at the dose divided by the apparent volume of distribution and falls by beta.
# (row, run, free constants, peak (minute, per mille) or None, line (start in per mille, beta in per
# mille per hour, minutes of the points), what the points rest on)

def geradenstart(gramm_pro_kg, vd):
    """Where the elimination line begins, in per mille: dose per kg over the apparent volume in L/kg,
    from g/L to per mille."""
    return gramm_pro_kg / vd / BLUTDICHTE


STUDIENPUNKTE = [
    ('A1', 'R1', 'ka', (36, 0.734), None, 'Spitze 0,734 ‰ nach 36 min (Wodka)'),
    ('A2', 'R1', 'ka', (54, 0.585), None, 'Spitze 0,585 ‰ nach 54 min (Wein)'),
    ('A3', 'R1', 'ka', (62, 0.477), None, 'Spitze 0,477 ‰ nach 62 min (Bier)'),
    ('A7', 'R7', 'ka,vmax', (41, 0.351), (geradenstart(23.8 / 75, 0.65), 0.142, (90, 120, 150)),
     'Spitze 0,351 ‰ nach 41 min; Abbaugerade mit β 0,142 ‰/h ab 23,8 g / (0,65 L/kg · 75 kg), '
     'Punkte nach 90, 120, 150 min'),
    ('A9', 'R10', 'ka,vmax', (168, 1.13), (geradenstart(1.43, 0.795), 0.152, (300, 360, 420)),
     'Spitze 1,13 ‰ (Mitte von 0,92 bis 1,34) nach 168 min; Abbaugerade mit β 0,152 ‰/h ab '
     '1,43 g/kg / 0,795 L/kg, Punkte nach 5, 6, 7 h'),
    ('A13', 'R23', 'ka,vmax', None, (0.19 * 5.05, 0.19, (120, 180, 240)),
     'nur die Abbaugerade: β 0,19 ‰/h, null nach 5,05 h (Atem, umgerechnet), Punkte nach 2, 3, 4 h'),
]


def messpunkte(spitze, gerade):
    punkte = []
    if spitze:
        punkte.append(spitze)
    if gerade:
        start, beta, minuten = gerade
        punkte += [(m, start - beta * m / 60) for m in minuten]
    return punkte


def anpassen(programm, lauf, frei, punkte):
    geschlecht, magen, trinkdauer, alkohol, gewicht = LAEUFE[lauf]
    defizit = {'leer': 10, '1/4': 15, '1/2': 20, '3/4': 25, 'voll': 30}[magen]
    with tempfile.TemporaryDirectory() as verzeichnis:
        datei = os.path.join(verzeichnis, 'messung.csv')
        with open(datei, 'w', encoding='utf-8') as f:
            f.write('Uhrzeit;Promille\n')
            for minute, wert in punkte:
                f.write(f'{minute // 60:02d}:{minute % 60:02d};{wert:.4f}\n')
        return programm.json(['--getraenk', f'00:00/{trinkdauer}/{alkohol}g', '--gewicht', str(gewicht),
                              '--geschlecht', geschlecht, '--defizit', str(defizit), '--messwerte', datei,
                              '--anpassen', frei])


def halbwertszeit(rate_pro_minute):
    return math.log(2) / rate_pro_minute


def mit_fehler(wert, fehler, stellen):
    return zahl(wert, stellen) + ('' if fehler is None else f' ± {zahl(fehler, stellen)}')


class Studienanpassung:
    """The fit of one row: the half-life of the stomach in minutes and the elimination in g/h, each
    with its standard error (None where the points determine the constants exactly), the model's
    values before, and the model's value at the published peak after the fit."""

    def __init__(self, programm, nr, lauf, frei, spitze, gerade, quelle):
        self.nr, self.lauf, self.quelle = nr, lauf, quelle
        j = anpassen(programm, lauf, frei, messpunkte(spitze, gerade))
        a = j['anpassung']
        k = {e['name']: e for e in a['konstanten']}
        ka = k['resorbtionsrate']
        self.t = halbwertszeit(ka['wert'])
        self.t_vorher = halbwertszeit(ka['vorher'])
        # The half-life's standard error from the rate's, to first order: t · se(ka) / ka.
        self.t_fehler = None if ka['standardfehler'] is None else self.t * ka['standardfehler'] / ka['wert']
        self.abbau = k['abbau'] if 'abbau' in k else None
        self.korrelation = a['korrelation'][0][1] if len(a['korrelation']) > 1 else None
        self.rest_vorher = a['restquadratsummeVorher']
        self.rest = a['restquadratsumme']
        self.spitze = spitze
        self.modell_an_spitze = j['punkte'][0]['modellPromille'] if spitze else None


def anpassungen(programm):
    return {nr: Studienanpassung(programm, nr, *rest) for nr, *rest in STUDIENPUNKTE}


def anpassungstabelle(A):
    zeilen = ['| Nr. | Lauf | Punkte aus den veröffentlichten Zahlen | Halbwertszeit des Magens | Abbau $\\mu_0$ | '
              'Korrelation | Restquadratsumme vorher → nachher |', '|---|---|---|---|---|---|---|']
    for a in A.values():
        abbau = (f'{mit_fehler(a.abbau["wert"], a.abbau["standardfehler"], 2)} g/h (Modell '
                 f'{zahl(a.abbau["vorher"], 2)})' if a.abbau else 'fest')
        korrelation = '–' if a.korrelation is None else zahl(a.korrelation, 2)
        zeilen.append(f'| {a.nr} | {a.lauf} | {a.quelle} | {mit_fehler(a.t, a.t_fehler, 1)} min (Modell '
                      f'{zahl(a.t_vorher, 1)}) | {abbau} | {korrelation} | {zahl(a.rest_vorher, 4)} → '
                      f'{zahl(a.rest, 5)} |')
    return '\n'.join(zeilen)


def anpassungsabsatz(A):
    """What the fits say, in sentences whose numbers are the fits'."""
    nuechtern = [A[n].t for n in ('A2', 'A3', 'A7')]
    wodka, wein, bier, klein = A['A1'], A['A2'], A['A3'], A['A7']

    def treffer(a):
        return f'{zahl(a.modell_an_spitze, 3)} ‰ gegen {zahl(a.spitze[1], 3)} ‰'

    # The words below hold only while the fits say so.
    a9 = A['A9']
    pruefen = [
        (abs(bier.modell_an_spitze - bier.spitze[1]) < 0.005, 'A3 wird nicht mehr getroffen'),
        (wodka.spitze[1] - wodka.modell_an_spitze > 0.05, 'A1 wird fast getroffen'),
        (abs(a9.t - a9.t_vorher) <= 2 * a9.t_fehler, 'die Halbwertszeit passt zu A9 nicht mehr'),
        (a9.abbau['wert'] < a9.abbau['vorher'] - 2 * a9.abbau['standardfehler'], 'A9 braucht keinen kleineren Abbau'),
        (A['A13'].t_fehler > A['A13'].t and abs(A['A13'].korrelation) > 0.95, 'A13 bestimmt die Magenentleerung'),
    ]
    for gilt, grund in pruefen:
        if not gilt:
            sys.exit(f'Der Text zu den angepassten Konstanten stimmt nicht mehr: {grund}.')

    return textwrap.fill(
        f'**Nüchtern** rückt eine Halbwertszeit des Magens von {zahl(min(nuechtern), 1)} bis '
        f'{zahl(max(nuechtern), 1)} Minuten statt {zahl(klein.t_vorher, 1)} die Spitze des Modells an die '
        f'gemessene heran: Bier (A3) {treffer(bier)}, Wein (A2) {treffer(wein)}, das kleine Bier (A7) '
        f'{treffer(klein)}, bei diesem mit einem Abbau von {zahl(klein.abbau["wert"], 2)} statt '
        f'{zahl(klein.abbau["vorher"], 2)} g/h. Die zu späten und zu niedrigen '
        f'Spitzen des Modells liegen also vor allem an seiner langsamen Magenentleerung. **Wodka** (A1) '
        f'erreicht das Modell auch so nicht: Bei der besten Halbwertszeit von {zahl(wodka.t, 1)} Minuten '
        f'rechnet es {treffer(wodka)}; dieser Rest ist eine Frage des Aufbaus (ein zweiter Verteilungsraum, '
        f'ein kleineres scheinbares $r$), nicht der Konstanten. **Zu einer Mahlzeit über 90 Minuten** (A9) '
        f'passt die Halbwertszeit des Modells ({mit_fehler(A["A9"].t, A["A9"].t_fehler, 1)} Minuten), aber '
        f'der Abbau muss von {zahl(A["A9"].abbau["vorher"], 2)} auf {zahl(A["A9"].abbau["wert"], 2)} g/h '
        f'sinken, damit die Abbaugerade der Messung folgt. **Nur aus der Abbaugeraden** (A13) lässt sich die '
        f'Magenentleerung nicht bestimmen: Ihr Standardfehler ({zahl(A["A13"].t_fehler, 1)} Minuten) ist '
        f'größer als der Wert, und die Korrelation der beiden Konstanten ist {zahl(A["A13"].korrelation, 2)}; '
        f'das Programm warnt darum ab 0,95.', width=105, break_long_words=False, break_on_hyphens=False)


# ---------------------------------------------------------------------------------------------------
# The band (Teil B7) and the sensitivity (Teil B8), both on the start values as a workshop scenario
# from 00:00, so that every minute counts from the start of drinking.

BANDSZENARIEN = [
    ('Startwerte (Mann)', []),
    ('wie Aufg. 1 (Mann)', ['--aufgabe', '1']),
    ('wie Aufg. 2a (Mann)', ['--aufgabe', '2a']),
    ('wie Aufg. 2b, Frau', ['--aufgabe', '2b', '--geschlecht', 'w']),
    ('wie Aufg. 2c, Frau', ['--aufgabe', '2c', '--geschlecht', 'w']),
]
STARTGETRAENK = ['--getraenk', '00:00/120/100g']


def dauer_text(minute):
    if minute is None:
        return 'nie'
    return f'{minute // 60}:{minute % 60:02d}'


def streuungen_tabelle(programm):
    st = programm.json([*STARTGETRAENK, '--streuung', '1'])['streuung']
    frau = programm.json([*STARTGETRAENK, '--geschlecht', 'w', '--streuung', '1'])['streuung']
    zeilen = ['| Konstante | Verteilung des Faktors | Vorgabe | Option | Quelle |', '|---|---|---|---|---|']
    for m, w in zip(st['streuungen'], frau['streuungen']):
        if m['verteilung'] == 'normal':
            vorgabe = f'VK {zahl(100 * m["variationskoeffizient"], 0)} %'
            if w['variationskoeffizient'] != m['variationskoeffizient']:
                vorgabe += f' (Mann), {zahl(100 * w["variationskoeffizient"], 0)} % (Frau)'
            art = 'normal, Median 1'
        else:
            vorgabe = 'fest' if m['fest'] else f'σ {zahl(m["sigma"], 1)}'
            art = 'lognormal, Median 1'
        zeilen.append(f'| {m["name"]} | {art} | {vorgabe} | `{m["option"]}` | {m["quelle"]} |')
    return '\n'.join(zeilen)


def bandtabelle(programm):
    zeilen = ['| Szenario | Spitze (‰) 5 / 50 / 95 % | Zeit der Spitze | unter 0,5 ‰ | unter 0,29 ‰ | nüchtern '
              '| Verlauf selbst: Spitze, unter 0,29 ‰ |', '|---|---|---|---|---|---|---|']
    for name, optionen in BANDSZENARIEN:
        j = programm.json([*STARTGETRAENK, *optionen, '--streuung', '1000', '--saat', '1'])
        st = j['streuung']

        def zeiten(anzeige):
            a = st[anzeige]
            text = ' / '.join(dauer_text(a[p]['minute'] if a[p] else None) for p in ('p5', 'p50', 'p95')) + ' h'
            if a['nieErreicht']:
                text += f' ({a["nieErreicht"]} nie)'
            return text

        p = st['maximumPromille']
        fahr = j['fahrtuechtigkeit']['minute'] if j['fahrtuechtigkeit'] else None
        zeilen.append(f'| {name} | {zahl(p["p5"], 2)} / {zahl(p["p50"], 2)} / {zahl(p["p95"], 2)} | '
                      f'{zeiten("maximum")} | {zeiten("unter05")} | {zeiten("fahrtuechtigkeit")} | '
                      f'{zeiten("ernuechterung")} | {zahl(j["maximum"]["promille"], 2)} ‰, {dauer_text(fahr)} h |')
    return '\n'.join(zeilen)


EMPFINDLICH = [
    ('Magenentleerung $k_a$', '--resorbtionsrate', 60 * 0.023104906666666668),
    ('Abbau $\\mu_0$', '--abbau', 10.0),
    ('Michaeliskonstante $K_m$', '--michaeliskonstante', 0.1),
    ('Flüssigkeitsfaktor $r$', '--faktor', 2 / 3),
    ('Resorptionsdefizit $d$', '--defizit', 10.0),
]


def anzeigen(j):
    def minute(feld):
        return j[feld]['minute'] if j[feld] else None
    return {'pmax': j['maximum']['promille'], 'tmax': j['maximum']['minute'], 'unter05': minute('unter05'),
            't029': minute('fahrtuechtigkeit'), 't000': minute('ernuechterung')}


ANZEIGENAMEN = {'pmax': 'Spitze', 'tmax': 'Zeit der Spitze', 'unter05': 'unter 0,5 ‰', 't029': 'unter 0,29 ‰',
                't000': 'nüchtern'}


def empfindlichkeitstabelle(programm):
    """The table, and a sentence that names for each readout the constant that moves it most."""
    basis = anzeigen(programm.json(STARTGETRAENK))
    staerkste = {k: (0, '') for k in basis}
    zeilen = ['| Konstante (Startwert) | Spitze | Zeit der Spitze | unter 0,5 ‰ | unter 0,29 ‰ | nüchtern |',
              '|---|---|---|---|---|---|',
              f'| Startwerte | {zahl(basis["pmax"], 3)} ‰ | {dauer_text(basis["tmax"])} h | '
              f'{dauer_text(basis["unter05"])} h | {dauer_text(basis["t029"])} h | {dauer_text(basis["t000"])} h |']
    for name, option, wert in EMPFINDLICH:
        zellen = {k: [] for k in basis}
        for faktor in (0.8, 1.2):
            a = anzeigen(programm.json([*STARTGETRAENK, f'{option}={wert * faktor:.12g}']))
            for k in basis:
                if k == 'pmax':
                    p = 100 * (a[k] / basis[k] - 1)
                    zellen[k].append(('+' if p > 0 else '') + f'{zahl(p, 0)} %')
                elif a[k] is None or basis[k] is None:
                    zellen[k].append('nie')
                else:
                    d = a[k] - basis[k]
                    zellen[k].append(('+' if d > 0 else '') + zahl(d, 0) + ' min')
                if a[k] is not None and basis[k] is not None and abs(a[k] - basis[k]) > staerkste[k][0]:
                    staerkste[k] = (abs(a[k] - basis[k]), name)
        zeilen.append(f'| {name} | ' + ' | '.join(' / '.join(zellen[k]) for k in basis) + ' |')
    satz = 'Den größten Ausschlag gibt ' + '; '.join(
        f'für „{ANZEIGENAMEN[k]}“ die Konstante {staerkste[k][1]}' for k in basis) + '.'
    return '\n'.join(zeilen) + '\n\n' + textwrap.fill(satz, width=105, break_long_words=False,
                                                      break_on_hyphens=False)


def wodkaband(programm):
    """The band of the vodka run (A1) against its measured mean."""
    geschlecht, _, trinkdauer, alkohol, gewicht = LAEUFE['R1']
    st = programm.json(['--getraenk', f'00:00/{trinkdauer}/{alkohol}g', '--gewicht', str(gewicht),
                        '--geschlecht', geschlecht, '--streuung', '1000', '--saat', '1'])['streuung']
    hoch = st['maximumPromille']['p95']
    frueh = st['maximum']['p5']['minute']
    if not (hoch < 0.734 and frueh > 36):
        sys.exit('Der Satz zum Band des Wodka-Versuchs stimmt nicht mehr: das Band erreicht die Messung.')
    return textwrap.fill(
        f'Das Band streut um den Verlauf des Modells, mit dessen Fehlern. Für den Wodka-Versuch (A1: 38 g in '
        f'20 Minuten, 75 kg, „leer“) reicht das 95. Perzentil der Spitzen bis {zahl(hoch, 2)} ‰ und das 5. '
        f'Perzentil ihrer Zeit bis {frueh} Minuten; gemessen wurden im Mittel 0,73 ‰ nach 36 Minuten. Der '
        f'gemessene Mittelwert liegt also außerhalb des Bandes: Die Abweichung nüchtern ist ein Fehler des '
        f'Modells, keine Streuung zwischen Menschen ([B6](#b6-konstanten-die-zu-den-studien-passen)).',
        width=105, break_long_words=False, break_on_hyphens=False)


def fliesstext_zahlen(programm, L):
    """The numbers that the prose states by hand, as the program computes them now: each must stand
    in the document outside the generated sections, or the run fails and says which is missing."""
    def zufluss(dauer):
        ende = programm.verlauf(['--aufgabe', '1', '--trinkdauer', str(dauer), '--alkoholmenge', '1000',
                                 '--gewicht', '2000000000'])[-1]
        return zahl(100 * ((ende[1] + ende[2]) / 1000 - 1), 2) + ' %'

    def spanne(werte, stellen, trenner=' bis '):
        return zahl(min(werte), stellen) + trenner + zahl(max(werte), stellen)

    # The share of the absorbed amount that still sits in the stomach where the elimination line of
    # the small beer begins.
    sieben = L['R7']
    beginn = round(60 * sieben.abbaustrecke()[0][0])
    im_magen = sieben.magen_bei(beginn) / (sieben.alkohol * (100 - sieben.defizit) / 100)

    spaet = [L[r].tmax for r in ('R1', 'R20', 'R23', 'R25')]
    beta_klein = [L['R7'].abbau() / 0.142, L['R9'].abbau() / 0.114]
    frau_mann = [L['R12'].abbau() / L['R13'].abbau(), L['R16'].abbau() / L['R17'].abbau(),
                 L['R19'].abbau(1.9, 1.0) / L['R18'].abbau(1.9, 1.0)]
    mahlzeit_spaet = [L['R8'].tmax / 32, L['R9'].tmax / 32, L['R24'].tmax / 41, L['R31'].tmax / 22,
                      L['R32'].tmax / 22]
    langsam = [L['R10'].spitze / 1.14, L['R11'].spitze / 1.14, L['R10'].tmax / 168, L['R11'].tmax / 168]
    fruehstueck = [L['R12'].spitze / 0.776, L['R14'].spitze / 0.776, L['R13'].spitze / 0.797,
                   L['R15'].spitze / 0.797]

    def abweichung(werte):
        return zahl(100 * min(abs(1 - w) for w in werte), 0) + ' bis ' + \
            zahl(100 * max(abs(1 - w) for w in werte), 0) + ' %'

    return [
        zahl(L['R3'].abbau(), 3) + ' ‰/h', zahl(L['R18'].abbau(1.9, 1.0), 3) + ' ‰/h',
        spanne(spaet, 0) + ' Minuten',
        spanne(beta_klein, 2),
        zahl(min(frau_mann) * 100 - 100, 0) + ' bis ' + zahl(max(frau_mann) * 100 - 100, 0) + ' %',
        spanne(mahlzeit_spaet, 1, '- bis ') + '-mal',
        spanne([L['R24'].nullstelle() / 5.01, L['R23'].nullstelle() / 5.05], 1, '- bis ') + '-mal',
        zahl(L['R23'].t000 / 60, 2) + ' und ' + zahl(L['R24'].t000 / 60, 2) + ' h',
        zahl(L['R4'].abbau() / L['R3'].abbau(), 2),
        abweichung(langsam), abweichung(fruehstueck),
        zahl(100 * (L['R4'].spitze / L['R3'].spitze / 0.64 - 1), 0) + ' % bzw. '
        + zahl(100 * (L['R4'].flaeche() / L['R3'].flaeche() / 0.61 - 1), 0) + ' %',
        spanne([L['R8'].spitze / 0.227, L['R9'].spitze / 0.265], 2) + ' der gemessenen',
        zahl(L['R4'].spitze / 0.635, 2) + ' nach dem Frühstück',
        zahl(L['R4'].spitze / L['R3'].spitze / 0.64, 2) + ').',
        zahl(L['R21'].spitze / L['R20'].spitze, 2) + ' der nüchternen',
        zahl(L['R31'].spitze / L['R25'].spitze, 2),
        zahl(L['R30'].spitze / L['R29'].spitze, 2),
        zahl(L['R22'].spitze / L['R20'].spitze, 2),
        zahl(L['R10'].verteilungsvolumen() / 0.795 * 100 - 100, 0) + ' %',
        zahl(L['R7'].verteilungsvolumen() / 0.65 * 100 - 100, 0) + ' %',
        zahl(L['R3'].my / (L['R3'].gewicht * L['R3'].faktor), 3) + ' ‰/h',
        zahl(L['R3'].my / (L['R3'].gewicht * L['R3'].faktor) / 0.151, 2),
        zahl(100 * im_magen, 0) + ' %',
        zahl(L['R3'].pende, 2) + ' ‰',
        # The model's own elimination at 80 kg between 0.5 and 1 per mille, with its Km of 0.1.
        zahl(1000 * L['R10'].my * 0.5 / 0.6 / L['R10'].gewicht, 0) + ' bis '
        + zahl(1000 * L['R10'].my * 1.0 / 1.1 / L['R10'].gewicht, 0) + ' mg/kg/h',
        f'{zufluss(19)}', f'{zufluss(90)}', f'{zufluss(180)}',
    ]


def fliesstext_pruefen(text, zahlen):
    ohne_erzeugtes = re.sub(r'<!-- Anfang erzeugt:.*?<!-- Ende erzeugt:[^>]*-->', '', text, flags=re.S)
    ohne_umbruch = re.sub(r'\s+', ' ', ohne_erzeugtes)
    fehlend = [z for z in zahlen if z not in ohne_umbruch]
    if fehlend:
        sys.exit('Im Fließtext von docs/modell.md stimmen diese Zahlen nicht mehr mit dem Programm überein '
                 '(so rechnet es jetzt): ' + '; '.join(fehlend))


def abschnitt_ersetzen(text, name, inhalt):
    anfang = f'<!-- Anfang erzeugt:{name} (make doku) -->'
    ende = f'<!-- Ende erzeugt:{name} -->'
    muster = re.compile(re.escape(anfang) + r'.*?' + re.escape(ende), re.S)
    if not muster.search(text):
        sys.exit(f'Im Dokument fehlen die Marken des Abschnitts „{name}“.')
    return muster.sub(lambda _: f'{anfang}\n{inhalt}\n{ende}', text)


def main():
    teile = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    teile.add_argument('--programm', default=os.path.join(WURZEL, 'build', 'pegelrechner-cli'))
    teile.add_argument('--dokument', default=os.path.join(WURZEL, 'docs', 'modell.md'))
    teile.add_argument('--bild', default=os.path.join(WURZEL, 'docs', 'modell-messung.png'))
    argumente = teile.parse_args()
    if not os.access(argumente.programm, os.X_OK):
        sys.exit(f'{argumente.programm} fehlt; erst bauen (make build) oder --programm angeben.')

    programm = Programm(argumente.programm)
    L = {name: Lauf(programm, name, *werte) for name, werte in LAEUFE.items()}

    with open(argumente.dokument, encoding='utf-8') as f:
        text = f.read()
    A = anpassungen(programm)
    for name, inhalt in (('aufgaben', aufgabentabelle(programm)), ('zufluss', zuflusstabelle(programm)),
                         ('werkstatt', werkstatttabelle(programm)),
                         ('anpassung', anpassungstabelle(A) + '\n\n' + anpassungsabsatz(A)),
                         ('streuungen', streuungen_tabelle(programm)), ('band', bandtabelle(programm)),
                         ('wodkaband', wodkaband(programm)), ('empfindlichkeit', empfindlichkeitstabelle(programm)),
                         ('datei', dateizeilen(programm)),
                         ('vergleich', vergleichstabelle(L)), ('laeufe', laufliste()),
                         ('parameter', parametertabelle(programm, L)), ('sicherheit', sicherheitsabsatz(L))):
        text = abschnitt_ersetzen(text, name, inhalt)
    fliesstext_pruefen(text, fliesstext_zahlen(programm, L))
    with open(argumente.dokument, 'w', encoding='utf-8') as f:
        f.write(text)
    bild_zeichnen(L, argumente.bild)


if __name__ == '__main__':
    main()
