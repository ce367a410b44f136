#pragma once

#include "verlauf/Exportformate.h"
#include "werkstatt/Abendlauf.h"
#include "werkstatt/Abendtexte.h"
#include "werkstatt/Anpassung.h"
#include "werkstatt/Eingabe.h"
#include "werkstatt/Messwert.h"
#include "werkstatt/Messwerte.h"
#include "werkstatt/Rueckrechnungsausgabe.h"
#include "werkstatt/Streuungslauf.h"
#include "werkstatt/Szenario.h"
#include "werkstatt/Szenariodatei.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pegel {

class Formular;

// The fields of a scenario that the workshop shows as text, apart from the drinks'.
enum class Werkstattfeld {
    Name,
    Gewicht, // kg
    Halbwertszeit, // min, of the stomach's emptying
    Rate, // 1/h, the same emptying as a rate
    Abbau, // g/h
    Bezugsgewicht, // kg
    Michaeliskonstante, // promille
    Fluessigkeitsfaktor,
    Resorbtionsdefizit, // percent
};
inline constexpr int AnzahlWerkstattfelder = 9;

// The fields of one drink.
enum class Getraenkefeld { Beginn, Dauer, Gramm, Milliliter, Volumenprozent };
inline constexpr int AnzahlGetraenkefelder = 5;

// The band's settings as fields: the number of runs, the seed, then each spread of Streuungstabelle
// (field 2 + i), a coefficient of variation in percent, a σ as it is.
inline constexpr std::size_t AnzahlBandfelder = 2 + Streuungstabelle.size();

// The fields of a back-calculation: the sample's time and value, the offence, the end of drinking.
enum class Rueckfeld { Probe, Wert, Tat, Trinkende };
inline constexpr int AnzahlRueckfelder = 4;

// A field's caption as the window shows it beside the field and as its accessible name.
std::string_view Feldname(Werkstattfeld feld);
std::string_view Feldname(Getraenkefeld feld);
std::string_view Feldname(Rueckfeld feld);
std::string Bandfeldname(std::size_t feld);

// A computed scenario: what the chart draws and the comparison keeps.
struct Werkstattkurve {
    Szenario Daten;
    std::shared_ptr<const Abendverlauf> Verlauf;
};

// How many scenarios the workshop compares: the current one and up to eight kept before it.
inline constexpr std::size_t WerkstattVergleichPlaetze = 9;

// The workshop without a toolkit: the texts of every field as typed, the scenario they give, and the
// last valid course with its readouts and table. Every change of a text is checked at once with the
// fields' rules; when every field and the scenario as a whole are valid, the course is computed anew.
// While a field is invalid, its message stands at the field and the last valid course stays.
class Werkstatt {
public:
    // Starts with `start`, computed; a scenario that cannot be computed leaves no course.
    explicit Werkstatt(const Szenario &start = StartSzenario());

    // Replaces everything the user typed by the scenario's values, as opening a file does; the
    // scenarios kept for comparison stay. A scenario beyond Grenzen (drinks, measured values) is
    // refused with Fehler, and nothing changes.
    void Laden(const Szenario &s);

    const std::string &Text(Werkstattfeld feld) const { return Texte[Index(feld)]; }
    // Empty when the text is valid, otherwise the German reason (without the caption).
    const std::string &Meldung(Werkstattfeld feld) const { return Meldungen[Index(feld)]; }
    void TextSetzen(Werkstattfeld feld, std::string text);

    std::size_t AnzahlGetraenke() const { return Getraenketexte.size(); }
    const std::string &Text(std::size_t getraenk, Getraenkefeld feld) const;
    const std::string &Meldung(std::size_t getraenk, Getraenkefeld feld) const;
    void TextSetzen(std::size_t getraenk, Getraenkefeld feld, std::string text);
    // The drink's amount counts in grams (true) or as volume and strength.
    bool InGramm(std::size_t getraenk) const;
    void InGrammSetzen(std::size_t getraenk, bool gramm);
    // The name of the common drink whose volume and strength the drink holds; empty for one's own.
    const std::string &Getraenkename(std::size_t getraenk) const;
    // Fills volume and strength from a common drink; the amount then counts as volume.
    void ArtSetzen(std::size_t getraenk, const Getraenkeart &art);
    // A drink of the common kind `art`, 30 minutes long, from the end of the drink listed last (20:00
    // for the first). At Grenzen::Getraenke drinks there is no room: Fehler with GetraenkegrenzeText.
    bool KannGetraenkHinzufuegen() const { return Getraenketexte.size() < Grenzen::Getraenke; }
    void GetraenkHinzufuegen(const Getraenkeart &art);
    void GetraenkEntfernen(std::size_t getraenk);
    // The question about the drink's beginning (see GetraenkFrage), empty when there is none; the
    // course is computed with the time as written. FolgetagAnnehmen writes the time the question
    // offers into the field, as if typed; false when there was no question.
    const std::string &Frage(std::size_t getraenk) const;
    bool FolgetagAnnehmen(std::size_t getraenk);

    bool Maennlich() const { return Aktuell.Maennlich; }
    // Selects the sex and with it the fluid factor, as the main window does.
    void GeschlechtSetzen(bool maennlich);
    bool MyGewichtsabhaengig() const { return Aktuell.Modell.MyGewichtsabhaengig; }
    void MyGewichtsabhaengigSetzen(bool ja);
    // "Wie Aufg. 1" to "Wie Aufg. 2c": the constants as that preset sets them (see pegel::WieAufgabe);
    // the person stays. Gives what the status line says about it (VoreinstellungHinweis).
    std::string WieAufgabe(Aufgabe aufgabe);

    // True when every field is valid and the scenario was computed from them.
    bool Gueltig() const { return Fehlerzahl() == 0 && Gesamtmeldung.empty(); }
    // The number of fields with a message.
    std::size_t Fehlerzahl() const;
    // What keeps a scenario of valid fields from a course: no drink, more than 48 hours, a failed
    // step. Empty otherwise.
    const std::string &Szenariomeldung() const { return Gesamtmeldung; }
    // Why the course shown is not that of the fields, for the status line: "ein Feld ist ungültig",
    // "3 Felder sind ungültig", or the scenario's message without its final stop. Empty when Gueltig.
    std::string NichtGerechnetGrund() const;
    // The scenario as the fields give it; fields with a message keep their last valid value.
    const Szenario &Eingaben() const { return Aktuell; }

    // The last valid course and what it was computed from; no course when none was ever valid.
    const std::optional<Werkstattkurve> &Berechnet() const { return Letzte; }
    const Abendtexte &Anzeigen() const { return Anzeigetexte; }
    const std::vector<Abendzeile> &Tabelle() const { return Zeilen; }
    // Counts every change of what the chart shows, so that a view redraws only when it changed.
    std::uint64_t Stand() const { return Aenderungen; }

    // The measured values as typed or pasted, one a row (see MesswerteLesen); rows without a kind are
    // of the kind `vorgabe`. Every readable row becomes a measured value of the scenario; each other
    // row gives a message. A text beyond Grenzen::Messwerte gives one message and no values, and is
    // not read row by row (MesswerteUmfangPruefen). The course does not depend on them.
    const std::string &Messwerttext() const { return Messwertzeilen; }
    Messart Messartvorgabe() const { return Vorgabeart; }
    const std::vector<std::string> &Messwertfehler() const { return Messwertmeldungen; }
    void MesswerteSetzen(std::string text, Messart vorgabe);
    // The rows whose clock time lies more than 12 hours before the row above; their values count as
    // written. MesswertFolgetagAnnehmen writes the time that question `frage` offers into its row;
    // false when there is no such question.
    const std::vector<Messwertfrage> &Messwertfragen() const { return Messwertfragenliste; }
    bool MesswertFolgetagAnnehmen(std::size_t frage);
    // The lines shown below the measured values: the messages of the first 20 bad rows, a count of the
    // others, then the questions about clock times.
    std::vector<std::string> Messwertanzeige() const;

    // Fits the free constants to the measured values of the scenario as the fields give it; refused
    // while a field is invalid. The scenario stays unchanged until "Übernehmen".
    void Anpassen(const std::vector<FreieKonstante> &frei);
    // The last fit, or why there is none (empty before the first).
    const std::optional<Anpassung> &Angepasst() const { return LetzteAnpassung; }
    const std::string &Anpassungsmeldung() const { return AnpassungGrund; }
    // "Übernehmen": the fitted constants into the scenario, computed at once; "Zurück": the constants
    // from before the last "Übernehmen".
    bool KannUebernehmen() const { return LetzteAnpassung.has_value() && !Uebernommen; }
    void AnpassungUebernehmen();
    bool KannZurueck() const { return VorDerAnpassung.has_value(); }
    void Zurueck();

    // The variability band of the current scenario: when on, every new course computes its runs too.
    // "Ungünstiger Fall" adds the 95th percentile's readouts that matter for driving.
    bool StreuungAn() const { return BandAn; }
    // On or off with the settings as the band's fields give them.
    void StreuungSetzen(bool an);
    // On or off with the settings `e`, which the band's fields then show.
    void StreuungSetzen(bool an, const Streuungseinstellung &e);
    // The band's fields (see AnzahlBandfelder): a spread's empty text stands for the table's value for
    // the scenario's sex (BandfeldVorgabe). A valid text changes the settings and computes the band
    // anew; an invalid one gets its message and the last valid settings stay.
    const std::string &Bandtext(std::size_t feld) const { return Bandfeldtexte.at(feld); }
    const std::string &Bandmeldung(std::size_t feld) const { return Bandmeldungen.at(feld); }
    void BandtextSetzen(std::size_t feld, std::string text);
    // What an empty spread field stands for, in the field's unit ("10", "0,6"); empty for runs and seed.
    std::string BandfeldVorgabe(std::size_t feld) const;
    const Streuungseinstellung &Bandwerte() const { return Bandeinstellung; }
    bool UngunstigAn() const { return UngunstigerFall; }
    void UngunstigSetzen(bool an)
    {
        UngunstigerFall = an;
        ++Aenderungen;
    }
    const std::shared_ptr<const Streuungsergebnis> &Band() const { return Bandergebnis; }
    // The band's readouts with their ranges, as the command line prints them; empty without a band.
    const std::optional<Streuungszeilen> &Bandtexte() const { return Bandzeilen; }

    // The back-calculation of a blood sample by the courts' rules. The end of drinking left empty is
    // the end of the scenario's last drink (RueckTrinkendeVorgabe). While the sample's time or value
    // or the offence is empty or invalid there is none; otherwise the rules' values or their refusal,
    // computed anew with every change of a field and every new course.
    const std::string &Text(Rueckfeld feld) const { return Ruecktexte[Index(feld)]; }
    const std::string &Meldung(Rueckfeld feld) const { return Rueckmeldungen[Index(feld)]; }
    void TextSetzen(Rueckfeld feld, std::string text);
    Probenart RueckProbenart() const { return Rueckart; }
    void RueckProbenartSetzen(Probenart art);
    std::optional<std::int32_t> RueckTrinkendeVorgabe() const;
    // The question about a time of the back-calculation (see RueckFragen), empty when there is none;
    // FolgetagAnnehmen writes the time it offers into the field; false when there was no question.
    const std::string &Frage(Rueckfeld feld) const;
    bool FolgetagAnnehmen(Rueckfeld feld);
    const std::optional<Rueckrechnungsergebnis> &Rueckgerechnet() const { return Rueckergebnis; }
    // The case the values were computed from, with the end of drinking used.
    const Rueckrechnungsfall &Rueckrechnungsdaten() const { return Rueckdaten; }
    // The course's values at the offence and at the sample, beside the rules'; none without a course
    // or when the sample lies beyond what the model computes (then Rueckmodellmeldung says why).
    const std::optional<Rueckrechnungsmodell> &Rueckmodell() const { return Rueckkurve; }
    const std::string &Rueckmodellmeldung() const { return Rueckkurvenmeldung; }

    // What a saved file keeps besides the scenario: the band with its settings while it is on, and the
    // back-calculation's sample while its fields give a complete one.
    Werkstattzusatz Zusatz() const;
    // After Laden from a file: the band on with the file's settings or off, the back-calculation's
    // fields as the file gives them or empty.
    void ZusatzLaden(const Werkstattzusatz &zusatz);

    // The scenarios compared, the oldest first and the current last course at the end.
    std::vector<Werkstattkurve> Vergleich() const;
    // Keeps the current course for comparison; the oldest kept goes when there are more than eight.
    // False when there is no course to keep.
    bool Behalten();
    void VergleichLeeren();
    std::size_t AnzahlBehalten() const { return Behaltene.size(); }

private:
    static std::size_t Index(Werkstattfeld feld) { return static_cast<std::size_t>(feld); }
    static std::size_t Index(Getraenkefeld feld) { return static_cast<std::size_t>(feld); }
    static std::size_t Index(Rueckfeld feld) { return static_cast<std::size_t>(feld); }
    struct Getraenketext {
        std::array<std::string, AnzahlGetraenkefelder> Texte;
        std::array<std::string, AnzahlGetraenkefelder> Meldungen;
        std::optional<Tagesfrage> Frage; // about Beginn
    };
    void GetraenkefragenBilden();
    void TexteAusSzenario();
    void KonstantentexteAusSzenario();
    Getraenketext TexteAus(const Getraenk &g) const;
    void Rechnen();

    Szenario Aktuell;
    std::array<std::string, AnzahlWerkstattfelder> Texte;
    std::array<std::string, AnzahlWerkstattfelder> Meldungen;
    std::vector<Getraenketext> Getraenketexte;
    std::string Gesamtmeldung;

    std::optional<Werkstattkurve> Letzte;
    Abendtexte Anzeigetexte;
    std::vector<Abendzeile> Zeilen;
    std::uint64_t Aenderungen = 0;
    std::vector<Werkstattkurve> Behaltene;

    bool BandAn = false;
    Streuungseinstellung Bandeinstellung;
    std::array<std::string, AnzahlBandfelder> Bandfeldtexte;
    std::array<std::string, AnzahlBandfelder> Bandmeldungen;
    void BandtexteAusEinstellung();
    bool UngunstigerFall = false;
    std::shared_ptr<const Streuungsergebnis> Bandergebnis;
    std::optional<Streuungszeilen> Bandzeilen;
    void BandRechnen();

    std::array<std::string, AnzahlRueckfelder> Ruecktexte;
    std::array<std::string, AnzahlRueckfelder> Rueckmeldungen;
    std::array<std::optional<Tagesfrage>, AnzahlRueckfelder> Rueckfragen;
    Probenart Rueckart = Probenart::Vollblut;
    Rueckrechnungsfall Rueckdaten;
    std::optional<Rueckrechnungsergebnis> Rueckergebnis;
    std::optional<Rueckrechnungsmodell> Rueckkurve;
    std::string Rueckkurvenmeldung;
    void RueckRechnen();

    std::string Messwertzeilen;
    Messart Vorgabeart = Messart::Blut;
    std::vector<std::string> Messwertmeldungen;
    std::vector<Messwertfrage> Messwertfragenliste;
    std::optional<Anpassung> LetzteAnpassung;
    std::string AnpassungGrund;
    bool Uebernommen = false;
    std::optional<Modellkonstanten> VorDerAnpassung;
};

// "Höchstens 200 Getränke je Szenario.", the reason why no drink can be added.
std::string GetraenkegrenzeText();

// Empty when the text of measured values keeps Grenzen::Messwerte, counted cheaply as its rows that are
// not blank (one more for a header); otherwise the German reason naming the bound.
std::string MesswerteUmfangPruefen(std::string_view text);

// Empty when a scenario's name keeps Grenzen::NameZeichen (counted in characters, not bytes);
// otherwise the German reason without the field's caption.
std::string NamenslaengePruefen(std::string_view name);

// The question about drink `getraenk` of the scenario: its beginning more than 12 hours before the
// beginning of the drink listed before it, "liegt 19 Std. vor Getränk 1 – gemeint 00:30 (+1)?".
std::optional<Tagesfrage> GetraenkFrage(const Szenario &s, std::size_t getraenk);

// The questions about a back-calculation's times, by field: the sample more than 12 hours before the
// offence, the offence more than 12 hours before the end of drinking, and an end of drinking that was
// given more than 12 hours before the scenario's first drink begins. A time that is not known is
// empty and asks nothing.
std::array<std::optional<Tagesfrage>, AnzahlRueckfelder> RueckFragen(std::optional<std::int32_t> probe,
    std::optional<std::int32_t> tat, std::optional<std::int32_t> trinkende, bool trinkendeGegeben,
    std::optional<std::int32_t> ersterBeginn);

// Every question about a scenario's clock times, each naming what it is about, as the command line
// says them: "Getränk 2, Beginn 00:30: liegt 19 Std. vor Getränk 1 – gemeint 00:30 (+1)?", the same
// for its measured values in their order.
std::vector<std::string> SzenarioFragen(const Szenario &s);

// The tooltip of "Wie Aufg. …": exactly what the preset sets, and that the person stays.
std::string VoreinstellungText(Aufgabe aufgabe);
// What the status line says after "Wie Aufg. …" for a person of this sex: what was set, and for
// "Aufg. 1" and "Aufg. 2a", which the main window computes for "männlich" only, that a comparison with
// the main window needs "männlich" when the person is "weiblich".
std::string VoreinstellungHinweis(Aufgabe aufgabe, bool maennlich);

// The measured values as the workshop's text shows them: one row each, clock time, value with a
// decimal comma in the shortest form that reads back exactly (at most 15 significant digits, as a field
// takes them), and the kind's name, separated by tabs.
std::string MesswerteAlsText(const std::vector<Messwert> &werte);

// The table's columns as the workshop shows them: clock time, stomach, blood, promille.
inline constexpr int WerkstattSpalten = 4;

// The cells from row `zeileVon` to `zeileBis` and column `spalteVon` to `spalteBis` of the table (all
// counted from 0, both ends included) as they are copied: numbers with "." as decimal point; more
// than one cell with the column captions above and the clock time in front of each row, as the main
// window's table copies them.
Zahlentabelle WerkstattAuswahl(
    const std::vector<Abendzeile> &zeilen, int zeileVon, int zeileBis, int spalteVon, int spalteBis);

// The whole table at full precision, for the export as CSV: every 6 minutes clock time, minute from
// 00:00 of the first day, stomach and blood in g and promille.
Zahlentabelle WerkstattZahlen(const Abendverlauf &v);

// A number as the workshop's fields show it: at most four decimals, zeros at the end left off, a
// decimal comma ("0,6667", "30", "72,5").
std::string Feldzahl(double wert);

// The main window's current inputs and model as a scenario: one drink of its amount over its drinking
// time from 20:00, its weight, sex, constants and deficit. An input that the main window could not
// compute with (not a whole number, out of the workshop's range) keeps the start value.
Szenario SzenarioAusFormular(const Formular &form);

} // namespace pegel
