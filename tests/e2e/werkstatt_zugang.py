#!/usr/bin/python3
"""One control of the running workshop window, found by its accessible name through AT-SPI.

  werkstatt_zugang.py PROGRAMM text NAME      prints the control's text
  werkstatt_zugang.py PROGRAMM fokus NAME     gives it the keyboard focus
  werkstatt_zugang.py PROGRAMM druecken NAME  presses it (its first action)
Exits 1 when the control is not found within 20 seconds.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

PROGRAMM, BEFEHL, NAME = sys.argv[1:4]


def kinder(obj):
    for i in range(obj.get_child_count()):
        k = obj.get_child_at_index(i)
        if k is not None:
            yield k


def alle(obj):
    yield obj
    for k in kinder(obj):
        yield from alle(k)


def finden():
    for app in kinder(Atspi.get_desktop(0)):
        if app.get_name() != PROGRAMM:
            continue
        for fenster in kinder(app):
            if fenster.get_name() != "Der Pegelrechner – Werkstatt":
                continue
            for obj in alle(fenster):
                if obj.get_name() == NAME and obj.get_role() != Atspi.Role.LIST_ITEM:
                    return obj
    return None


ende = time.time() + 20
while time.time() < ende:
    try:
        obj = finden()
        if obj is not None:
            if BEFEHL == "text":
                print(Atspi.Text.get_text(obj, 0, Atspi.Text.get_character_count(obj)))
            elif BEFEHL == "fokus":
                Atspi.Component.grab_focus(obj)
            elif BEFEHL == "druecken":
                Atspi.Action.do_action(obj, 0)
            sys.exit(0)
    except GLib.Error:
        pass
    time.sleep(0.2)
print("Kein Steuerelement „%s“ in der Werkstatt." % NAME, file=sys.stderr)
sys.exit(1)
