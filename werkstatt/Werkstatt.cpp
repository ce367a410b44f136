/*
 * Keeps an editable scenario beside the texts of its input fields and computes the evening's
 * course from it. A typed text is stored as it stands, but its value reaches the scenario only if
 * it can be read; otherwise the field gets a message. Rechnen then derives the questions, the
 * course, the table, the band and the back-calculation, and with a message in a field that counts
 * the last valid course stays. Aenderungen is raised when there is something new to show. The free
 * functions behind the class word questions and presets and convert between scenario, tables, text
 * and main window.
 */
#include "werkstatt/Werkstatt.h"

#include "form/Formular.h"
#include "model/Fehler.h"
#include "model/GanzzahlAusText.h"
#include "output/Festkomma.h"
#include "werkstatt/Eingabe.h"
#include "werkstatt/Messwerte.h"
#include "werkstatt/Streuungsausgabe.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>

namespace pegel {

namespace {

// Null for the name, which has no number rule. Callers that dereference the result must deal with
// the name first, as Feldname and TextSetzen do.
const Feldregel *Regel(Werkstattfeld feld)
{
    switch (feld) {
    case Werkstattfeld::Name:
        return nullptr;
    case Werkstattfeld::Gewicht:
        return &Felder::Gewicht;
    case Werkstattfeld::Halbwertszeit:
        return &Felder::Halbwertszeit;
    case Werkstattfeld::Rate:
        return &Felder::ResorbtionsrateProStunde;
    case Werkstattfeld::Abbau:
        return &Felder::Abbau;
    case Werkstattfeld::Bezugsgewicht:
        return &Felder::Bezugsgewicht;
    case Werkstattfeld::Michaeliskonstante:
        return &Felder::Michaeliskonstante;
    case Werkstattfeld::Fluessigkeitsfaktor:
        return &Felder::Fluessigkeitsfaktor;
    case Werkstattfeld::Resorbtionsdefizit:
        return &Felder::Resorbtionsdefizit;
    }
    return nullptr;
}

// Null for the beginning, which is read as a clock time and not by a number rule; the same care is
// needed as with the overload above.
const Feldregel *Regel(Getraenkefeld feld)
{
    switch (feld) {
    case Getraenkefeld::Beginn:
        return nullptr;
    case Getraenkefeld::Dauer:
        return &Felder::Dauer;
    case Getraenkefeld::Gramm:
        return &Felder::Gramm;
    case Getraenkefeld::Milliliter:
        return &Felder::Milliliter;
    case Getraenkefeld::Volumenprozent:
        return &Felder::Volumenprozent;
    }
    return nullptr;
}

} // namespace

std::string_view Feldname(Werkstattfeld feld)
{
    if (feld == Werkstattfeld::Name)
        return "Name";
    return Regel(feld)->Name;
}

std::string_view Feldname(Getraenkefeld feld)
{
    if (feld == Getraenkefeld::Beginn)
        return "Beginn";
    return Regel(feld)->Name;
}

std::string_view Feldname(Rueckfeld feld)
{
    switch (feld) {
    case Rueckfeld::Probe:
        return "Blutprobe um";
    case Rueckfeld::Wert:
        return "Wert der Blutprobe";
    case Rueckfeld::Tat:
        return "Tatzeit";
    case Rueckfeld::Trinkende:
        return "Trinkende";
    }
    return {};
}

// The band's fields are numbered through: 0 is the number of runs, 1 the seed, and from 2 on they
// are the rows of Streuungstabelle, so field 4 is row 2. A number beyond the table makes at()
// throw.
std::string Bandfeldname(std::size_t feld)
{
    if (feld == 0)
        return std::string(Streufelder::Laeufe.Name);
    if (feld == 1)
        return std::string(Streufelder::Saat.Name);
    const std::size_t i = feld - 2;
    return std::string(Streuungstabelle.at(i).Name) + ", "
        + std::string(
            Streuungstabelle[i].Art == Verteilung::Normal ? "Variationskoeffizient in %" : "σ des Logarithmus");
}

// Zeros are dropped only behind a decimal point; without that test a whole number such as "100"
// would lose its own zeros. "0.6800" becomes "0,68" and "70.0000" becomes "70". The text is
// rounded to four decimals, so it can differ from the value it shows, which is why the scenario
// keeps its own numbers and does not take them back from the texts.
std::string Feldzahl(double wert)
{
    std::string s = Festkomma(wert, 0, 4);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// Laden does not touch the band's settings, so their texts are filled here. The constructor throws
// when the start scenario exceeds a bound, just as Laden does.
Werkstatt::Werkstatt(const Szenario &start)
{
    BandtexteAusEinstellung();
    Laden(start);
}

// Both bounds are tested before anything is assigned, so after a Fehler the scenario loaded before
// is still complete. The band's settings and the fields of the back-calculation are not replaced
// here; that is left to ZusatzLaden.
void Werkstatt::Laden(const Szenario &s)
{
    if (s.Getraenke.size() > Grenzen::Getraenke)
        throw Fehler("Das Szenario hat " + std::to_string(s.Getraenke.size()) + " Getränke; " + GetraenkegrenzeText());
    if (s.Messwerte.size() > Grenzen::Messwerte)
        throw Fehler("Das Szenario hat " + std::to_string(s.Messwerte.size()) + " Messwerte; höchstens "
            + std::to_string(Grenzen::Messwerte) + " sind erlaubt.");
    Aktuell = s;
    TexteAusSzenario();
    Messwertzeilen = MesswerteAlsText(s.Messwerte);
    Messwertmeldungen.clear();
    // A file's values in the order kept: asked about as if typed.
    Messwertfragenliste = MesswerteLesen(Messwertzeilen, Vorgabeart).Fragen;
    // A fit and the way back from it belong to the scenario they were made with, so they are
    // dropped before the new one is computed.
    LetzteAnpassung.reset();
    AnpassungGrund.clear();
    VorDerAnpassung.reset();
    Rechnen();
}

// The size is tested before the lines are read. With too many lines nothing is read: the scenario
// then has no measured values, and the one message says why. Lines that fail lead to messages,
// while the values that could be read are still taken over.
void Werkstatt::MesswerteSetzen(std::string text, Messart vorgabe)
{
    Messwertzeilen = std::move(text);
    Vorgabeart = vorgabe;
    Messwertlesung lesung;
    if (std::string zuViele = MesswerteUmfangPruefen(Messwertzeilen); !zuViele.empty())
        lesung.Fehler.push_back(std::move(zuViele));
    else
        lesung = MesswerteLesen(Messwertzeilen, vorgabe);
    Aktuell.Messwerte = std::move(lesung.Werte);
    Messwertmeldungen = std::move(lesung.Fehler);
    Messwertfragenliste = std::move(lesung.Fragen);
    // The measured values do not change the course, so it is not computed anew; the copy of the
    // scenario that belongs to it just gets the new values, and a curve kept by Behalten carries
    // them too.
    if (Letzte)
        Letzte->Daten.Messwerte = Aktuell.Messwerte;
    // The chart shows them with the course.
    ++Aenderungen;
}

// The answer is written into the text, and the whole text is read again. The list of questions is
// rebuilt by that, so an index from before the call may mean another question afterwards. An index
// beyond the list changes nothing and gives false.
bool Werkstatt::MesswertFolgetagAnnehmen(std::size_t frage)
{
    if (frage >= Messwertfragenliste.size())
        return false;
    MesswerteSetzen(MesswertFolgetag(Messwertzeilen, Messwertfragenliste[frage]), Vorgabeart);
    return true;
}

// At most 20 messages are listed, followed by a line with the number of the others: 25 messages
// give 20 lines and "… und 5 weitere Zeilen.". The questions come after them and are not limited.
std::vector<std::string> Werkstatt::Messwertanzeige() const
{
    constexpr std::size_t Gezeigt = 20;
    std::vector<std::string> zeilen(
        Messwertmeldungen.begin(), Messwertmeldungen.begin() + static_cast<std::ptrdiff_t>(std::min(Messwertmeldungen.size(), Gezeigt)));
    if (Messwertmeldungen.size() > Gezeigt)
        zeilen.push_back("… und " + std::to_string(Messwertmeldungen.size() - Gezeigt) + " weitere Zeilen.");
    for (const Messwertfrage &f : Messwertfragenliste)
        zeilen.push_back(f.Text);
    return zeilen;
}

// Invalid fields come before the message for the scenario as a whole, since Rechnen does not get
// as far as that message while a field is wrong. The final point is removed so that this reason
// ends like the other two; the result is empty when there is nothing to report.
std::string Werkstatt::NichtGerechnetGrund() const
{
    if (const std::size_t fehler = Fehlerzahl(); fehler > 0)
        return fehler == 1 ? "ein Feld ist ungültig" : std::to_string(fehler) + " Felder sind ungültig";
    std::string grund = Gesamtmeldung;
    if (!grund.empty() && grund.back() == '.')
        grund.pop_back();
    return grund;
}

// The result is only stored here; the scenario changes when AnpassungUebernehmen is called. The
// previous result is dropped first, so a refusal leaves no old fit beside the new reason. Faulty
// lines of measured values stop the fit because they are missing from the scenario, and it would
// run on fewer values than the text shows.
void Werkstatt::Anpassen(const std::vector<FreieKonstante> &frei)
{
    LetzteAnpassung.reset();
    Uebernommen = false;
    if (!Gueltig()) {
        AnpassungGrund = "Erst die ungültigen Felder berichtigen: angepasst wird das Szenario, wie es die Felder "
                         "geben.";
        return;
    }
    if (!Messwertmeldungen.empty()) {
        AnpassungGrund = "Erst die fehlerhaften Zeilen der Messwerte berichtigen oder entfernen.";
        return;
    }
    // The qualification is needed: inside the class the member's name hides the free function.
    Anpassungsergebnis ergebnis = pegel::Anpassen(Aktuell, frei);
    LetzteAnpassung = std::move(ergebnis.Wert);
    AnpassungGrund = std::move(ergebnis.Meldung);
}

void Werkstatt::AnpassungUebernehmen()
{
    if (!KannUebernehmen())
        return;
    // The constants must be put aside before they are overwritten, since Zurueck restores them
    // from here.
    VorDerAnpassung = Aktuell.Modell;
    Uebernehmen(Aktuell, *LetzteAnpassung);
    Uebernommen = true;
    KonstantentexteAusSzenario();
    Rechnen();
}

// Only the constants go back. Name, weight, drinks and measured values keep what has been entered
// since the fit was taken over, while constants changed by hand in the meantime are replaced as
// well.
void Werkstatt::Zurueck()
{
    if (!VorDerAnpassung)
        return;
    Aktuell.Modell = *VorDerAnpassung;
    VorDerAnpassung.reset();
    Uebernommen = false;
    KonstantentexteAusSzenario();
    Rechnen();
}

// Rewrites the scenario's fields from the stored values, so messages about earlier texts are
// dropped first. The name is then tested again, because a loaded one can be too long as well.
void Werkstatt::TexteAusSzenario()
{
    Meldungen = {};
    Texte[Index(Werkstattfeld::Name)] = Aktuell.Name;
    Meldungen[Index(Werkstattfeld::Name)] = NamenslaengePruefen(Aktuell.Name);
    Texte[Index(Werkstattfeld::Gewicht)] = Feldzahl(Aktuell.Gewicht);
    KonstantentexteAusSzenario();
    // Getraenketexte[j] belongs to Aktuell.Getraenke[j], and both lists must keep the same length:
    // Fehlerzahl uses the index of one in the other without a test.
    Getraenketexte.clear();
    for (const Getraenk &g : Aktuell.Getraenke)
        Getraenketexte.push_back(TexteAus(g));
}

// Half-life and hourly rate are two views of one stored number, the rate per minute: 0.1 per
// minute is shown as 6 per hour. The messages go with the texts they were about. Used after
// loading, after a fit, its withdrawal and a preset, when the constants change without being
// typed.
void Werkstatt::KonstantentexteAusSzenario()
{
    const Modellkonstanten &m = Aktuell.Modell;
    const auto setzen = [this](Werkstattfeld feld, double wert) {
        Texte[Index(feld)] = Feldzahl(wert);
        Meldungen[Index(feld)].clear();
    };
    setzen(Werkstattfeld::Halbwertszeit, HalbwertszeitAusRate(m.Resorbtionsrate));
    setzen(Werkstattfeld::Rate, m.Resorbtionsrate * 60);
    setzen(Werkstattfeld::Abbau, m.AbbauGrammProStunde);
    setzen(Werkstattfeld::Bezugsgewicht, m.Bezugsgewicht);
    setzen(Werkstattfeld::Michaeliskonstante, m.Michaeliskonstante);
    setzen(Werkstattfeld::Fluessigkeitsfaktor, m.Fluessigkeitsfaktor);
    setzen(Werkstattfeld::Resorbtionsdefizit, m.Resorbtionsdefizit);
}

Werkstatt::Getraenketext Werkstatt::TexteAus(const Getraenk &g) const
{
    Getraenketext t;
    t.Texte[Index(Getraenkefeld::Beginn)] = Uhrzeit(g.Beginn);
    t.Texte[Index(Getraenkefeld::Dauer)] = std::to_string(g.Dauer);
    t.Texte[Index(Getraenkefeld::Gramm)] = Feldzahl(g.Alkoholgramm());
    t.Texte[Index(Getraenkefeld::Milliliter)] = Feldzahl(g.Milliliter);
    t.Texte[Index(Getraenkefeld::Volumenprozent)] = Feldzahl(g.Volumenprozent);
    return t;
}

// The text stays as typed even if it is wrong, while the scenario keeps the last valid value for
// that field. Rechnen is called on each way out, because a new message stops the calculation and a
// message just removed can allow it again.
void Werkstatt::TextSetzen(Werkstattfeld feld, std::string text)
{
    Texte[Index(feld)] = std::move(text);
    std::string &meldung = Meldungen[Index(feld)];
    meldung.clear();
    if (feld == Werkstattfeld::Name) {
        meldung = NamenslaengePruefen(Texte[Index(feld)]);
        if (meldung.empty())
            Aktuell.Name = Texte[Index(feld)];
        Rechnen();
        return;
    }
    // Regel gives null for the name, so the name must have been dealt with above.
    const Gelesen<double> wert = ZahlLesen(*Regel(feld), Texte[Index(feld)]);
    if (!wert.Wert) {
        meldung = wert.Meldung;
        Rechnen();
        return;
    }
    Modellkonstanten &m = Aktuell.Modell;
    const double v = *wert.Wert;
    switch (feld) {
    case Werkstattfeld::Name:
        break;
    case Werkstattfeld::Gewicht:
        Aktuell.Gewicht = v;
        break;
    case Werkstattfeld::Halbwertszeit:
        // The other form of the same constant follows; its own text, if it was wrong, is replaced.
        m.Resorbtionsrate = RateAusHalbwertszeit(v);
        Texte[Index(Werkstattfeld::Rate)] = Feldzahl(m.Resorbtionsrate * 60);
        Meldungen[Index(Werkstattfeld::Rate)].clear();
        break;
    case Werkstattfeld::Rate:
        // The field is per hour and the model per minute: 6 becomes 0.1. The half-life follows
        // from the stored rate, in the same way as the other way round above.
        m.Resorbtionsrate = v / 60;
        Texte[Index(Werkstattfeld::Halbwertszeit)] = Feldzahl(HalbwertszeitAusRate(m.Resorbtionsrate));
        Meldungen[Index(Werkstattfeld::Halbwertszeit)].clear();
        break;
    case Werkstattfeld::Abbau:
        m.AbbauGrammProStunde = v;
        break;
    case Werkstattfeld::Bezugsgewicht:
        m.Bezugsgewicht = v;
        break;
    case Werkstattfeld::Michaeliskonstante:
        m.Michaeliskonstante = v;
        break;
    case Werkstattfeld::Fluessigkeitsfaktor:
        m.Fluessigkeitsfaktor = v;
        break;
    case Werkstattfeld::Resorbtionsdefizit:
        m.Resorbtionsdefizit = v;
        break;
    }
    Rechnen();
}

const std::string &Werkstatt::Text(std::size_t getraenk, Getraenkefeld feld) const
{
    return Getraenketexte.at(getraenk).Texte[Index(feld)];
}

const std::string &Werkstatt::Meldung(std::size_t getraenk, Getraenkefeld feld) const
{
    return Getraenketexte.at(getraenk).Meldungen[Index(feld)];
}

// Both at() calls come before the first change, so an index without a drink throws and leaves
// everything as it was. As with the scenario's fields, a text that cannot be read leaves the
// drink's last valid value in place.
void Werkstatt::TextSetzen(std::size_t getraenk, Getraenkefeld feld, std::string text)
{
    Getraenketext &t = Getraenketexte.at(getraenk);
    Getraenk &g = Aktuell.Getraenke.at(getraenk);
    t.Texte[Index(feld)] = std::move(text);
    std::string &meldung = t.Meldungen[Index(feld)];
    meldung.clear();
    if (feld == Getraenkefeld::Beginn) {
        const Gelesen<std::int32_t> beginn = UhrzeitLesen(t.Texte[Index(feld)]);
        if (beginn.Wert)
            g.Beginn = *beginn.Wert;
        else
            meldung = beginn.Meldung;
        Rechnen();
        return;
    }
    const Gelesen<double> wert = ZahlLesen(*Regel(feld), t.Texte[Index(feld)]);
    if (!wert.Wert) {
        meldung = wert.Meldung;
        Rechnen();
        return;
    }
    switch (feld) {
    case Getraenkefeld::Beginn:
        break;
    case Getraenkefeld::Dauer:
        g.Dauer = static_cast<std::int32_t>(*wert.Wert);
        break;
    case Getraenkefeld::Gramm:
        // That g.Gramm holds a value is itself the switch: InGramm and Fehlerzahl test just this,
        // so typing grams makes the drink one measured in grams. The name is cleared here and for
        // volume and strength, because it came with the amounts of a kind of drink that are now
        // being changed.
        g.Gramm = *wert.Wert;
        g.Name.clear();
        break;
    case Getraenkefeld::Milliliter:
        g.Milliliter = *wert.Wert;
        g.Name.clear();
        break;
    case Getraenkefeld::Volumenprozent:
        g.Volumenprozent = *wert.Wert;
        g.Name.clear();
        break;
    }
    // The gram field shows what volume and strength amount to, so it is rewritten when either of
    // them changes.
    if (feld == Getraenkefeld::Milliliter || feld == Getraenkefeld::Volumenprozent)
        t.Texte[Index(Getraenkefeld::Gramm)] = Feldzahl(g.Alkoholgramm());
    Rechnen();
}

bool Werkstatt::InGramm(std::size_t getraenk) const
{
    return Aktuell.Getraenke.at(getraenk).Gramm.has_value();
}

// Volume and strength stay stored in the drink while it is measured in grams, so switching back
// finds them again. Grams entered meanwhile are lost then.
void Werkstatt::InGrammSetzen(std::size_t getraenk, bool gramm)
{
    Getraenk &g = Aktuell.Getraenke.at(getraenk);
    Getraenketext &t = Getraenketexte.at(getraenk);
    if (gramm == g.Gramm.has_value())
        return;
    if (gramm) {
        // The grams the volume gave, as a value of their own from now on.
        g.Gramm = g.Alkoholgramm();
        t.Texte[Index(Getraenkefeld::Gramm)] = Feldzahl(*g.Gramm);
        t.Meldungen[Index(Getraenkefeld::Milliliter)].clear();
        t.Meldungen[Index(Getraenkefeld::Volumenprozent)].clear();
    } else {
        // Must be reset before the text is formed, so that Alkoholgramm no longer finds grams of
        // their own in the drink.
        g.Gramm.reset();
        t.Texte[Index(Getraenkefeld::Gramm)] = Feldzahl(g.Alkoholgramm());
        t.Meldungen[Index(Getraenkefeld::Gramm)].clear();
    }
    // In both directions these two texts come from the stored values, so a wrong text does not
    // stay behind once its message has been cleared.
    t.Texte[Index(Getraenkefeld::Milliliter)] = Feldzahl(g.Milliliter);
    t.Texte[Index(Getraenkefeld::Volumenprozent)] = Feldzahl(g.Volumenprozent);
    Rechnen();
}

const std::string &Werkstatt::Getraenkename(std::size_t getraenk) const
{
    return Aktuell.Getraenke.at(getraenk).Name;
}

// Beginning and duration are left alone, even if their texts are wrong at the moment; just the
// three fields of the amount and their messages are replaced. Resetting the grams makes the drink
// one measured by volume again.
void Werkstatt::ArtSetzen(std::size_t getraenk, const Getraenkeart &art)
{
    Getraenk &g = Aktuell.Getraenke.at(getraenk);
    g.Name = art.Name;
    g.Gramm.reset();
    g.Milliliter = art.Milliliter;
    g.Volumenprozent = art.Volumenprozent;
    Getraenketext &t = Getraenketexte.at(getraenk);
    const Getraenketext neu = TexteAus(g);
    for (Getraenkefeld feld : { Getraenkefeld::Gramm, Getraenkefeld::Milliliter, Getraenkefeld::Volumenprozent }) {
        t.Texte[Index(feld)] = neu.Texte[Index(feld)];
        t.Meldungen[Index(feld)].clear();
    }
    Rechnen();
}

// The new drink begins where the last one in the list ends: after one from 20:00 (1200) lasting 30
// minutes, it begins at 1230, which is 20:30. Without drinks it begins at 20:00. The times are the
// scenario's last valid ones, not a text that is still wrong.
void Werkstatt::GetraenkHinzufuegen(const Getraenkeart &art)
{
    if (!KannGetraenkHinzufuegen())
        throw Fehler(GetraenkegrenzeText());
    Getraenk g;
    g.Beginn = 20 * 60;
    if (!Aktuell.Getraenke.empty()) {
        const Getraenk &vorher = Aktuell.Getraenke.back();
        g.Beginn = vorher.Beginn + vorher.Dauer;
    }
    g.Dauer = 30;
    g.Name = art.Name;
    g.Milliliter = art.Milliliter;
    g.Volumenprozent = art.Volumenprozent;
    Aktuell.Getraenke.push_back(g);
    Getraenketexte.push_back(TexteAus(g));
    Rechnen();
}

// An index beyond the list is ignored here, where the other methods for a drink throw. Scenario
// and texts lose the same position; Rechnen then forms the questions anew, since the next drink
// now has another one before it.
void Werkstatt::GetraenkEntfernen(std::size_t getraenk)
{
    if (getraenk >= Aktuell.Getraenke.size())
        return;
    Aktuell.Getraenke.erase(Aktuell.Getraenke.begin() + static_cast<std::ptrdiff_t>(getraenk));
    Getraenketexte.erase(Getraenketexte.begin() + static_cast<std::ptrdiff_t>(getraenk));
    Rechnen();
}

namespace {
// Frage returns a reference, so the empty answer must outlive the call; a local string would be
// gone by then.
const std::string KeineFrage;
}

const std::string &Werkstatt::Frage(std::size_t getraenk) const
{
    const std::optional<Tagesfrage> &f = Getraenketexte.at(getraenk).Frage;
    return f ? f->Text : KeineFrage;
}

bool Werkstatt::FolgetagAnnehmen(std::size_t getraenk)
{
    // A copy, because TextSetzen leads to GetraenkefragenBilden, which resets the stored question.
    // Through a reference the return value below would depend on the new question instead of the
    // answered one.
    const std::optional<Tagesfrage> f = Getraenketexte.at(getraenk).Frage;
    if (f)
        TextSetzen(getraenk, Getraenkefeld::Beginn, Uhrzeit(f->Gemeint));
    return f.has_value();
}

// A drink's question compares it with the drink before; both times must be valid, else the field's
// message says what is wrong.
void Werkstatt::GetraenkefragenBilden()
{
    for (std::size_t j = 0; j < Getraenketexte.size(); ++j) {
        Getraenketext &t = Getraenketexte[j];
        t.Frage.reset();
        if (j > 0 && t.Meldungen[Index(Getraenkefeld::Beginn)].empty()
            && Getraenketexte[j - 1].Meldungen[Index(Getraenkefeld::Beginn)].empty())
            t.Frage = GetraenkFrage(Aktuell, j);
    }
}

const std::string &Werkstatt::Frage(Rueckfeld feld) const
{
    const std::optional<Tagesfrage> &f = Rueckfragen[Index(feld)];
    return f ? f->Text : KeineFrage;
}

bool Werkstatt::FolgetagAnnehmen(Rueckfeld feld)
{
    // A copy for the same reason as with a drink: RueckRechnen clears Rueckfragen while the answer
    // is still needed.
    const std::optional<Tagesfrage> f = Rueckfragen[Index(feld)];
    if (f)
        TextSetzen(feld, Uhrzeit(f->Gemeint));
    return f.has_value();
}

// The factor's text is taken anew from the scenario, so that a factor typed earlier, valid or not,
// does not stay beside the value the scenario now holds. Rechnen also brings the band up to date,
// whose table values depend on the sex.
void Werkstatt::GeschlechtSetzen(bool maennlich)
{
    pegel::GeschlechtSetzen(Aktuell, maennlich);
    Texte[Index(Werkstattfeld::Fluessigkeitsfaktor)] = Feldzahl(Aktuell.Modell.Fluessigkeitsfaktor);
    Meldungen[Index(Werkstattfeld::Fluessigkeitsfaktor)].clear();
    Rechnen();
}

void Werkstatt::MyGewichtsabhaengigSetzen(bool ja)
{
    Aktuell.Modell.MyGewichtsabhaengig = ja;
    Rechnen();
}

// The texts of all constants are replaced along with their messages, but a wrong name, weight or
// drink still keeps the course from being computed. The returned hint names the factor for the
// scenario's sex.
std::string Werkstatt::WieAufgabe(Aufgabe aufgabe)
{
    pegel::WieAufgabe(Aktuell, aufgabe);
    KonstantentexteAusSzenario();
    Rechnen();
    return VoreinstellungHinweis(aufgabe, Aktuell.Maennlich);
}

// Counts what stops the calculation. Questions about the following day are not among it, nor are
// messages of the band, the measured values and the back-calculation, which are kept elsewhere.
std::size_t Werkstatt::Fehlerzahl() const
{
    std::size_t anzahl = 0;
    for (const std::string &m : Meldungen)
        anzahl += !m.empty();
    for (std::size_t j = 0; j < Getraenketexte.size(); ++j) {
        // Volume and strength do not count while the amount is in grams, nor the grams otherwise.
        const bool inGramm = Aktuell.Getraenke[j].Gramm.has_value();
        for (std::size_t i = 0; i < AnzahlGetraenkefelder; ++i) {
            const bool gramm = i == Index(Getraenkefeld::Gramm);
            const bool volumen = i == Index(Getraenkefeld::Milliliter) || i == Index(Getraenkefeld::Volumenprozent);
            if ((gramm && !inGramm) || (volumen && inGramm))
                continue;
            anzahl += !Getraenketexte[j].Meldungen[i].empty();
        }
    }
    return anzahl;
}

// Computes only from valid fields: with a message anywhere, the last valid course stays.
void Werkstatt::Rechnen()
{
    // Comes before the first return, so that the questions follow the input even while some field
    // is wrong.
    GetraenkefragenBilden();
    Gesamtmeldung.clear();
    if (Fehlerzahl() > 0)
        return;
    Gesamtmeldung = SzenarioPruefen(Aktuell);
    if (!Gesamtmeldung.empty())
        return;
    try {
        auto verlauf = std::make_shared<Abendverlauf>(AbendBerechnen(Aktuell));
        Anzeigetexte = AbendtexteBilden(AbendAuswerten(*verlauf));
        Zeilen = AbendtabelleBilden(*verlauf);
        // Assigned once course, texts and table exist, so an exception before this point leaves
        // the previous curve in place. It must come before the two calls below, which work from
        // Letzte. The curve has its own copy of the scenario, so later input that is wrong does
        // not alter what it was computed from.
        Letzte = Werkstattkurve { Aktuell, std::move(verlauf) };
        BandRechnen();
        RueckRechnen();
        ++Aenderungen;
    } catch (const Fehler &fehler) {
        Gesamtmeldung = "Das Szenario lässt sich nicht rechnen: " + RechenfehlerText(Aktuell, fehler.what());
    } catch (const std::exception &fehler) {
        Gesamtmeldung = "Das Szenario lässt sich nicht rechnen: " + std::string(fehler.what());
    }
}

// Switching off removes the results through BandRechnen but keeps the settings, so that the band
// returns with them when it is switched on again.
void Werkstatt::StreuungSetzen(bool an)
{
    BandAn = an;
    BandRechnen();
    ++Aenderungen;
}

void Werkstatt::StreuungSetzen(bool an, const Streuungseinstellung &e)
{
    Bandeinstellung = e;
    BandtexteAusEinstellung();
    StreuungSetzen(an);
}

// Relative spreads are stored as fractions and shown in percent: 0.1 becomes "10". The others are
// shown as stored. A spread that is not set gives an empty text, which BandtextSetzen reads back
// as not set.
void Werkstatt::BandtexteAusEinstellung()
{
    Bandmeldungen = {};
    Bandfeldtexte[0] = std::to_string(Bandeinstellung.Laeufe);
    Bandfeldtexte[1] = std::to_string(Bandeinstellung.Saat);
    for (std::size_t i = 0; i < Streuungstabelle.size(); ++i) {
        const std::optional<double> &w = Bandeinstellung.Streuung[i];
        Bandfeldtexte[2 + i]
            = !w ? std::string() : Feldzahl(Streuungstabelle[i].Art == Verteilung::Normal ? *w * 100 : *w);
    }
}

// Asks a setting without any spreads of its own, so the result is what an empty field stands for
// with the scenario's present sex. Runs and seed have no such value, and neither has a number
// beyond the fields; they give an empty text.
std::string Werkstatt::BandfeldVorgabe(std::size_t feld) const
{
    if (feld < 2 || feld >= AnzahlBandfelder)
        return {};
    const std::size_t i = feld - 2;
    const double w = Streuungseinstellung {}.Wert(i, Aktuell.Maennlich);
    return Feldzahl(Streuungstabelle[i].Art == Verteilung::Normal ? w * 100 : w);
}

// at() tests the number before the lines below use it without a test. A text that cannot be read
// leaves the setting and the computed band as they were; unlike a message of the scenario's
// fields, this one does not stop the course.
void Werkstatt::BandtextSetzen(std::size_t feld, std::string text)
{
    Bandfeldtexte.at(feld) = std::move(text);
    std::string &meldung = Bandmeldungen[feld];
    meldung.clear();
    const std::string &t = Bandfeldtexte[feld];
    if (feld >= 2 && t.find_first_not_of(" \t") == std::string::npos) {
        // Empty: the table's value for the scenario's sex.
        Bandeinstellung.Streuung[feld - 2].reset();
    } else {
        const Feldregel &regel = feld == 0 ? Streufelder::Laeufe
            : feld == 1                    ? Streufelder::Saat
                                           : StreufeldFuer(feld - 2);
        const Gelesen<double> wert = ZahlLesen(regel, t);
        if (!wert.Wert) {
            meldung = wert.Meldung;
            ++Aenderungen;
            return;
        }
        if (feld == 0)
            Bandeinstellung.Laeufe = static_cast<std::int32_t>(*wert.Wert);
        else if (feld == 1)
            Bandeinstellung.Saat = static_cast<std::uint64_t>(*wert.Wert);
        else
            Bandeinstellung.Streuung[feld - 2] = StreuungAusFeld(feld - 2, *wert.Wert);
    }
    BandRechnen();
    ++Aenderungen;
}

// Stands in for an empty end of drinking. Without drinks there is none, and the back-calculation
// then needs a typed time.
std::optional<std::int32_t> Werkstatt::RueckTrinkendeVorgabe() const
{
    if (Aktuell.Getraenke.empty())
        return std::nullopt;
    return LetztesTrinkende(Aktuell);
}

void Werkstatt::TextSetzen(Rueckfeld feld, std::string text)
{
    Ruecktexte[Index(feld)] = std::move(text);
    RueckRechnen();
    ++Aenderungen;
}

// The typed value stays, but it is read again, since serum and whole blood have different rules: a
// text valid for one can get a message for the other.
void Werkstatt::RueckProbenartSetzen(Probenart art)
{
    Rueckart = art;
    RueckRechnen();
    ++Aenderungen;
}

// Reads the four fields anew (the value's rule depends on the kind of sample, the end of drinking's
// default on the scenario) and computes the rules' values and the course's beside them.
void Werkstatt::RueckRechnen()
{
    Rueckergebnis.reset();
    Rueckkurve.reset();
    Rueckkurvenmeldung.clear();
    Rueckmeldungen = {};
    Rueckfragen = {};
    // Holds just the times that are known, while `fall` has a number in each place. The questions
    // need this difference, because they are formed even when the input is incomplete.
    std::array<std::optional<std::int32_t>, AnzahlRueckfelder> zeiten;
    const auto leer
        = [this](Rueckfeld feld) { return Ruecktexte[Index(feld)].find_first_not_of(" \t") == std::string::npos; };
    Rueckrechnungsfall fall;
    fall.Art = Rueckart;
    bool vollstaendig = true;
    for (Rueckfeld feld : { Rueckfeld::Probe, Rueckfeld::Tat, Rueckfeld::Trinkende }) {
        if (leer(feld)) {
            // An empty field is not yet an error and gets no message. The sample and the time of
            // the offence are needed for a result; the end of drinking can be filled in from the
            // scenario below.
            vollstaendig = vollstaendig && feld == Rueckfeld::Trinkende;
            continue;
        }
        const Gelesen<std::int32_t> zeit = UhrzeitLesen(Ruecktexte[Index(feld)]);
        if (!zeit.Wert) {
            Rueckmeldungen[Index(feld)] = zeit.Meldung;
            vollstaendig = false;
            continue;
        }
        (feld == Rueckfeld::Probe ? fall.Probe : feld == Rueckfeld::Tat ? fall.Tat : fall.Trinkende) = *zeit.Wert;
        zeiten[Index(feld)] = zeit.Wert;
    }
    if (leer(Rueckfeld::Wert)) {
        vollstaendig = false;
    } else {
        const Gelesen<double> wert
            = ZahlLesen(Rueckart == Probenart::Serum ? Rueckfelder::Serum : Rueckfelder::Vollblut,
                Ruecktexte[Index(Rueckfeld::Wert)]);
        if (wert.Wert)
            fall.Messwert = *wert.Wert;
        else {
            Rueckmeldungen[Index(Rueckfeld::Wert)] = wert.Meldung;
            vollstaendig = false;
        }
    }
    const bool trinkendeGegeben = !leer(Rueckfeld::Trinkende);
    // Tests for an empty text, not for a missing time: a mistyped end of drinking keeps its
    // message and is not quietly replaced by the scenario's.
    if (!trinkendeGegeben) {
        const std::optional<std::int32_t> vorgabe = RueckTrinkendeVorgabe();
        if (vorgabe)
            fall.Trinkende = *vorgabe;
        else
            vollstaendig = false;
        zeiten[Index(Rueckfeld::Trinkende)] = vorgabe;
    }
    std::optional<std::int32_t> ersterBeginn;
    // The drinks need not be in order of time, so the earliest beginning is searched for. In the
    // first round value_or compares the drink with itself.
    for (const Getraenk &g : Aktuell.Getraenke)
        ersterBeginn = std::min(ersterBeginn.value_or(g.Beginn), g.Beginn);
    Rueckfragen = RueckFragen(zeiten[Index(Rueckfeld::Probe)], zeiten[Index(Rueckfeld::Tat)],
        zeiten[Index(Rueckfeld::Trinkende)], trinkendeGegeben, ersterBeginn);
    // Stored even when incomplete, so it may be used only together with Rueckergebnis, as Zusatz
    // does.
    Rueckdaten = fall;
    if (!vollstaendig)
        return;
    Rueckergebnis = Rueckrechnen(fall);
    // The course's value needs a result of the rules and a computed course. If the model fails,
    // its message is kept apart and the rules' result remains.
    if (!Rueckergebnis->Wert || !Letzte)
        return;
    try {
        Rueckkurve = RueckrechnungsmodellBerechnen(Letzte->Daten, fall);
    } catch (const std::exception &fehler) {
        Rueckkurvenmeldung = MeldungsText(fehler.what());
    }
}

// Takes up just what is in effect: the band while it is on, the back-calculation if it has a
// result. The end of drinking counts as given when its field is not blank, so that a saved default
// can follow the drinks again after loading.
Werkstattzusatz Werkstatt::Zusatz() const
{
    Werkstattzusatz z;
    if (BandAn) {
        z.Band = Bandeinstellung;
        z.Ungunstig = UngunstigerFall;
    }
    if (Rueckergebnis) {
        z.Rueckrechnung = Rueckdaten;
        z.TrinkendeGegeben = Ruecktexte[Index(Rueckfeld::Trinkende)].find_first_not_of(" \t") != std::string::npos;
    }
    return z;
}

// Call it after Laden, since band and back-calculation work from the course that Laden leaves.
// Without a band in the file the present settings stay and the band is switched off. The sample's
// values become texts and are read by RueckRechnen as if typed; without a sample the four fields
// are emptied.
void Werkstatt::ZusatzLaden(const Werkstattzusatz &zusatz)
{
    StreuungSetzen(zusatz.Band.has_value(), zusatz.Band ? *zusatz.Band : Bandeinstellung);
    UngunstigSetzen(zusatz.Band && zusatz.Ungunstig);
    Ruecktexte = {};
    if (const std::optional<Rueckrechnungsfall> &f = zusatz.Rueckrechnung) {
        Rueckart = f->Art;
        Ruecktexte[Index(Rueckfeld::Probe)] = Uhrzeit(f->Probe);
        Ruecktexte[Index(Rueckfeld::Wert)] = Feldzahl(f->Messwert);
        Ruecktexte[Index(Rueckfeld::Tat)] = Uhrzeit(f->Tat);
        // Left empty otherwise, so that the end of the scenario's last drink continues to apply.
        if (zusatz.TrinkendeGegeben)
            Ruecktexte[Index(Rueckfeld::Trinkende)] = Uhrzeit(f->Trinkende);
    }
    RueckRechnen();
    ++Aenderungen;
}

// The band belongs to the last valid course; it goes when that course cannot be varied.
void Werkstatt::BandRechnen()
{
    // Cleared before anything else, so that no band of an earlier course or setting stays when the
    // band is off or fails.
    Bandergebnis.reset();
    Bandzeilen.reset();
    if (!BandAn || !Letzte)
        return;
    try {
        auto band = std::make_shared<const Streuungsergebnis>(StreuungBerechnen(Letzte->Daten, Bandeinstellung));
        Bandzeilen = StreuungszeilenBilden(Letzte->Daten, Bandeinstellung, AbendAuswerten(*Letzte->Verlauf), *band);
        // Set last: if forming the lines throws, both results are still empty. The course itself
        // remains valid then, although the message appears in Gesamtmeldung.
        Bandergebnis = std::move(band);
    } catch (const std::exception &fehler) {
        Gesamtmeldung = "Die Streuung lässt sich nicht rechnen: " + std::string(fehler.what());
    }
}

// The kept curves come first, from oldest to newest, and the present one last; before the first
// valid course there are just the kept ones.
std::vector<Werkstattkurve> Werkstatt::Vergleich() const
{
    std::vector<Werkstattkurve> kurven = Behaltene;
    if (Letzte)
        kurven.push_back(*Letzte);
    return kurven;
}

bool Werkstatt::Behalten()
{
    if (!Letzte)
        return false;
    Behaltene.push_back(*Letzte);
    // One place is reserved for the present curve, which Vergleich appends. The oldest kept curve
    // gives way when the others are taken.
    if (Behaltene.size() > WerkstattVergleichPlaetze - 1)
        Behaltene.erase(Behaltene.begin());
    ++Aenderungen;
    return true;
}

void Werkstatt::VergleichLeeren()
{
    Behaltene.clear();
    ++Aenderungen;
}

std::string GetraenkegrenzeText()
{
    return "Höchstens " + std::to_string(Grenzen::Getraenke) + " Getränke je Szenario.";
}

// Counts lines that hold more than blanks and tabs. The "\n" of a "\r\n" finds an empty line and
// adds nothing, so "a\r\nb" counts as two; a last line without a line break is added after the
// loop. One line more than the bound is let through for a heading.
std::string MesswerteUmfangPruefen(std::string_view text)
{
    std::size_t zeilen = 0;
    bool leer = true;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            zeilen += !leer;
            leer = true;
        } else if (c != ' ' && c != '\t') {
            leer = false;
        }
    }
    zeilen += !leer;
    if (zeilen <= Grenzen::Messwerte + 1)
        return {};
    return "Die Messwerte haben " + std::to_string(zeilen) + " Zeilen; höchstens "
        + std::to_string(Grenzen::Messwerte) + " Messwerte sind erlaubt, eine Zeile je Wert und dazu eine Kopfzeile.";
}

// "Müller" has seven bytes but six characters, since the second byte of the "ü" is not counted.
// The message begins with "hat", so whoever shows it has to put the subject in front.
std::string NamenslaengePruefen(std::string_view name)
{
    // Every byte that does not continue a UTF-8 sequence begins a character.
    const auto zeichen = static_cast<std::size_t>(std::count_if(
        name.begin(), name.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    if (zeichen <= Grenzen::NameZeichen)
        return {};
    return "hat " + std::to_string(zeichen) + " Zeichen; höchstens " + std::to_string(Grenzen::NameZeichen)
        + " sind erlaubt.";
}

std::optional<Tagesfrage> GetraenkFrage(const Szenario &s, std::size_t getraenk)
{
    if (getraenk == 0 || getraenk >= s.Getraenke.size())
        return std::nullopt;
    // The index counts from 0 and the names from 1, so the index of a drink is also the number of
    // the one before it: index 2 is the third drink and is compared with "Getränk 2".
    return TagFragen(
        s.Getraenke[getraenk].Beginn, s.Getraenke[getraenk - 1].Beginn, "Getränk " + std::to_string(getraenk));
}

// Each time is compared with the one that should come before it: the sample with the offence, the
// offence with the end of drinking, that end with the first drink. If either time of a pair is
// missing, the question is left out.
std::array<std::optional<Tagesfrage>, AnzahlRueckfelder> RueckFragen(std::optional<std::int32_t> probe,
    std::optional<std::int32_t> tat, std::optional<std::int32_t> trinkende, bool trinkendeGegeben,
    std::optional<std::int32_t> ersterBeginn)
{
    std::array<std::optional<Tagesfrage>, AnzahlRueckfelder> fragen;
    const auto frage = [&](Rueckfeld feld, std::optional<std::int32_t> zeit, std::optional<std::int32_t> vorher,
                           std::string_view name) {
        if (zeit && vorher)
            fragen[static_cast<std::size_t>(feld)] = TagFragen(*zeit, *vorher, name);
    };
    frage(Rueckfeld::Probe, probe, tat, "der Tatzeit");
    frage(Rueckfeld::Tat, tat, trinkende, "dem Trinkende");
    // An end taken from the scenario was not typed in this field, so there is nothing to ask about
    // it here.
    if (trinkendeGegeben)
        frage(Rueckfeld::Trinkende, trinkende, ersterBeginn, "dem Beginn des ersten Getränks");
    return fragen;
}

// Gives the questions as finished lines for a scenario that is not being edited. The first drink
// and the first measured value have nothing before them, hence both loops begin at 1; lists with
// fewer than two entries give no question.
std::vector<std::string> SzenarioFragen(const Szenario &s)
{
    std::vector<std::string> fragen;
    for (std::size_t j = 1; j < s.Getraenke.size(); ++j)
        if (const std::optional<Tagesfrage> f = GetraenkFrage(s, j))
            fragen.push_back(
                "Getränk " + std::to_string(j + 1) + ", Beginn " + Uhrzeit(s.Getraenke[j].Beginn) + ": " + f->Text);
    for (std::size_t i = 1; i < s.Messwerte.size(); ++i)
        if (const std::optional<Tagesfrage> f
            = TagFragen(s.Messwerte[i].Uhrzeit, s.Messwerte[i - 1].Uhrzeit, "Messwert " + std::to_string(i)))
            fragen.push_back(
                "Messwert " + std::to_string(i + 1) + ", " + Uhrzeit(s.Messwerte[i].Uhrzeit) + ": " + f->Text);
    return fragen;
}

namespace {

// What a preset sets, in the words of the fields.
std::string VoreinstellungWerte(Aufgabe aufgabe)
{
    // The preset is applied to a fresh scenario and described from there, so the text follows the
    // preset's values without a second list of them.
    Szenario s;
    pegel::WieAufgabe(s, aufgabe);
    const Modellkonstanten &m = s.Modell;
    return "Halbwertszeit " + Feldzahl(HalbwertszeitAusRate(m.Resorbtionsrate)) + " Min., Abbau "
        + Feldzahl(m.AbbauGrammProStunde) + " g/h "
        + (m.MyGewichtsabhaengig ? "je Bezugsgewicht " + Feldzahl(m.Bezugsgewicht) + " kg (vom Gewicht abhängig)"
                                 : std::string("fest (nicht vom Gewicht abhängig)"))
        + ", Michaeliskonstante " + Feldzahl(m.Michaeliskonstante) + " ‰, Resorptionsdefizit "
        + Feldzahl(m.Resorbtionsdefizit) + " %";
}

std::string Faktortext(bool maennlich)
{
    return "r " + Feldzahl(maennlich ? Konstante::FaktorMaennlich : Konstante::FaktorWeiblich) + " für „"
        + (maennlich ? "männlich" : "weiblich") + "“";
}

} // namespace

// Describes a preset before it is chosen and therefore names the factor for both sexes;
// VoreinstellungHinweis describes it afterwards, with the factor for the sex at hand.
std::string VoreinstellungText(Aufgabe aufgabe)
{
    const Voreinstellung &v = Angaben(aufgabe);
    std::string text = "Setzt die Konstanten, mit denen das Hauptfenster bei „" + std::string(v.Beschriftung)
        + "“ rechnet: " + VoreinstellungWerte(aufgabe) + ", und den Flüssigkeitsfaktor des gewählten Geschlechts, "
        + Faktortext(true) + ", " + Faktortext(false) + ". Geschlecht, Gewicht, Getränke und Messwerte bleiben.";
    if (!v.GeschlechtWaehlbar)
        text += " Das Hauptfenster rechnet „" + std::string(v.Beschriftung) + "“ nur für „männlich“.";
    return text;
}

std::string VoreinstellungHinweis(Aufgabe aufgabe, bool maennlich)
{
    const Voreinstellung &v = Angaben(aufgabe);
    std::string text = "Wie " + std::string(v.Beschriftung) + ": " + VoreinstellungWerte(aufgabe) + ", "
        + Faktortext(maennlich) + "; die Person bleibt.";
    // Added just when a woman is set and the main window offers the task for men alone, as the
    // courses of the two windows would then differ.
    if (!maennlich && !v.GeschlechtWaehlbar)
        text += " Das Hauptfenster rechnet „" + std::string(v.Beschriftung)
            + "“ nur für „männlich“: für denselben Verlauf wie dort „männlich“ wählen.";
    return text;
}

// The ranges include both ends. A single cell gives its bare value without heading or clock time;
// a larger selection gets both. Numbers have a decimal point here in place of the comma shown on
// screen.
Zahlentabelle WerkstattAuswahl(
    const std::vector<Abendzeile> &zeilen, int zeileVon, int zeileBis, int spalteVon, int spalteBis)
{
    const auto zelle = [&](int zeile, int spalte) -> std::string {
        const Abendzeile &z = zeilen.at(static_cast<std::size_t>(zeile));
        if (spalte == 0)
            return z.Uhrzeit;
        std::string text = spalte == 1 ? z.Magen : spalte == 2 ? z.Blut : z.Promille;
        std::replace(text.begin(), text.end(), ',', '.');
        return text;
    };
    static constexpr std::string_view Kopf[WerkstattSpalten] = { Werkstatttexte::TabelleUhrzeit,
        Werkstatttexte::TabelleMagen, Werkstatttexte::TabelleBlut, Werkstatttexte::TabellePromille };
    Zahlentabelle tabelle;
    const bool beschriftet = zeileVon != zeileBis || spalteVon != spalteBis;
    // The clock time is the row's caption: it stands in front once, also when its column is selected.
    const int ab = beschriftet ? std::max(spalteVon, 1) : spalteVon;
    if (beschriftet) {
        tabelle.Kopf.emplace_back(Kopf[0]);
        for (int spalte = ab; spalte <= spalteBis; ++spalte)
            tabelle.Kopf.emplace_back(Kopf[spalte]);
    }
    for (int zeile = zeileVon; zeile <= zeileBis; ++zeile) {
        std::vector<std::string> reihe;
        if (beschriftet)
            reihe.push_back(zelle(zeile, 0));
        for (int spalte = ab; spalte <= spalteBis; ++spalte)
            reihe.push_back(zelle(zeile, spalte));
        tabelle.Zeilen.push_back(std::move(reihe));
    }
    return tabelle;
}

// One line for each value, with tabs between time, number and kind, in the form that
// MesswerteLesen takes back in Laden.
std::string MesswerteAlsText(const std::vector<Messwert> &werte)
{
    std::string text;
    for (const Messwert &m : werte) {
        std::string wert = KuerzesterZahltext(m.Wert);
        // A field takes at most 15 significant digits; a value with more, from a file, is shown rounded
        // to them.
        if (std::count_if(wert.begin(), wert.end(), [](char c) { return c >= '0' && c <= '9'; }) > 15) {
            std::array<char, 40> puffer {};
            std::snprintf(puffer.data(), puffer.size(), "%.15g", m.Wert);
            wert = puffer.data();
        }
        std::replace(wert.begin(), wert.end(), '.', ',');
        text += Uhrzeit(m.Uhrzeit) + "\t" + wert + "\t" + std::string(MessartName(m.Art)) + "\n";
    }
    return text;
}

Zahlentabelle WerkstattZahlen(const Abendverlauf &v)
{
    Zahlentabelle tabelle;
    tabelle.Kopf = { "Uhrzeit", "Minute", "Magen in g", "Blut in g", "Promille" };
    for (const Abendzeile &z : AbendtabelleBilden(v)) {
        // The row's sample number leads back to the course, so the numbers are written unrounded
        // instead of as the table shows them. Ten samples make a minute: sample 600 of a course
        // that begins at 1200 is minute 1260.
        const auto i = static_cast<std::size_t>(z.Probe);
        tabelle.Zeilen.push_back({ z.Uhrzeit, std::to_string(v.Beginn + z.Probe / 10), KuerzesterZahltext(v.Magen[i]),
            KuerzesterZahltext(v.Blut[i]), KuerzesterZahltext(v.Promille[i]) });
    }
    return tabelle;
}

// Begins with the start scenario, which must contain a drink, and replaces what the main window
// can supply. A field that holds no whole number or breaks its rule keeps the start value, so
// half-finished input there does not prevent a scenario.
Szenario SzenarioAusFormular(const Formular &form)
{
    Szenario s = StartSzenario();
    s.Name = "Hauptfenster";
    Getraenk &g = s.Getraenke.front();
    const auto ganzzahl = [&](Eingabe feld, const Feldregel &regel, auto setzen) {
        try {
            const std::int32_t wert = GanzzahlAusText(form.Eingabetext(feld));
            if (RegelPruefen(regel, wert).empty())
                setzen(wert);
        } catch (const std::exception &) {
            // The start value stays.
        }
    };
    ganzzahl(Eingabe::Edit1, Felder::Dauer, [&](std::int32_t v) { g.Dauer = v; });
    ganzzahl(Eingabe::Edit2, Felder::Gramm, [&](std::int32_t v) { g.Gramm = v; });
    ganzzahl(Eingabe::Edit3, Felder::Gewicht, [&](std::int32_t v) { s.Gewicht = v; });

    // The model as the main window's state holds it; before its start-up it holds nothing yet.
    const Modellzustand &z = form.Zustand();
    // A rate of 0 marks a state that is not filled yet; the constants and the sex of the start
    // scenario then stay.
    if (z.Resorbtionsrate > 0) {
        s.Maennlich = z.Maennlich;
        Modellkonstanten &m = s.Modell;
        m.Resorbtionsrate = z.Resorbtionsrate;
        // Per minute in the state and per hour in the scenario: 0.1 becomes 6.
        m.AbbauGrammProStunde = z.MyBasis * 60;
        m.MyGewichtsabhaengig = z.MyGewichtsabhaengig;
        m.Bezugsgewicht = z.Bezugsgewicht;
        m.Michaeliskonstante = z.Michaeliskonstante;
        m.Fluessigkeitsfaktor = z.Fluessigkeitsfaktor;
        m.Resorbtionsdefizit = z.Resorbtionsdefizit;
    }
    return s;
}

} // namespace pegel
