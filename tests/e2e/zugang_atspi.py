#!/usr/bin/python3
"""What a screen reader finds in the running window, read through the accessibility bus (AT-SPI).

Prints the window's tree as assistive technology sees it and checks the names: entry fields after
their captions, readouts after their row and column, the programmer corner's values after their
captions, buttons and radio buttons after their texts, the table's cells with their column
headers, and both kinds of message box with their texts. Everything is done through the bus:
buttons are pressed with their accessible actions, text is entered with the editable text
interface. Exits 0 when all checks hold.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

PROGRAMM = sys.argv[1] if len(sys.argv) > 1 else "pegelrechner"
fehler = []


def pruefen(bedingung, text):
    if not bedingung:
        fehler.append(text)
        print("FEHLER: " + text)


def warten(finden, sekunden=20):
    ende = time.time() + sekunden
    while time.time() < ende:
        try:
            gefunden = finden()
        except GLib.Error:
            # An object went away while it was read, a message box that is closing for instance:
            # the bus then answers "No such object path". Look again.
            gefunden = None
        if gefunden:
            return gefunden
        time.sleep(0.1)
    return None


def kinder(obj):
    for i in range(obj.get_child_count()):
        k = obj.get_child_at_index(i)
        if k is not None:
            yield k


def anwendung():
    desktop = Atspi.get_desktop(0)
    for app in kinder(desktop):
        if app.get_name() == PROGRAMM:
            return app
    return None


def text(obj):
    if obj is None or "Text" not in obj.get_interfaces():
        return None
    return Atspi.Text.get_text(obj, 0, Atspi.Text.get_character_count(obj))


def beschreibung(obj):
    zeile = "%s %r" % (obj.get_role_name(), obj.get_name())
    inhalt = text(obj)
    if inhalt is not None:
        zeile += " Text %r" % inhalt
    return zeile


def alle(obj, ergebnis=None):
    ergebnis = [] if ergebnis is None else ergebnis
    ergebnis.append(obj)
    if obj.get_role() != Atspi.Role.TABLE:
        for k in kinder(obj):
            alle(k, ergebnis)
    return ergebnis


def ausgeben(obj, tiefe=0):
    print("  " * tiefe + beschreibung(obj))
    if obj.get_role() == Atspi.Role.TABLE:
        tabelle_ausgeben(obj, tiefe + 1)
        return
    for k in kinder(obj):
        ausgeben(k, tiefe + 1)


def tabelle_ausgeben(tabelle, tiefe, zeilen=(0, 1, 19, 149)):
    spalten = Atspi.Table.get_n_columns(tabelle)
    print("  " * tiefe + "%d Zeilen, %d Spalten" % (Atspi.Table.get_n_rows(tabelle), spalten))
    for z in zeilen:
        kopf = Atspi.Table.get_row_header(tabelle, z)
        zellen = []
        for s in range(spalten):
            zelle = Atspi.Table.get_accessible_at(tabelle, z, s)
            spaltenkopf = Atspi.Table.get_column_header(tabelle, s)
            zellen.append("%s: %s" % (spaltenkopf.get_name(), zelle.get_name()))
        print("  " * tiefe + "Zeile %s — %s" % (kopf.get_name() if kopf else "?", ", ".join(zellen)))


def finde(wurzel, rolle, name):
    for obj in alle(wurzel):
        if obj.get_role() == rolle and obj.get_name() == name:
            return obj
    return None


def druecken(obj):
    hat_aktion = "Action" in obj.get_interfaces() and Atspi.Action.get_n_actions(obj) > 0
    pruefen(hat_aktion, "%s hat keine Aktion" % beschreibung(obj))
    if hat_aktion:
        Atspi.Action.do_action(obj, 0)


def meldung(app, erwartet):
    """Waits for the message box, prints it, checks that its text is read and confirms it."""
    def box():
        for fenster in kinder(app):
            if fenster.get_role() in (Atspi.Role.ALERT, Atspi.Role.DIALOG):
                return fenster
        return None

    fenster = warten(box)
    pruefen(fenster is not None, "keine Meldung erschienen (erwartet: %s)" % erwartet)
    if fenster is None:
        return
    print()
    ausgeben(fenster)
    gelesen = [o.get_name() for o in alle(fenster)] + [text(o) for o in alle(fenster)]
    pruefen(erwartet in gelesen, "Meldung %r nicht lesbar; gefunden: %r" % (erwartet, gelesen))
    ok = finde(fenster, Atspi.Role.PUSH_BUTTON, "OK")
    pruefen(ok is not None, "kein OK in der Meldung")
    if ok is not None:
        druecken(ok)
    warten(lambda: box() is None, 10)


def main():
    app = warten(anwendung)
    if app is None:
        print("FEHLER: %s erscheint nicht auf dem Bus" % PROGRAMM)
        return 1
    fenster = warten(lambda: finde(app, Atspi.Role.FRAME, "Der Pegelrechner"))
    pruefen(fenster is not None, "kein Fenster 'Der Pegelrechner'")
    if fenster is None:
        return 1

    print("Was ein Bildschirmleser im Fenster findet (Start):")
    ausgeben(fenster)

    felder = {"Trinkdauer in Min.": "120", "Alkoholmenge in g": "100", "Gewicht in kg": "70"}
    for name, wert in felder.items():
        feld = finde(fenster, Atspi.Role.TEXT, name)
        pruefen(feld is not None and text(feld) == wert, "Eingabefeld %r mit %r" % (name, wert))
    for name in ["männlich", "weiblich", "leer", "1/4", "1/2", "3/4", "voll"]:
        pruefen(finde(fenster, Atspi.Role.RADIO_BUTTON, name) is not None, "Optionsfeld %r" % name)
    for name in ["Berechnen", "Aufg. 1", "Aufg. 2a", "Aufg. 2b", "Aufg. 2c", "Daten-Datei  erzeugen",
                 "Programm  beenden"]:
        pruefen(finde(fenster, Atspi.Role.PUSH_BUTTON, name) is not None, "Knopf %r" % name)

    # Before any calculation there is no file name: the data file button reports it.
    druecken(finde(fenster, Atspi.Role.PUSH_BUTTON, "Daten-Datei  erzeugen"))
    meldung(app, "Fehler beim Erzeugen der DatenDatei!")

    # An entry that is no whole number, typed through the bus: the failure of the calculation.
    trinkdauer = finde(fenster, Atspi.Role.TEXT, "Trinkdauer in Min.")
    Atspi.EditableText.set_text_contents(trinkdauer, "12a")
    druecken(finde(fenster, Atspi.Role.PUSH_BUTTON, "Berechnen"))
    meldung(app, "'12a' ist kein gültiger Integerwert.")
    Atspi.EditableText.set_text_contents(trinkdauer, "120")

    druecken(finde(fenster, Atspi.Role.PUSH_BUTTON, "Berechnen"))
    anzeigen = {
        "Trinkende, Zeit": " 2 : 00",
        "Trinkende, Blutalkoholkonzentration": "  0.99",
        "max. Blutalkoholkonzentration, Zeit": " 3 : 06",
        "max. Blutalkoholkonzentration, Blutalkoholkonzentration": "  1.29",
        "Fahrtüchtigkeit, Zeit": " 9 : 10",
        "Fahrtüchtigkeit, Blutalkoholkonzentration": "0,29",
        "Ernüchterung, Zeit": "12 : 24",
        "Ernüchterung, Blutalkoholkonzentration": "0,00",
        "my in g/h": " 10.00",
        "Flüssigkeitshaushaltsfaktor": "  0.67",
        "Resorbtionsdefizit in %": " 10.00",
        "Dateiname": "GWTR-70-100-120-10-m.DAT",
    }
    warten(lambda: text(finde(fenster, Atspi.Role.LABEL, "Dateiname")) == anzeigen["Dateiname"], 10)
    print()
    print("Nach „Berechnen“:")
    for name, wert in anzeigen.items():
        anzeige = finde(fenster, Atspi.Role.LABEL, name)
        print("  " + (beschreibung(anzeige) if anzeige else "FEHLT: " + name))
        pruefen(anzeige is not None and text(anzeige) == wert, "Anzeige %r mit %r" % (name, wert))

    tabelle = finde(fenster, Atspi.Role.TABLE, "")
    pruefen(tabelle is not None, "keine Tabelle")
    if tabelle is not None:
        tabelle_ausgeben(tabelle, 1)
        kopf = [Atspi.Table.get_column_header(tabelle, s).get_name() for s in range(3)]
        pruefen(kopf == ["M", "B", "P"], "Spaltenköpfe %r" % kopf)
        zeile = [Atspi.Table.get_accessible_at(tabelle, 19, s).get_name() for s in range(3)]
        pruefen(zeile == ["30.43", "46.38", "0.99"], "Zeile 2.00: %r" % zeile)
        pruefen(Atspi.Table.get_row_header(tabelle, 19).get_name() == "2.00", "Zeilenkopf der Zeile 2.00")
        # From a cell to its column: the table tells the column of a cell it holds.
        zelle = Atspi.Table.get_accessible_at(tabelle, 19, 1)
        spalte = Atspi.Table.get_column_at_index(tabelle, zelle.get_index_in_parent())
        pruefen(Atspi.Table.get_column_header(tabelle, spalte).get_name() == "B", "Spalte der Zelle 46.38")

    druecken(finde(fenster, Atspi.Role.PUSH_BUTTON, "Programm  beenden"))
    print()
    if fehler:
        print("%d Fehler" % len(fehler))
        return 1
    print("Alle Namen gefunden.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
