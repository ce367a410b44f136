#!/usr/bin/python3
"""The readouts of the running workshop window, read through the accessibility bus (AT-SPI).

Prints one line per readout, "name<TAB>text", in the window's order, as a screen reader finds them
by their accessible names. Exits 1 when the window or a readout is not found within 20 seconds.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

PROGRAMM = sys.argv[1] if len(sys.argv) > 1 else "pegelrechner"
NAMEN = [
    "max. Blutalkoholkonzentration, Zeit",
    "max. Blutalkoholkonzentration, Wert",
    "unter 0,5 ‰ ab, Zeit",
    "Fahrtüchtigkeit (unter 0,29 ‰) ab, Zeit",
    "Ernüchterung (unter 0,005 ‰) ab, Zeit",
]


def kinder(obj):
    for i in range(obj.get_child_count()):
        k = obj.get_child_at_index(i)
        if k is not None:
            yield k


def alle(obj):
    yield obj
    for k in kinder(obj):
        yield from alle(k)


def text(obj):
    if "Text" not in obj.get_interfaces():
        return None
    return Atspi.Text.get_text(obj, 0, Atspi.Text.get_character_count(obj))


def lesen():
    for app in kinder(Atspi.get_desktop(0)):
        if app.get_name() != PROGRAMM:
            continue
        for fenster in kinder(app):
            if fenster.get_name() != "Der Pegelrechner – Werkstatt":
                continue
            gefunden = {}
            for obj in alle(fenster):
                if obj.get_name() in NAMEN and obj.get_role() != Atspi.Role.LIST_ITEM:
                    gefunden[obj.get_name()] = text(obj)
            if all(gefunden.get(n) for n in NAMEN):
                return [(n, gefunden[n]) for n in NAMEN]
    return None


ende = time.time() + 20
while time.time() < ende:
    try:
        zeilen = lesen()
    except GLib.Error:
        zeilen = None
    if zeilen:
        for name, wert in zeilen:
            print("%s\t%s" % (name, wert))
        sys.exit(0)
    time.sleep(0.2)
print("Die Anzeigen der Werkstatt wurden nicht gefunden.", file=sys.stderr)
sys.exit(1)
