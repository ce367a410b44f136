#include "cli/Befehlszeile.h"

#include "model/Sicherheitshinweis.h"
#include "verlauf/Mindestmass.h"
#include "werkstatt/Streuung.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <set>
#include <span>
#include <string_view>
#include <vector>

namespace pegel {

namespace {

template <class T> struct Wahl {
    std::string_view Wert;
    T Ergebnis;
};

// The presets by their short names in the form's table.
constexpr std::array<Wahl<Aufgabe>, AnzahlAufgaben> Aufgaben = [] {
    std::array<Wahl<Aufgabe>, AnzahlAufgaben> wahlen {};
    for (std::size_t i = 0; i < wahlen.size(); ++i)
        wahlen[i] = { Voreinstellungen[i].Kurzname, static_cast<Aufgabe>(i) };
    return wahlen;
}();
constexpr Wahl<Option> Geschlechter[] = { { "m", Option::TRBmaennlich }, { "w", Option::TRBweiblich } };
constexpr Wahl<bool> Abbauregeln[] = { { "gewicht", true }, { "fest", false } };
constexpr Wahl<Probenart> Probenarten[] = { { "blut", Probenart::Vollblut }, { "serum", Probenart::Serum } };

// The back-calculation's options. The court's rules need no model; a scenario, where one is given, sets
// its course beside them.
constexpr std::string_view RueckrechnungOptionen[] = { "--rueckrechnung", "--tat", "--trinkende", "--probenart" };
constexpr std::string_view RueckrechnungMitSzenario[] = { "--szenario", "--getraenk", "--name", "--halbwertszeit",
    "--resorbtionsrate", "--abbau", "--abbauregel", "--bezugsgewicht", "--michaeliskonstante", "--faktor", "--defizit",
    "--gewicht", "--geschlecht", "--aufgabe", "--plot", "--plotgroesse" };

// The options of a workshop scenario, and those of the main window's calculation that a scenario
// has no place for.
constexpr std::string_view SzenarioOptionen[] = { "--szenario", "--getraenk", "--name", "--halbwertszeit",
    "--resorbtionsrate", "--abbau", "--abbauregel", "--bezugsgewicht", "--michaeliskonstante", "--faktor", "--defizit",
    "--speichern", "--messwerte", "--messart", "--anpassen" };
constexpr std::string_view NurHauptrechnung[]
    = { "--trinkdauer", "--alkoholmenge", "--magen", "--datei", "--csv-dezimalkomma" };

// --streuung-<Kurzname> of the spread table: its index.
std::optional<std::size_t> StreuungsOption(std::string_view name)
{
    for (std::size_t i = 0; i < Streuungstabelle.size(); ++i)
        if (name.starts_with("--streuung-") && name.substr(11) == Streuungstabelle[i].Kurzname)
            return i;
    return std::nullopt;
}

bool Enthaelt(std::span<const std::string_view> namen, std::string_view name)
{
    return std::find(namen.begin(), namen.end(), name) != namen.end();
}
// The stomach fillings by their captions in the window.
constexpr Wahl<Option> Magenfuellungen[] = { { Angaben(Option::TRBleer).Beschriftung, Option::TRBleer },
    { Angaben(Option::TRBviertel).Beschriftung, Option::TRBviertel },
    { Angaben(Option::TRBhalb).Beschriftung, Option::TRBhalb },
    { Angaben(Option::TRBdreiviertel).Beschriftung, Option::TRBdreiviertel },
    { Angaben(Option::TRBvoll).Beschriftung, Option::TRBvoll } };

template <class T> T Auswaehlen(std::string_view option, std::string_view wert, std::span<const Wahl<T>> wahlen)
{
    std::string erlaubt;
    for (const auto &w : wahlen) {
        if (w.Wert == wert)
            return w.Ergebnis;
        erlaubt.append(erlaubt.empty() ? "" : ", ").append(w.Wert);
    }
    throw Aufruffehler(
        "Unbekannter Wert „" + std::string(wert) + "“ für " + std::string(option) + " (erlaubt: " + erlaubt + ").");
}

bool EndetAuf(std::string_view text, std::string_view endung)
{
    if (text.size() < endung.size())
        return false;
    const std::string_view ende = text.substr(text.size() - endung.size());
    for (std::size_t i = 0; i < ende.size(); ++i) {
        char c = ende[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != endung[i])
            return false;
    }
    return true;
}

// "BxH" in pixels, from the smallest readable picture up to 10000 each.
void PlotgroesseLesen(std::string_view wert, Auftrag &auftrag)
{
    const auto fehler = [&] {
        return Aufruffehler("Ungültige Bildgröße „" + std::string(wert)
            + "“ für --plotgroesse: erwartet BREITExHÖHE in Pixeln, die Breite " + std::to_string(MindestBreite)
            + " bis 10000, die Höhe " + std::to_string(MindestHoehe)
            + " bis 10000, zum Beispiel 800x500; kleiner wäre das Bild nicht mehr lesbar.");
    };
    const std::size_t x = wert.find('x');
    if (x == std::string_view::npos)
        throw fehler();
    const auto zahl = [&](std::string_view teil, int mindestens) {
        int n = 0;
        const auto [ende, ec] = std::from_chars(teil.data(), teil.data() + teil.size(), n);
        if (teil.empty() || ec != std::errc {} || ende != teil.data() + teil.size() || n < mindestens || n > 10000)
            throw fehler();
        return n;
    };
    auftrag.PlotBreite = zahl(wert.substr(0, x), MindestBreite);
    auftrag.PlotHoehe = zahl(wert.substr(x + 1), MindestHoehe);
}

// The text in lines of at most `breite` bytes, broken at spaces (a word longer than that stands alone).
std::string Umbrechen(std::string_view text, std::size_t breite)
{
    std::string ergebnis;
    std::size_t zeile = 0;
    while (!text.empty()) {
        const std::size_t leer = text.find(' ');
        const std::string_view wort = text.substr(0, leer);
        if (zeile > 0 && zeile + 1 + wort.size() > breite) {
            ergebnis += '\n';
            zeile = 0;
        } else if (zeile > 0) {
            ergebnis += ' ';
            ++zeile;
        }
        ergebnis += wort;
        zeile += wort.size();
        text = leer == std::string_view::npos ? std::string_view {} : text.substr(leer + 1);
    }
    return ergebnis;
}

void SzenarioOptionLesen(std::string_view name, std::string_view wert, Auftrag &auftrag)
{
    if (!auftrag.Werkstatt)
        auftrag.Werkstatt.emplace();
    Szenarioauftrag &w = *auftrag.Werkstatt;
    const std::string text(wert);
    if (name == "--szenario")
        w.Datei = text;
    else if (name == "--getraenk")
        w.Getraenke.push_back(text);
    else if (name == "--name")
        w.Name = text;
    else if (name == "--halbwertszeit")
        w.Halbwertszeit = text;
    else if (name == "--resorbtionsrate")
        w.Resorbtionsrate = text;
    else if (name == "--abbau")
        w.Abbau = text;
    else if (name == "--abbauregel")
        w.AbbauGewichtsabhaengig = Auswaehlen<bool>(name, wert, Abbauregeln);
    else if (name == "--bezugsgewicht")
        w.Bezugsgewicht = text;
    else if (name == "--michaeliskonstante")
        w.Michaeliskonstante = text;
    else if (name == "--faktor")
        w.Fluessigkeitsfaktor = text;
    else if (name == "--defizit")
        w.Resorbtionsdefizit = text;
    else if (name == "--messwerte")
        w.Messwerte = text;
    else if (name == "--messart")
        w.Messart = text;
    else if (name == "--anpassen")
        w.Anpassen = text;
    else
        w.Speichern = text;
}

} // namespace

Auftrag BefehlszeileLesen(int argc, const char *const *argv)
{
    Auftrag auftrag;
    std::set<std::string> gesehen;
    std::vector<std::string> ausgaben; // --json, --csv, --csv-dezimalkomma: at most one
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!argument.starts_with("--"))
            throw Aufruffehler("Unerwartetes Argument „" + std::string(argument)
                + "“: alle Angaben werden als Optionen der Form --name WERT oder --name=WERT gemacht.");
        const std::size_t gleich = argument.find('=');
        const std::string name(argument.substr(0, gleich));
        const bool angehaengt = gleich != std::string_view::npos;

        const bool ohneWert = name == "--hilfe" || name == "--help" || name == "--json" || name == "--csv"
            || name == "--csv-dezimalkomma" || name == "--datei";
        const bool mitWert = name == "--aufgabe" || name == "--geschlecht" || name == "--magen"
            || name == "--trinkdauer" || name == "--alkoholmenge" || name == "--gewicht" || name == "--plot"
            || name == "--plotgroesse" || Enthaelt(SzenarioOptionen, name) || name == "--saat" || StreuungsOption(name)
            || Enthaelt(RueckrechnungOptionen, name);
        // --streuung takes its number of runs only when one follows that is no option.
        if (name == "--streuung") {
            if (!gesehen.insert(name).second)
                throw Aufruffehler("Die Option " + name + " ist mehrfach angegeben.");
            if (!auftrag.Streuung)
                auftrag.Streuung.emplace();
            if (angehaengt)
                auftrag.Streuung->Laeufe = std::string(argument.substr(gleich + 1));
            else if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("-"))
                auftrag.Streuung->Laeufe = std::string(argv[++i]);
            continue;
        }
        if (!ohneWert && !mitWert)
            throw Aufruffehler("Unbekannte Option „" + name + "“.");
        // Each drink of a scenario is an option of its own.
        if (!gesehen.insert(name == "--help" ? "--hilfe" : name).second && name != "--getraenk")
            throw Aufruffehler("Die Option " + name + " ist mehrfach angegeben.");

        if (ohneWert) {
            if (angehaengt)
                throw Aufruffehler("Die Option " + name + " nimmt keinen Wert.");
            if (name == "--hilfe" || name == "--help")
                auftrag.Hilfe = true;
            else if (name == "--datei")
                auftrag.Datei = true;
            else
                ausgaben.push_back(name);
            continue;
        }

        std::string_view wert;
        if (angehaengt) {
            wert = argument.substr(gleich + 1);
        } else {
            if (i + 1 >= argc)
                throw Aufruffehler("Die Option " + name + " verlangt einen Wert.");
            wert = argv[++i];
            // "--gewicht --json" leaves the value out; "--gewicht -70" gives it in the wrong form.
            if (wert.starts_with("--"))
                throw Aufruffehler("Die Option " + name + " verlangt einen Wert, es folgt aber „" + std::string(wert)
                    + "“. Ein Wert, der mit „-“ beginnt, wird als " + name + "=WERT angegeben.");
            if (wert.starts_with("-"))
                throw Aufruffehler("Die Option " + name
                    + " verlangt einen Wert; ein Wert, der mit „-“ beginnt, wird als " + name + "=" + std::string(wert)
                    + " angegeben.");
        }

        if (name == "--aufgabe")
            auftrag.Voreinstellung = Auswaehlen<Aufgabe>(name, wert, Aufgaben);
        else if (name == "--geschlecht")
            auftrag.GeschlechtWahl = Auswaehlen<Option>(name, wert, Geschlechter);
        else if (name == "--magen")
            auftrag.MagenWahl = Auswaehlen<Option>(name, wert, Magenfuellungen);
        else if (name == "--trinkdauer")
            auftrag.Trinkdauer = wert;
        else if (name == "--alkoholmenge")
            auftrag.Alkoholmenge = wert;
        else if (name == "--gewicht")
            auftrag.Gewicht = wert;
        else if (Enthaelt(SzenarioOptionen, name))
            SzenarioOptionLesen(name, wert, auftrag);
        else if (Enthaelt(RueckrechnungOptionen, name)) {
            if (!auftrag.Rueckrechnung)
                auftrag.Rueckrechnung.emplace();
            Rueckrechnungsauftrag &r = *auftrag.Rueckrechnung;
            if (name == "--rueckrechnung")
                r.Probe = wert;
            else if (name == "--tat")
                r.Tat = wert;
            else if (name == "--trinkende")
                r.Trinkende = wert;
            else
                r.Art = Auswaehlen<Probenart>(name, wert, Probenarten);
        } else if (name == "--saat" || StreuungsOption(name)) {
            if (!auftrag.Streuung)
                auftrag.Streuung.emplace();
            if (name == "--saat")
                auftrag.Streuung->Saat = std::string(wert);
            else
                auftrag.Streuung->Streuungen.emplace_back(*StreuungsOption(name), std::string(wert));
        } else if (name == "--plotgroesse")
            PlotgroesseLesen(wert, auftrag);
        else {
            if (EndetAuf(wert, ".png"))
                auftrag.PlotFormat = Bildformat::Png;
            else if (EndetAuf(wert, ".svg"))
                auftrag.PlotFormat = Bildformat::Svg;
            else
                throw Aufruffehler("Die Bilddatei „" + std::string(wert)
                    + "“ muss auf .png oder .svg enden; die Endung bestimmt das Format.");
            auftrag.Plot = std::string(wert);
        }
    }
    if (ausgaben.size() > 1)
        throw Aufruffehler(ausgaben[0] + " und " + ausgaben[1] + " schließen einander aus.");
    if (auftrag.Rueckrechnung) {
        if (!gesehen.contains("--rueckrechnung"))
            throw Aufruffehler("--tat, --trinkende und --probenart gelten nur zusammen mit --rueckrechnung.");
        const bool szenario = gesehen.contains("--szenario") || gesehen.contains("--getraenk");
        if (!gesehen.contains("--tat"))
            throw Aufruffehler("--rueckrechnung verlangt auch --tat UHRZEIT.");
        if (!gesehen.contains("--trinkende") && !szenario)
            throw Aufruffehler("--rueckrechnung verlangt auch --trinkende UHRZEIT (mit einem Szenario gilt das Ende "
                               "seines letzten Getränks).");
        for (const std::string &n : gesehen) {
            if (Enthaelt(RueckrechnungOptionen, n) || n == "--json" || n == "--hilfe"
                || (szenario && Enthaelt(RueckrechnungMitSzenario, n)))
                continue;
            if (Enthaelt(RueckrechnungMitSzenario, n))
                throw Aufruffehler("Die Option " + n
                    + " gilt zusammen mit --rueckrechnung nur für ein Szenario (--getraenk, --szenario), dessen "
                      "Verlauf neben die Regeln gestellt wird.");
            throw Aufruffehler("Die Option " + n + " gilt nicht zusammen mit --rueckrechnung.");
        }
    }
    auftrag.GewichtAngegeben = gesehen.contains("--gewicht");
    if (gesehen.contains("--halbwertszeit") && gesehen.contains("--resorbtionsrate"))
        throw Aufruffehler("--halbwertszeit und --resorbtionsrate geben dieselbe Konstante an; nur eine von beiden.");
    if (gesehen.contains("--szenario") || gesehen.contains("--getraenk")) {
        for (std::string_view n : NurHauptrechnung)
            if (gesehen.contains(std::string(n)))
                throw Aufruffehler("Die Option " + std::string(n)
                    + " gilt nur für die Rechnung des Hauptfensters, nicht für ein Szenario (--szenario, --getraenk).");
    } else {
        for (std::string_view n : SzenarioOptionen)
            if (gesehen.contains(std::string(n)))
                throw Aufruffehler("Die Option " + std::string(n)
                    + " gilt nur für ein Szenario: dazu gehört --szenario DATEI oder mindestens ein --getraenk.");
    }
    if (auftrag.Streuung && !gesehen.contains("--streuung"))
        throw Aufruffehler("--saat und --streuung-… gelten nur zusammen mit --streuung.");
    if (auftrag.Streuung && !auftrag.Werkstatt)
        throw Aufruffehler(
            "--streuung gilt nur für ein Szenario: dazu gehört --szenario DATEI oder mindestens ein --getraenk.");
    if (!ausgaben.empty() && ausgaben[0] != "--json"
        && (gesehen.contains("--messwerte") || gesehen.contains("--anpassen")))
        throw Aufruffehler("--csv gilt nicht zusammen mit --messwerte oder --anpassen; Text oder --json.");
    if (gesehen.contains("--messart") && !gesehen.contains("--messwerte"))
        throw Aufruffehler("--messart gilt nur zusammen mit --messwerte.");
    if (gesehen.contains("--plotgroesse") && !auftrag.Plot)
        throw Aufruffehler("--plotgroesse gilt nur zusammen mit --plot.");
    auftrag.Form = ausgaben.empty() ? Ausgabeform::Text
        : ausgaben[0] == "--json"   ? Ausgabeform::Json
                                    : Ausgabeform::Csv;
    if (!ausgaben.empty() && ausgaben[0] == "--csv-dezimalkomma")
        auftrag.Csv = CsvForm::Tabellenkalkulation;
    return auftrag;
}

std::string Hilfetext()
{
    std::string text = R"(Aufruf: pegelrechner-cli [OPTIONEN]

Berechnet den Blutalkoholverlauf wie das Fenster „Der Pegelrechner“ nach dem Start:
erst die Programmauswahl, dann Geschlecht und Magenfüllung, dann die drei Startwerte,
dann „Berechnen“. Ausgegeben wird, was das Fenster danach zeigt.

)" + Umbrechen(Sicherheitshinweis::Lang, 92)
        + R"(

Jede Option nimmt ihren Wert als --name WERT oder als --name=WERT; ein Wert, der mit „-“
beginnt, nur in der zweiten Form (--gewicht=-70).

Eingaben:
  --aufgabe 1|2a|2b|2c       drückt „Aufg. 1“, „Aufg. 2a“, „Aufg. 2b“ oder „Aufg. 2c“
  --geschlecht m|w           wählt „männlich“ oder „weiblich“
  --magen leer|1/4|1/2|3/4|voll
                             wählt die Magenfüllung
  --trinkdauer TEXT          Trinkdauer in Min. (Vorgabe 120)
  --alkoholmenge TEXT        Alkoholmenge in g (Vorgabe 100)
  --gewicht TEXT             Gewicht in kg (Vorgabe 70)
  Die Texte werden wie die Eingabefelder des Fensters gelesen: ganze Zahlen, auch mit
  Vorzeichen oder hexadezimal ($1F, 0x1F). Eine Auswahl, die die Programmauswahl gesperrt
  hat, wird abgelehnt.

Ausgabe (Standardausgabe):
  ohne Option                die sechs Ergebnisse, die Informationen für den Programmierer,
                             den Dateinamen und die Tabelle, als Text
  --json                     ein JSON-Objekt mit den Texten von Label1, Label2, Label3,
                             Label27, LTEnde, LPEnde, LTmax, LPmax, LT029, LT000, mit
                             "werte": denselben Ergebnissen als Zahlen in voller Genauigkeit
                             (Zeiten in Minuten, Konzentrationen in Promille, null ohne
                             Wert, dazu My in g/min, Flüssigkeitsfaktor, Defizit in %), und
                             "tabelle": den Zeilen 1 bis 150 mit je vier Zellentexten
  --csv                      die 151 Zeilen der Daten-Datei (Minute 0 bis 900 in Schritten
                             von 6 Minuten) als Zahlen mit Komma getrennt, mit Kopfzeile;
                             die Zahlen sind die Texte der Daten-Datei ohne Leerzeichen,
                             also mit zwei Nachkommastellen und Punkt als Dezimalzeichen
  --csv-dezimalkomma         dieselben Zeilen für eine Tabellenkalkulation mit deutschen
                             Einstellungen: mit Semikolon getrennt, Komma als
                             Dezimalzeichen, UTF-8 mit Byte-Order-Mark

Weitere Ausgaben:
  --datei                    schreibt zusätzlich die Daten-Datei unter dem Namen von
                             Label27 ins Arbeitsverzeichnis, Byte für Byte wie das Fenster
  --plot DATEI               zeichnet den Verlauf als Bild, wie ihn das Verlaufsfenster
                             des Programms zeigt; .png oder .svg am Ende des Namens
                             bestimmt das Format
  --plotgroesse BxH          Größe des Bildes in Pixeln, mindestens 480x360, höchstens
                             10000x10000 (Vorgabe 800x500)
  --hilfe, --help            zeigt diese Hilfe

Szenario der Werkstatt (mehrere Getränke, eigene Modellkonstanten):
  --szenario DATEI           liest ein Szenario aus einer Datei *.pegel.json
  --getraenk BEGINN/DAUER/MENGE
                             fügt ein Getränk hinzu (mehrfach möglich): Beginn als Uhrzeit
                             (20:15, nach Mitternacht 00:30+1), Dauer in Minuten, Menge als
                             Gramm Alkohol (20g), als Milliliter mit Alkoholgehalt
                             (500ml/5%) oder als Kurzname: bier05, bier033, weizen05,
                             radler05, wein02, sekt01, likoer2cl, schnaps2cl
  --name TEXT                Name des Szenarios (Vorgabe „Abend“)
  Auch hier gelten das Gewicht in kg, nun auch mit Nachkommastellen (--gewicht 72,5 oder
  72.5), das Geschlecht mit seinem Flüssigkeitsfaktor und die Aufgabe, die die
  Modellkonstanten wie im Hauptfenster setzt.
  --halbwertszeit MIN        Magenentleerung als Halbwertszeit in Minuten (Vorgabe 30,0)
  --resorbtionsrate ZAHL     Magenentleerung als Rate in 1/h (Vorgabe 1,386)
  --abbau ZAHL               Abbau in g/h (Vorgabe 10)
  --abbauregel gewicht|fest  Abbau abhängig vom Gewicht (Vorgabe) oder fest
  --bezugsgewicht ZAHL       Bezugsgewicht der gewichtsabhängigen Regel in kg (Vorgabe 70)
  --michaeliskonstante ZAHL  Michaeliskonstante in ‰ (Vorgabe 0,1)
  --faktor ZAHL              Flüssigkeitsfaktor r (Vorgabe 0,67 für m, 0,56 für w)
  --defizit ZAHL             Resorptionsdefizit in % (Vorgabe 10)
  --speichern DATEI          schreibt das Szenario zusätzlich in eine Datei *.pegel.json
  --messwerte DATEI          Messwerte aus einer Text- oder CSV-Datei, statt derer des
                             Szenarios: je Zeile Uhrzeit, Wert und wahlweise die Art (blut
                             oder ‰, serum oder g/L, atem oder mg/L), getrennt durch
                             Tabulator, „;“ oder „,“; Dezimalkomma oder -punkt. Jede
                             unbrauchbare Zeile wird mit ihrer Nummer genannt.
  --messart blut|serum|atem  Art der Zeilen ohne eigene Art (Vorgabe blut). Serum in g/L
                             zählt geteilt durch 1,2 als Blut in ‰, Atem in mg/L mal 2
                             (0,25 mg/L entsprechen 0,5 ‰ wie im Straßenverkehrsgesetz).
  --anpassen LISTE           passt Konstanten an die Messwerte an (kleinste Quadrate,
                             Levenberg-Marquardt) und gibt sie mit Standardfehler,
                             Korrelation und Restquadratsumme aus: resorbtionsrate (ka),
                             abbau (vmax), faktor (r); michaeliskonstante (km) und defizit
                             (d) nur mit Warnung. Grenzen mit Punkt als Dezimalzeichen:
                             abbau=6:14, resorbtionsrate in 1/h. Mit --speichern wird das
                             angepasste Szenario geschrieben; scheitert die Anpassung, bleibt
                             es unverändert und nichts wird geschrieben (Rückgabewert 1).
  Erst gilt die Datei (oder ohne sie die Startwerte ohne Getränk), dann die Aufgabe, dann
  das Geschlecht, dann die einzelnen Werte; jedes --getraenk kommt zu den Getränken der
  Datei hinzu. Gerechnet wird ab dem ersten Getränk in Schritten von 0,1 Minuten, bis
  nach dem letzten 0,005 ‰ unterschritten sind, höchstens 48 Stunden. Ausgegeben werden
  die Anzeigen und die Tabelle (alle 6 Minuten): als Text, mit --json samt Szenario und
  Zahlen in voller Genauigkeit (Uhrzeiten als Text und als Minuten ab 00:00 des ersten
  Tages), mit --csv die Tabelle in voller Genauigkeit. Nur für die Rechnung des
  Hauptfensters gelten --trinkdauer, --alkoholmenge, --magen und --datei.
  --plot DATEI               zeichnet den Abend wie die Werkstatt: den Verlauf über der
                             Uhrzeit, jedes Getränk als Balken auf der Zeitachse, die
                             Grenzlinien und den Sicherheitshinweis; mit --streuung das Band
                             und den ungünstigen Fall, mit Messwerten die Punkte und darunter
                             ihre Reste (gemessen − Modell), mit --anpassen den angepassten
                             Verlauf

Streuung (nur mit einem Szenario):
  --streuung [N]             rechnet das Szenario zusätzlich N-mal (Vorgabe 1000, höchstens
                             10000) mit Konstanten, die wie zwischen Menschen streuen: jede
                             mal einem gezogenen Faktor mit Median 1. Ausgegeben werden je
                             Anzeige das 5., 25., 50., 75. und 95. Perzentil (90 % der Läufe
                             liegen zwischen dem 5. und dem 95.), wie viele Läufe eine Grenze
                             nie erreichen, der ungünstige Fall (je Anzeige, die für das
                             Fahren zählt, das 95. Perzentil: die späte Seite) und mit --json
                             und --csv das Band: die Perzentile der Konzentration jede Minute
  --saat N                   Startwert des Zufallsgenerators (Vorgabe 1); dieselbe Saat gibt
                             auf jedem Rechner dieselben Zahlen
@STREUUNGEN@  Das Band zeigt die Streuung gesunder Erwachsener in Studien, keine Gewähr für
  einen einzelnen Menschen. Im Bild (--plot) liegt das Band hinter dem Verlauf (90 % und
  50 % der Läufe), der ungünstige Fall als gestrichelte Linie daneben.

Rückrechnung einer Blutprobe auf die Tatzeit (nach den festen Regeln der Gerichte, ohne Modell):
  --rueckrechnung UHRZEIT/WERT
                             die Blutprobe: Uhrzeit der Entnahme und gemessener Wert,
                             etwa 02:00+1/0,90 (Dezimalkomma oder -punkt)
  --tat UHRZEIT              Uhrzeit der Tat
  --trinkende UHRZEIT        Uhrzeit des Trinkendes
  --probenart blut|serum     der Wert in ‰ Vollblut (Vorgabe) oder in g/L Serum; ein
                             Serumwert zählt geteilt durch 1,2
  Mit einem Szenario (--getraenk, --szenario und seinen Optionen) steht der Verlauf des
  Modells daneben: sein Wert zur Tat und zur Probe; ohne --trinkende gilt das Ende des
  letzten Getränks. Mit --plot zeichnet das Bild des Abends die drei Werte als Klammer zur
  Tatzeit neben den Verlauf, die zwei Stunden nach Trinkende schattiert.
  Uhrzeiten wie bei --getraenk, nach Mitternacht mit +1 (00:30+1). Ausgegeben werden der
  Mindestwert (0,1 ‰ je Stunde, aber nicht in die ersten zwei Stunden nach Trinkende
  zurück), der wahrscheinliche Wert (0,15 ‰ je Stunde über dieselbe Zeit) und der
  Höchstwert (0,2 ‰ je Stunde bis zur Tat und einmalig 0,2 ‰ dazu), jeder mit seiner Regel
  und Quelle in einem Satz; mit --json alle Zahlen in voller Genauigkeit. Liegt die Probe
  vor der Tat oder das Trinkende nach Tat oder Probe, rechnen die Regeln nicht
  (Rückgabewert 1). Die Regeln sind Stoff für den Unterricht, kein Gutachten.

Rückgabewert:
  0  Berechnung gelungen
  1  Berechnung, Anpassung oder Rückrechnung gescheitert (die Meldung steht auf der
     Fehlerausgabe, mit --json zusätzlich {"fehler": "..."} auf der Standardausgabe), oder
     die Daten-Datei, das Bild bzw. das Szenario (--speichern) konnte nicht geschrieben werden
  2  Aufruf fehlerhaft, oder eine Auswahl ist durch die Programmauswahl gesperrt (mit --json
     ebenfalls {"fehler": "..."}); beim Szenario auch ein unbrauchbarer Wert oder eine
     Szenario-Datei, die sich nicht lesen lässt (jeder Grund in einer Zeile)
Mit --json nennt "fehler" auch eine Daten-Datei oder ein Bild, das nicht geschrieben werden
konnte. Meldungen kommen im Zeichensatz des Locales (LC_ALL, LC_CTYPE, LANG), JSON und CSV
immer in UTF-8.
)";
    // Each spread of the table with its distribution, default and source.
    std::string streuungen;
    for (const Streuungsangabe &a : Streuungstabelle) {
        const bool normal = a.Art == Verteilung::Normal;
        const auto zahl = [&](double w) {
            std::string z = std::to_string(normal ? w * 100 : w);
            z.erase(z.find_last_not_of('0') + 1);
            if (z.back() == '.')
                z.pop_back();
            for (char &c : z)
                if (c == '.')
                    c = ',';
            return z;
        };
        std::string zeile = "  --streuung-" + std::string(a.Kurzname) + (normal ? " PROZENT" : " SIGMA");
        zeile.append(zeile.size() < 29 ? 29 - zeile.size() : 1, ' ');
        zeile += std::string(a.Name) + ", "
            + (normal ? "normal, Variationskoeffizient in %" : "lognormal, σ des Logarithmus") + "; Vorgabe ";
        if (a.VorgabeMaennlich == 0)
            zeile += "0 (fest)";
        else if (a.VorgabeMaennlich == a.VorgabeWeiblich)
            zeile += zahl(a.VorgabeMaennlich);
        else
            zeile += zahl(a.VorgabeMaennlich) + " (m), " + zahl(a.VorgabeWeiblich) + " (w)";
        streuungen += zeile + "\n";
        // The source in lines of at most 90 characters, broken at blanks.
        std::string quelle = "Quelle: " + std::string(a.Quelle);
        const std::string einzug(29, ' ');
        while (!quelle.empty()) {
            std::size_t bruch = quelle.size();
            std::size_t zeichen = 0;
            for (std::size_t b = 0; b < quelle.size(); ++b) {
                if ((quelle[b] & 0xC0) == 0x80)
                    continue;
                if (++zeichen > 61) {
                    bruch = quelle.rfind(' ', b);
                    break;
                }
            }
            if (bruch == std::string::npos || bruch == 0)
                bruch = quelle.size();
            streuungen += einzug + quelle.substr(0, bruch) + "\n";
            quelle.erase(0, std::min(quelle.size(), bruch + 1));
        }
    }
    text.replace(text.find("@STREUUNGEN@"), 12, streuungen);
    return text;
}

} // namespace pegel
