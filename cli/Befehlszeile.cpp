/*
 * Turns the command line into an Auftrag and builds the help text, both from the same table of
 * options, Befehlszeilenoptionen(). For each argument BefehlszeileLesen looks up the table row,
 * settles the value and lets the row's Wirkung enter it into the Auftrag. It also notes each name
 * in gesehen, from which most of the tests on combinations are made once all arguments are read.
 * Hilfetext fills the marks in a fixed text with the table's help lines and the limits from
 * Grenzen.
 */
#include "cli/Befehlszeile.h"

#include "cli/Optionen.h"

#include "model/Sicherheitshinweis.h"
#include "werkstatt/Eingabe.h"

#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace pegel {

namespace {

// The text in lines of at most `breite` bytes, broken at spaces (a word longer than that stands alone).
std::string Umbrechen(std::string_view text, std::size_t breite)
{
    std::string ergebnis;
    std::size_t zeile = 0;
    while (!text.empty()) {
        const std::size_t leer = text.find(' ');
        const std::string_view wort = text.substr(0, leer);
        // The test on zeile keeps a word longer than breite from leaving an empty line before it.
        // With breite 5, "aa bb cc" keeps bb on the first line (2 + 1 + 2 = 5) and moves cc to the
        // next (5 + 1 + 2 = 8). Since bytes are counted, lines with umlauts come out narrower on
        // the screen.
        if (zeile > 0 && zeile + 1 + wort.size() > breite) {
            ergebnis += '\n';
            zeile = 0;
        } else if (zeile > 0) {
            ergebnis += ' ';
            ++zeile;
        }
        ergebnis += wort;
        zeile += wort.size();
        // Without the test, npos + 1 would wrap to 0 and the last word would be read again for
        // ever.
        text = leer == std::string_view::npos ? std::string_view {} : text.substr(leer + 1);
    }
    return ergebnis;
}

// The options of one section of the help: each as it is called, its lines from the 30th column on
// (below it where the call is longer), then the lines that follow it.
std::string Hilfezeilen(Hilfeabschnitt abschnitt)
{
    const std::string einzug(29, ' ');
    std::string text;
    for (const Optionszeile &zeile : Befehlszeilenoptionen()) {
        if (zeile.Abschnitt != abschnitt)
            continue;
        std::string links = "  " + zeile.Aufruf();
        // A call of 10 characters makes links 12 long and gets 17 blanks, so its help starts in
        // column 30. From 29 on there would be no gap left, so the help moves to the next line.
        links += links.size() < einzug.size() ? std::string(einzug.size() - links.size(), ' ') : "\n" + einzug;
        std::string_view hilfe = zeile.Hilfe;
        // vorne is the call for the first line and the bare indent for the others. An option with
        // an empty Hilfe never enters the loop, and its call is then missing from the help.
        for (std::string_view vorne = links; !hilfe.empty(); vorne = einzug) {
            const std::size_t ende = hilfe.find('\n');
            text.append(vorne).append(hilfe.substr(0, ende)) += '\n';
            hilfe = ende == std::string_view::npos ? std::string_view {} : hilfe.substr(ende + 1);
        }
        std::string_view zusatz = zeile.Zusatz;
        while (!zusatz.empty()) {
            const std::size_t ende = zusatz.find('\n');
            text.append("  ").append(zusatz.substr(0, ende)) += '\n';
            zusatz = ende == std::string_view::npos ? std::string_view {} : zusatz.substr(ende + 1);
        }
    }
    return text;
}

} // namespace

// Works in two stages: the loop handles each argument by itself, the tests after it look at
// combinations. The first breach throws Aufruffehler, so the caller gets an Auftrag that passed
// all the tests or none at all. argv[0] is skipped as the program's name.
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
        // Splits at the first equals sign only, so a value may contain more of them: --datei=a=b
        // gives the name --datei and the value a=b.
        const std::size_t gleich = argument.find('=');
        const std::string name(argument.substr(0, gleich));
        const bool angehaengt = gleich != std::string_view::npos;

        const Optionszeile *zeile = OptionSuchen(name);
        if (!zeile)
            throw Aufruffehler("Unbekannte Option „" + name + "“.");
        // insert has to come first in the condition: it then records the name also for options
        // that may be repeated, and the later tests rely on gesehen. The name stored is the
        // table's.
        if (!gesehen.insert(zeile->Name).second && !zeile->Mehrfach)
            throw Aufruffehler("Die Option " + name + " ist mehrfach angegeben.");
        if (zeile->Ausgabeform)
            ausgaben.push_back(zeile->Name);

        // Stays empty when no value was given, which differs from --name=, where it holds an empty
        // text. Its characters lie in argv.
        std::optional<std::string_view> wert;
        if (zeile->Wert == Wertart::Keiner) {
            if (angehaengt)
                throw Aufruffehler("Die Option " + name + " nimmt keinen Wert.");
        } else if (angehaengt) {
            // An attached value is taken as it stands, with no test for a leading dash, which
            // makes this the way to pass one.
            wert = argument.substr(gleich + 1);
        } else if (zeile->Wert == Wertart::Wahlweise) {
            // The value only when one follows that is no option.
            if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("-"))
                wert = argv[++i];
        } else {
            if (i + 1 >= argc)
                throw Aufruffehler("Die Option " + name + " verlangt einen Wert.");
            wert = argv[++i];
            // "--gewicht --json" leaves the value out; "--gewicht -70" gives it in the wrong form.
            if (wert->starts_with("--"))
                throw Aufruffehler("Die Option " + name + " verlangt einen Wert, es folgt aber „" + std::string(*wert)
                    + "“. Ein Wert, der mit „-“ beginnt, wird als " + name + "=WERT angegeben.");
            if (wert->starts_with("-"))
                throw Aufruffehler("Die Option " + name
                    + " verlangt einen Wert; ein Wert, der mit „-“ beginnt, wird als " + name + "=" + std::string(*wert)
                    + " angegeben.");
        }
        // Runs in the order of the command line and before the combinations are tested, so an
        // effect cannot count on options further right having been read.
        zeile->Wirkung(auftrag, name, wert);
    }
    if (ausgaben.size() > 1)
        throw Aufruffehler(ausgaben[0] + " und " + ausgaben[1] + " schließen einander aus.");
    const bool szenario = gesehen.contains("--szenario") || gesehen.contains("--getraenk");
    if (auftrag.Rueckrechnung) {
        // Rueckrechnung can be set without this option, since --tat, --trinkende and --probenart
        // fill it too, as the message says. The option itself is therefore looked up in gesehen.
        if (!gesehen.contains("--rueckrechnung"))
            throw Aufruffehler("--tat, --trinkende und --probenart gelten nur zusammen mit --rueckrechnung.");
        if (!gesehen.contains("--tat"))
            throw Aufruffehler("--rueckrechnung verlangt auch --tat UHRZEIT.");
        if (!gesehen.contains("--trinkende") && !szenario)
            throw Aufruffehler("--rueckrechnung verlangt auch --trinkende UHRZEIT (mit einem Szenario gilt das Ende "
                               "seines letzten Getränks).");
        // gesehen is sorted, so with several misfits the message names the alphabetically first,
        // not the first typed.
        for (const std::string &n : gesehen) {
            // The result is used without a null check, which holds because only names of table
            // rows were put into gesehen.
            const MitRueckrechnung mit = OptionSuchen(n)->Rueckrechnung;
            if (mit == MitRueckrechnung::Immer || (szenario && mit == MitRueckrechnung::Szenario))
                continue;
            if (mit == MitRueckrechnung::Szenario)
                throw Aufruffehler("Die Option " + n
                    + " gilt zusammen mit --rueckrechnung nur für ein Szenario (--getraenk, --szenario), dessen "
                      "Verlauf neben die Regeln gestellt wird.");
            throw Aufruffehler("Die Option " + n + " gilt nicht zusammen mit --rueckrechnung.");
        }
    }
    // A typed weight can equal the start value, so the fact that it was typed is noted separately.
    auftrag.GewichtAngegeben = gesehen.contains("--gewicht");
    if (gesehen.contains("--halbwertszeit") && gesehen.contains("--resorbtionsrate"))
        throw Aufruffehler("--halbwertszeit und --resorbtionsrate geben dieselbe Konstante an; nur eine von beiden.");
    // The first option of the other part in the order of the help.
    for (const Optionszeile &zeile : Befehlszeilenoptionen()) {
        if (!gesehen.contains(zeile.Name))
            continue;
        // The figures of --kennzahlen are a table of their own, also in the spreadsheet's form.
        const bool kennzahlenCsv = zeile.Name == "--csv-dezimalkomma" && gesehen.contains("--kennzahlen");
        // Only one of the next two tests can fail in a run, since they need opposite values of
        // szenario; options in neither group pass both. The exception lets --csv-dezimalkomma
        // through in a scenario when it serves --kennzahlen.
        if (szenario && zeile.Gruppe == Bereich::Hauptrechnung && !kennzahlenCsv)
            throw Aufruffehler("Die Option " + zeile.Name
                + " gilt nur für die Rechnung des Hauptfensters, nicht für ein Szenario (--szenario, --getraenk).");
        if (!szenario && zeile.Gruppe == Bereich::Szenario)
            throw Aufruffehler("Die Option " + zeile.Name
                + " gilt nur für ein Szenario: dazu gehört --szenario DATEI oder mindestens ein --getraenk.");
    }
    // --saat and the --streuung-… options fill Streuung as well, so its presence does not prove
    // that --streuung was typed.
    if (auftrag.Streuung && !gesehen.contains("--streuung"))
        throw Aufruffehler("--saat und --streuung-… gelten nur zusammen mit --streuung.");
    if (auftrag.Streuung && !auftrag.Werkstatt)
        throw Aufruffehler(
            "--streuung gilt nur für ein Szenario: dazu gehört --szenario DATEI oder mindestens ein --getraenk.");
    // With --kennzahlen the CSV holds the figures, so --messwerte may be combined with it.
    // --anpassen then passes here too but is refused further down, where --kennzahlen excludes it.
    if (auftrag.Form == Ausgabeform::Csv && !gesehen.contains("--kennzahlen")
        && (gesehen.contains("--messwerte") || gesehen.contains("--anpassen")))
        throw Aufruffehler("--csv gilt nicht zusammen mit --messwerte oder --anpassen; Text oder --json.");
    if (gesehen.contains("--messart") && !gesehen.contains("--messwerte"))
        throw Aufruffehler("--messart gilt nur zusammen mit --messwerte.");
    for (const char *n : { "--auc", "--beta-ab", "--beta-bis" })
        if (gesehen.contains(n) && !gesehen.contains("--kennzahlen"))
            throw Aufruffehler(std::string(n) + " gilt nur zusammen mit --kennzahlen.");
    if (gesehen.contains("--kennzahlen")) {
        for (const char *n : { "--anpassen", "--streuung", "--plot" })
            if (gesehen.contains(n))
                throw Aufruffehler("--kennzahlen und " + std::string(n) + " schließen einander aus.");
    }
    // Unequal means that exactly one of the two was given; both or neither pass.
    if (gesehen.contains("--groesse") != gesehen.contains("--alter"))
        throw Aufruffehler("--groesse und --alter gelten nur zusammen.");
    // Asking for --groesse is enough, because the test before has made sure that --alter came with
    // it.
    if (gesehen.contains("--faktor-formel") && !gesehen.contains("--groesse"))
        throw Aufruffehler("--faktor-formel verlangt auch --groesse CM und --alter JAHRE.");
    if (gesehen.contains("--faktor-formel") && gesehen.contains("--faktor"))
        throw Aufruffehler("--faktor und --faktor-formel geben dieselbe Konstante an; nur eine von beiden.");
    if (gesehen.contains("--plotgroesse") && !auftrag.Plot)
        throw Aufruffehler("--plotgroesse gilt nur zusammen mit --plot.");
    return auftrag;
}

std::string Hilfetext()
{
    // The marks between @ signs are filled in below. A section's lines already end with a line
    // feed, so text follows its mark directly, as after @EINGABEN@, while a line break after the
    // mark, as after @AUSGABE@, leaves a blank line. The raw text must not contain a closing
    // bracket directly followed by a quotation mark, which would end it.
    std::string text = R"(Aufruf: pegelrechner-cli [OPTIONEN]

Berechnet den Blutalkoholverlauf wie das Fenster „Der Pegelrechner“ nach dem Start:
erst die Programmauswahl, dann Geschlecht und Magenfüllung, dann die drei Startwerte,
dann „Berechnen“. Ausgegeben wird, was das Fenster danach zeigt.

)" + Umbrechen(Sicherheitshinweis::Lang, 92)
        + R"(

Jede Option nimmt ihren Wert als --name WERT oder als --name=WERT; ein Wert, der mit „-“
beginnt, nur in der zweiten Form (--gewicht=-70).

Eingaben:
@EINGABEN@  Die Texte werden wie die Eingabefelder des Fensters gelesen: ganze Zahlen, auch mit
  Vorzeichen oder hexadezimal ($1F, 0x1F). Eine Auswahl, die die Programmauswahl gesperrt
  hat, wird abgelehnt.

Ausgabe (Standardausgabe):
  ohne Option                die sechs Ergebnisse, die Informationen für den Programmierer,
                             den Dateinamen und die Tabelle, als Text
@AUSGABE@
Weitere Ausgaben:
@WEITERE@
Szenario der Werkstatt (mehrere Getränke, eigene Modellkonstanten):
@SZENARIO@  Erst gilt die Datei (oder ohne sie die Startwerte ohne Getränk), dann die Aufgabe, dann
  das Geschlecht, dann die einzelnen Werte; jedes --getraenk kommt zu den Getränken der
  Datei hinzu. Gerechnet wird ab dem ersten Getränk in Schritten von 0,1 Minuten, bis
  nach dem letzten 0,005 ‰ unterschritten sind, höchstens 48 Stunden. Ausgegeben werden
  die Anzeigen und die Tabelle (alle 6 Minuten): als Text, mit --json samt Szenario und
  Zahlen in voller Genauigkeit (Uhrzeiten als Text und als Minuten ab 00:00 des ersten
  Tages), mit --csv die Tabelle in voller Genauigkeit (mit --csv-dezimalkomma für eine
  Tabellenkalkulation mit deutschen Einstellungen). Nur für die Rechnung des
  Hauptfensters gelten --trinkdauer, --alkoholmenge, --magen und --datei.
  Mit --plot DATEI zeichnet das Bild den Abend wie die Werkstatt: den Verlauf über der
  Uhrzeit, jedes Getränk als Balken auf der Zeitachse, die Grenzlinien und den
  Sicherheitshinweis; mit --streuung das Band und den ungünstigen Fall, mit Messwerten die
  Punkte und darunter ihre Reste (gemessen − Modell), mit --anpassen den angepassten Verlauf.

Streuung (nur mit einem Szenario):
@STREUUNG@  Das Band zeigt die Streuung gesunder Erwachsener in Studien, keine Gewähr für
  einen einzelnen Menschen. Im Bild (--plot) liegt das Band hinter dem Verlauf (90 % und
  50 % der Läufe), der ungünstige Fall als gestrichelte Linie daneben.

Rückrechnung einer Blutprobe auf die Tatzeit (nach den festen Regeln der Gerichte, ohne Modell):
@RUECKRECHNUNG@  Mit einem Szenario (--getraenk, --szenario und seinen Optionen) steht der Verlauf des
  Modells daneben: sein Wert zur Tat und zur Probe; ohne --trinkende gilt das Ende des
  letzten Getränks. Mit --plot zeichnet das Bild des Abends die drei Werte als Klammer zur
  Tatzeit neben den Verlauf, die zwei Stunden nach Trinkende schattiert.
  Uhrzeiten wie bei --getraenk, nach Mitternacht mit +1 (00:30+1). Ausgegeben werden der
  Mindestwert (0,1 ‰ je Stunde, aber nicht in die ersten zwei Stunden nach Trinkende
  zurück), der wahrscheinliche Wert (0,15 ‰ je Stunde über dieselbe Zeit, eine Festlegung
  dieses Programms) und der Höchstwert (0,2 ‰ je Stunde bis zur Tat und einmalig 0,2 ‰
  dazu), jeder mit seiner Regel und Quelle in einem Satz. Zugunsten des Beschuldigten wird
  der Mindestwert auf zwei Stellen abgerundet, der Höchstwert aufgerundet, der
  wahrscheinliche Wert gerundet; ein Serumwert geteilt durch 1,2 zählt für Mindest- und
  wahrscheinlichen Wert auf zwei Stellen abgerundet. Mit --json alle Zahlen ungerundet in
  voller Genauigkeit. Liegt die Probe vor der Tat oder das Trinkende nach Tat oder Probe,
  rechnen die Regeln nicht (Rückgabewert 1). Die Regeln sind Stoff für den Unterricht, kein
  Gutachten.

Rückgabewert:
  0  Berechnung gelungen
  1  Berechnung, Anpassung oder Rückrechnung gescheitert, auch aus Mangel an Arbeitsspeicher
     (die Meldung steht auf der Fehlerausgabe, mit --json zusätzlich {"fehler": "..."} auf
     der Standardausgabe), oder die Daten-Datei, das Bild bzw. das Szenario (--speichern)
     konnte nicht geschrieben werden
  2  Aufruf fehlerhaft, oder eine Auswahl ist durch die Programmauswahl gesperrt (mit --json
     ebenfalls {"fehler": "..."}); beim Szenario auch ein unbrauchbarer Wert oder eine
     Szenario- oder Messwert-Datei, die sich nicht lesen lässt (jeder Grund in einer Zeile;
     eine Datei hat höchstens @MB@ MB, ein Szenario höchstens @GETRAENKE@ Getränke und @MESSWERTE@
     Messwerte, ein Name höchstens @ZEICHEN@ Zeichen)
Mit --json nennt "fehler" auch eine Daten-Datei, ein Bild oder ein Szenario (--speichern),
das nicht geschrieben werden konnte; die Ergebnisse folgen dann darauf. Meldungen kommen
im Zeichensatz des Locales (LC_ALL, LC_CTYPE, LANG), JSON und CSV immer in UTF-8.
)";
    // Replaces the first occurrence only, so each mark has to stand in the text exactly once. For
    // a mark that is missing, find returns npos and replace throws std::out_of_range.
    for (const auto &[marke, abschnitt] :
        { std::pair { "@EINGABEN@", Hilfeabschnitt::Eingaben }, std::pair { "@AUSGABE@", Hilfeabschnitt::Ausgabe },
            std::pair { "@WEITERE@", Hilfeabschnitt::WeitereAusgaben },
            std::pair { "@SZENARIO@", Hilfeabschnitt::Szenario }, std::pair { "@STREUUNG@", Hilfeabschnitt::Streuung },
            std::pair { "@RUECKRECHNUNG@", Hilfeabschnitt::Rueckrechnung } })
        text.replace(text.find(marke), std::string_view(marke).size(), Hilfezeilen(abschnitt));
    // Runs after the sections are in, so a mark of this kind inside an option's help could be
    // found first. The shift turns bytes into whole units of 1048576, so 8388608 would print as 8.
    // The cast keeps all pairs of one type, which the braced list needs.
    for (const auto &[marke, grenze] :
        { std::pair { "@MB@", std::size_t(Grenzen::DateiBytes >> 20) }, std::pair { "@GETRAENKE@", Grenzen::Getraenke },
            std::pair { "@MESSWERTE@", Grenzen::Messwerte }, std::pair { "@ZEICHEN@", Grenzen::NameZeichen } })
        text.replace(text.find(marke), std::string_view(marke).size(), std::to_string(grenze));
    return text;
}

} // namespace pegel
