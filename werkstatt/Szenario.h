#pragma once

#include "form/Formular.h"
#include "model/Modellzustand.h"
#include "werkstatt/Messwert.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pegel {

// Grams of alcohol in one millilitre of pure alcohol, as German practice reckons a drink's alcohol.
inline constexpr double GrammJeMilliliter = 0.8;

// The longest course of a scenario: 48 hours in steps of 0.1 minute.
inline constexpr std::int32_t WerkstattHoechstSchritte = 48 * 60 * 10;

// One drink: when it starts, how long it is drunk, and how much alcohol it holds, either in grams or
// as volume and strength.
struct Getraenk {
    std::string Name; // may be empty
    std::int32_t Beginn = 0; // minutes from 00:00 of the evening's first day; 1470 is 00:30 (+1)
    std::int32_t Dauer = 1; // whole minutes, 1 or more
    std::optional<double> Gramm; // g of alcohol; when empty, Milliliter and Volumenprozent count
    double Milliliter = 0; // ml
    double Volumenprozent = 0; // % vol

    // The grams of alcohol: Gramm, or Milliliter × Volumenprozent × 8 / 1000 (0.8 g/ml), formed as
    // one rounded product chain and one division, so that 500 ml at 5 % give exactly 20 g.
    double Alkoholgramm() const;
};

// The model's constants as the workshop edits them. The defaults are the main window's after the
// start-up ("Aufg. 2c", "männlich", "leer").
struct Modellkonstanten {
    double Resorbtionsrate = Konstante::Resorbtionsrate; // 1/min, stomach to blood
    double AbbauGrammProStunde = 10; // the elimination's highest rate (at Bezugsgewicht); / 60 gives
                                     // the model's g/min, 1/6 exactly as the main window's MyBasis
    bool MyGewichtsabhaengig = true; // 2 × MyBasis × G / (G + Bezugsgewicht) instead of MyBasis
    double Bezugsgewicht = Konstante::Bezugsgewicht; // kg
    double Michaeliskonstante = Konstante::Michaeliskonstante; // promille
    double Fluessigkeitsfaktor = Konstante::FaktorMaennlich; // r
    double Resorbtionsdefizit = Konstante::Resorbtionsdefizit; // percent of every drink not taken up
};

// One evening: a person, the drinks in any order, the model.
struct Szenario {
    std::string Name = "Abend";
    bool Maennlich = true;
    double Gewicht = 70; // kg
    std::vector<Getraenk> Getraenke;
    Modellkonstanten Modell;
    std::vector<Messwert> Messwerte; // in the order entered; the course does not depend on them
};

// The main window's start values as a scenario: 100 g over 120 minutes from 20:00, 70 kg, "männlich",
// the start-up's model.
Szenario StartSzenario();

// What "Wie Aufg. 1", "Wie Aufg. 2a", "Wie Aufg. 2b" and "Wie Aufg. 2c" do: the model's constants
// as the main window computes with them under that preset: its fixed constants, the preset's
// elimination rule and deficit, and the main window's fluid factor for the scenario's sex (2/3 for
// "männlich", 0.56 for "weiblich", as its selection of the sex sets it). The person stays: sex,
// weight, drinks and measured values are not touched, though the main window's preset selects
// "männlich" (see VoreinstellungHinweis).
void WieAufgabe(Szenario &s, Aufgabe aufgabe);

// Sets the sex and with it the fluid factor, as the main window's selection does.
void GeschlechtSetzen(Szenario &s, bool maennlich);

// A common drink that fills volume and strength.
struct Getraenkeart {
    std::string_view Kurzname; // for the command line
    std::string_view Name; // as shown, German
    double Milliliter;
    double Volumenprozent;
};
inline constexpr std::array<Getraenkeart, 8> Getraenkearten { {
    { "bier05", "Bier 0,5 l", 500, 5 },
    { "bier033", "Bier 0,33 l", 330, 5 },
    { "weizen05", "Weizenbier 0,5 l", 500, 5.4 },
    { "radler05", "Radler 0,5 l", 500, 2.5 },
    { "wein02", "Wein 0,2 l", 200, 12 },
    { "sekt01", "Sekt 0,1 l", 100, 11 },
    { "likoer2cl", "Likör 2 cl", 20, 20 },
    { "schnaps2cl", "Schnaps 2 cl", 20, 40 },
} };

// The stomach's half-life in minutes for a rate in 1/min and back: ln 2 / k.
double HalbwertszeitAusRate(double resorbtionsrateProMinute);
double RateAusHalbwertszeit(double minuten);

} // namespace pegel
