/*
 * Turns a scenario into JSON text and JSON text back into a scenario. Reading takes three passes
 * in SzenarioAusText: Vorpruefung walks the text for depth and repeated names, the library builds
 * the tree, and SzenarioAus and then ZusatzAus convert it, checking each entry on the way. The
 * helpers report a bad entry by throwing Stellenfehler through Melden; SzenarioAusText catches it
 * and answers with a message and no scenario, so a half-read one does not get out. Writing runs
 * through SzenarioJson, which picks the version from the content, and JsonText, which settles the
 * digits. A member added on one side has to be added on the other and to the lists given to
 * NurBekannte.
 */
#include "werkstatt/Szenariodatei.h"

#include "model/Fehler.h"
#include "output/Ausgabedatei.h"
#include "output/KuerzesteZahl.h"
#include "werkstatt/Eingabe.h"
#include "werkstatt/Messwerte.h"
#include "werkstatt/Rueckrechnungsausgabe.h"
#include "werkstatt/Streuungsausgabe.h"
#include "werkstatt/SzenarioJson.h"
#include "werkstatt/Textdatei.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>
#include <unordered_set>

namespace pegel {

namespace {

// A reason tied to a member of the file.
struct Stellenfehler {
    // Path of the member, such as "person.gewichtKg"; empty when the reason concerns the file as a
    // whole and is a complete message by itself.
    std::string Stelle;
    std::string Grund;
};

// Does not return, so callers may dereference a pointer or an optional right after the check that
// calls it, without an else branch.
[[noreturn]] void Melden(const std::string &stelle, std::string grund)
{
    throw Stellenfehler { stelle, std::move(grund) };
}

// At the top level there is no leading dot: "" and "name" give "name", while "person" and
// "gewichtKg" give "person.gewichtKg".
std::string Pfad(const std::string &oben, std::string_view name)
{
    return oben.empty() ? std::string(name) : oben + "." + std::string(name);
}

// A member's name as a message quotes it: a long one shortened in the middle.
std::string Schluessel(std::string_view name)
{
    return MitteGekuerzt(name, 20);
}

std::size_t Zeichenzahl(std::string_view text)
{
    // Counts UTF-8 characters by passing over continuation bytes (10xxxxxx): "Öl" has three bytes
    // and counts as 2.
    std::size_t n = 0;
    for (char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// `version`: the file's own, whose entries are known.
void NurBekannte(
    const Json &objekt, const std::string &stelle, std::int64_t version, std::span<const std::string_view> namen)
{
    // An unknown member is refused instead of ignored, so a misspelt optional entry cannot
    // silently leave its default in force.
    for (const auto &[name, wert] : objekt.items()) {
        bool bekannt = false;
        for (std::string_view n : namen)
            bekannt = bekannt || n == name;
        if (!bekannt)
            Melden(Pfad(stelle, Schluessel(name)),
                "ist kein Eintrag einer Szenario-Datei der Version " + std::to_string(version) + ".");
    }
}

void NurBekannte(const Json &objekt, const std::string &stelle, std::int64_t version,
    std::initializer_list<std::string_view> namen)
{
    // The span only borrows the list's array, which lives until the caller's full expression ends;
    // that covers this call, but the span must not be kept.
    NurBekannte(objekt, stelle, version, std::span(namen.begin(), namen.size()));
}

// The result refers into `oben`, so the tree has to outlive it.
const Json &Objekt(const Json &oben, const std::string &stelle, std::string_view name)
{
    const std::string pfad = Pfad(stelle, name);
    const auto it = oben.find(name);
    if (it == oben.end())
        Melden(pfad, "fehlt.");
    if (!it->is_object())
        Melden(pfad, "muss ein Objekt { … } sein.");
    return *it;
}

// Null means that the member is missing. A member written as JSON null is found and yields a
// pointer, so it fails the type check that follows instead of passing as left out.
const Json *Glied(const Json &oben, std::string_view name)
{
    const auto it = oben.find(name);
    return it == oben.end() ? nullptr : &*it;
}

// The number, checked by the field's rule; a field may take it in another unit (`feldwert`: the number as
// the field takes it).
double Wert(const Json &j, const std::string &pfad, const Feldregel &regel, double (*feldwert)(double) = nullptr)
{
    if (!j.is_number())
        Melden(pfad, "muss eine Zahl sein (" + std::string(regel.Name) + ").");
    // The rule judges the converted number, but the caller gets the number as the file has it:
    // with a factor of 100, 0.26 is checked as 26 and returned as 0.26.
    const double wert = j.get<double>();
    if (std::string grund = RegelPruefen(regel, feldwert ? feldwert(wert) : wert); !grund.empty())
        Melden(pfad, std::string(regel.Name) + " " + grund);
    return wert;
}

double Pflichtwert(const Json &oben, const std::string &stelle, std::string_view name, const Feldregel &regel)
{
    const Json *j = Glied(oben, name);
    if (!j)
        Melden(Pfad(stelle, name), "fehlt (" + std::string(regel.Name) + ").");
    return Wert(*j, Pfad(stelle, name), regel);
}

std::string Text(const Json &j, const std::string &pfad)
{
    if (!j.is_string())
        Melden(pfad, "muss ein Text \"…\" sein.");
    return j.get<std::string>();
}

// A scenario's or a drink's name, within Grenzen::NameZeichen.
std::string Name(const Json &j, const std::string &pfad)
{
    std::string name = Text(j, pfad);
    // The limit counts characters, not bytes, so an umlaut uses up one place and not two.
    if (std::string grund = ZuViele(Zeichenzahl(name), Grenzen::NameZeichen, "Zeichen"); !grund.empty())
        Melden(pfad, grund);
    return name;
}

// A clock time as text; `fehlt`: what the message for a missing one says it is.
std::int32_t UhrzeitAus(const Json &oben, const std::string &stelle, std::string_view name, std::string_view fehlt)
{
    const Json *w = Glied(oben, name);
    if (!w)
        Melden(Pfad(stelle, name), "fehlt (" + std::string(fehlt) + ").");
    // A time has to be a JSON text; a bare number is already refused by Text. What counts as a
    // clock time is left to UhrzeitLesen, whose own message becomes the reason.
    const Gelesen<std::int32_t> uhr = UhrzeitLesen(Text(*w, Pfad(stelle, name)));
    if (!uhr.Wert)
        Melden(Pfad(stelle, name), uhr.Meldung);
    return *uhr.Wert;
}

bool Wahrheitswert(const Json &j, const std::string &pfad)
{
    if (!j.is_boolean())
        Melden(pfad, "muss true oder false sein.");
    return j.get<bool>();
}

Getraenk GetraenkAus(const Json &j, const std::string &stelle, std::int64_t version)
{
    if (!j.is_object())
        Melden(stelle, "muss ein Objekt { … } sein.");
    NurBekannte(j, stelle, version, { "name", "beginn", "dauerMinuten", "gramm", "milliliter", "volumenprozent" });
    Getraenk g;
    if (const Json *name = Glied(j, "name"))
        g.Name = Name(*name, Pfad(stelle, "name"));
    g.Beginn = UhrzeitAus(j, stelle, "beginn", "die Uhrzeit, zu der das Getränk beginnt, etwa \"20:15\"");
    // The conversion to an integer comes after Felder::Dauer has accepted the number, as
    // Pflichtwert throws otherwise.
    g.Dauer = static_cast<std::int32_t>(Pflichtwert(j, stelle, "dauerMinuten", Felder::Dauer));
    const Json *gramm = Glied(j, "gramm");
    const Json *ml = Glied(j, "milliliter");
    const Json *vol = Glied(j, "volumenprozent");
    // Grams together with even one of the other two is refused, because Alkoholgramm would use
    // Gramm and ignore the volume and strength without notice.
    if (gramm && (ml || vol))
        Melden(stelle, "nennt die Menge zweimal: entweder \"gramm\" oder \"milliliter\" mit \"volumenprozent\".");
    if (gramm) {
        g.Gramm = Wert(*gramm, Pfad(stelle, "gramm"), Felder::Gramm);
    } else {
        // This general message is for a drink with neither member. With only "milliliter" given,
        // the calls below name the missing partner, for example "getraenke[1].volumenprozent".
        if (!ml && !vol)
            Melden(stelle, "nennt keine Menge: \"gramm\" oder \"milliliter\" mit \"volumenprozent\".");
        g.Milliliter = Pflichtwert(j, stelle, "milliliter", Felder::Milliliter);
        g.Volumenprozent = Pflichtwert(j, stelle, "volumenprozent", Felder::Volumenprozent);
    }
    return g;
}

Messwert MesswertAus(const Json &j, const std::string &stelle, std::int64_t version)
{
    if (!j.is_object())
        Melden(stelle, "muss ein Objekt { … } sein.");
    NurBekannte(j, stelle, version, { "uhrzeit", "art", "wert" });
    Messwert m;
    m.Uhrzeit = UhrzeitAus(j, stelle, "uhrzeit", "die Uhrzeit der Messung, etwa \"21:30\"");
    const Json *art = Glied(j, "art");
    if (!art)
        Melden(Pfad(stelle, "art"), "fehlt (\"blut\", \"serum\" oder \"atem\").");
    const std::string name = Text(*art, Pfad(stelle, "art"));
    // The comparison uses MessartName, which SzenarioJson also writes with, so the names read and
    // written stay the same.
    if (name == MessartName(Messart::Blut))
        m.Art = Messart::Blut;
    else if (name == MessartName(Messart::Serum))
        m.Art = Messart::Serum;
    else if (name == MessartName(Messart::Atem))
        m.Art = Messart::Atem;
    else
        Melden(Pfad(stelle, "art"), "muss \"blut\", \"serum\" oder \"atem\" sein.");
    // The kind has to be settled before the value, because MesswertRegel chooses the permitted
    // range by it.
    m.Wert = Pflichtwert(j, stelle, "wert", MesswertRegel(m.Art));
    return m;
}

Szenario SzenarioAus(const Json &j)
{
    // The checks go from the general to the particular: object, format, version, then the members.
    // A foreign JSON file is thus told that it is no scenario, and a newer one that its version is
    // too high, before an unfamiliar member is complained about.
    if (!j.is_object())
        Melden("", "Die Datei ist keine Szenario-Datei des Pegelrechners: sie enthält kein JSON-Objekt { … }.");
    const Json *format = Glied(j, "format");
    if (!format || !format->is_string() || format->get<std::string>() != SzenarioFormat)
        Melden("", "Die Datei ist keine Szenario-Datei des Pegelrechners: ihr fehlt \"format\": \""
                + std::string(SzenarioFormat) + "\".");
    const Json *version = Glied(j, "version");
    // True for signed and unsigned integers alike, but not for 3.0, which the library holds as a
    // floating-point number.
    if (!version || !version->is_number_integer())
        Melden("version", "fehlt oder ist keine ganze Zahl.");
    // A number beyond the 64-bit signed range is read as it is written.
    if (version->is_number_unsigned() && version->get<std::uint64_t>() > std::uint64_t(SzenarioVersion)) {
        const std::string zahl = std::to_string(version->get<std::uint64_t>());
        Melden("version",
            "ist " + zahl + ": die Datei stammt von einer neueren Version des Programms, das Version "
                + std::to_string(SzenarioVersion) + " liest.");
    }
    // Cannot overflow: the library keeps non-negative integers as unsigned, and those above
    // SzenarioVersion have been refused; what else arrives here is small or negative.
    const auto v = version->get<std::int64_t>();
    if (v < 1)
        Melden("version", "ist " + std::to_string(v) + ", keine gültige Version.");
    // Version 2 adds "messwerte", version 3 "streuung" and "rueckrechnung". A file that uses one
    // of them under a lower number is refused here, which is why the blocks further down need not
    // ask for the version again.
    if (v >= 3)
        NurBekannte(j, "", v,
            { "format", "version", "name", "person", "getraenke", "modell", "messwerte", "streuung", "rueckrechnung" });
    else if (v >= 2)
        NurBekannte(j, "", v, { "format", "version", "name", "person", "getraenke", "modell", "messwerte" });
    else
        NurBekannte(j, "", v, { "format", "version", "name", "person", "getraenke", "modell" });

    Szenario s;
    const Json *name = Glied(j, "name");
    if (!name)
        Melden("name", "fehlt.");
    s.Name = Name(*name, "name");

    const Json &person = Objekt(j, "", "person");
    NurBekannte(person, "person", v, { "geschlecht", "gewichtKg" });
    const Json *geschlecht = Glied(person, "geschlecht");
    if (!geschlecht)
        Melden("person.geschlecht", "fehlt (\"maennlich\" oder \"weiblich\").");
    const std::string g = Text(*geschlecht, "person.geschlecht");
    if (g != "maennlich" && g != "weiblich")
        Melden("person.geschlecht", "muss \"maennlich\" oder \"weiblich\" sein.");
    s.Maennlich = g == "maennlich";
    s.Gewicht = Pflichtwert(person, "person", "gewichtKg", Felder::Gewicht);

    const Json *getraenke = Glied(j, "getraenke");
    if (!getraenke || !getraenke->is_array())
        Melden("getraenke", "fehlt oder ist keine Liste [ … ].");
    // Both the empty and the overlong list are refused before a single drink is converted.
    if (getraenke->empty())
        Melden("getraenke", "ist leer: ein Szenario hat mindestens ein Getränk.");
    if (std::string grund = ZuViele(getraenke->size(), Grenzen::Getraenke, "Getränke"); !grund.empty())
        Melden("getraenke", grund);
    for (std::size_t i = 0; i < getraenke->size(); ++i)
        s.Getraenke.push_back(GetraenkAus((*getraenke)[i], "getraenke[" + std::to_string(i + 1) + "]", v));

    // Runs once person and drinks are complete but before the model and the measured values are
    // read, so at this point s.Modell still holds its defaults and s.Messwerte is empty.
    if (std::string grund = SzenarioPruefen(s); !grund.empty())
        Melden("getraenke", grund);

    // Every constant of the model is optional; a missing one keeps its start value.
    Modellkonstanten &m = s.Modell;
    // Must follow the reading of the sex: for "weiblich" without a "fluessigkeitsfaktor" the
    // default of Modellkonstanten, which is the one for "maennlich", would otherwise remain.
    m.Fluessigkeitsfaktor = s.Maennlich ? Konstante::FaktorMaennlich : Konstante::FaktorWeiblich;
    // Glied makes the member optional, and Objekt then insists that it is an object once it is
    // there. ZusatzAus uses the same pair for its two blocks.
    if (Glied(j, "modell")) {
        const Json &o = Objekt(j, "", "modell");
        NurBekannte(o, "modell", v,
            { "resorbtionsrateProMinute", "abbauGrammProStunde", "abbauGewichtsabhaengig", "bezugsgewichtKg",
                "michaeliskonstantePromille", "fluessigkeitsfaktor", "resorbtionsdefizitProzent" });
        // Writes to `ziel` only when the member exists, which is how a missing constant keeps the
        // value it already has.
        const auto zahl = [&](std::string_view glied, const Feldregel &regel, double &ziel) {
            if (const Json *w = Glied(o, glied))
                ziel = Wert(*w, Pfad("modell", glied), regel);
        };
        zahl("resorbtionsrateProMinute", Felder::ResorbtionsrateProMinute, m.Resorbtionsrate);
        zahl("abbauGrammProStunde", Felder::Abbau, m.AbbauGrammProStunde);
        if (const Json *w = Glied(o, "abbauGewichtsabhaengig"))
            m.MyGewichtsabhaengig = Wahrheitswert(*w, "modell.abbauGewichtsabhaengig");
        zahl("bezugsgewichtKg", Felder::Bezugsgewicht, m.Bezugsgewicht);
        zahl("michaeliskonstantePromille", Felder::Michaeliskonstante, m.Michaeliskonstante);
        zahl("fluessigkeitsfaktor", Felder::Fluessigkeitsfaktor, m.Fluessigkeitsfaktor);
        zahl("resorbtionsdefizitProzent", Felder::Resorbtionsdefizit, m.Resorbtionsdefizit);
    }
    if (const Json *messwerte = Glied(j, "messwerte")) {
        if (!messwerte->is_array())
            Melden("messwerte", "ist keine Liste [ … ].");
        // The length is checked first, as with the drinks, but here an empty list is accepted.
        if (std::string grund = ZuViele(messwerte->size(), Grenzen::Messwerte, "Messwerte"); !grund.empty())
            Melden("messwerte", grund);
        for (std::size_t i = 0; i < messwerte->size(); ++i)
            s.Messwerte.push_back(MesswertAus((*messwerte)[i], "messwerte[" + std::to_string(i + 1) + "]", v));
    }
    return s;
}

// The workshop's band and back-calculation (version 3); each member is optional.
Werkstattzusatz ZusatzAus(const Json &j, std::int64_t v)
{
    // For a file of version 1 or 2 this comes back unchanged, since SzenarioAus has already
    // refused both members there.
    Werkstattzusatz z;
    if (Glied(j, "streuung")) {
        const Json &o = Objekt(j, "", "streuung");
        // The permitted names are the three fixed ones plus each short name in Streuungstabelle,
        // so a row added to the table is accepted here and written by SzenarioJson without a
        // change to either list.
        std::vector<std::string_view> namen { "laeufe", "saat", "ungunstigerFall" };
        for (const Streuungsangabe &a : Streuungstabelle)
            namen.push_back(a.Kurzname);
        NurBekannte(o, "streuung", v, namen);
        Streuungseinstellung e;
        if (const Json *w = Glied(o, "laeufe"))
            e.Laeufe = static_cast<std::int32_t>(Wert(*w, "streuung.laeufe", Streufelder::Laeufe));
        if (const Json *w = Glied(o, "saat"))
            e.Saat = static_cast<std::uint64_t>(Wert(*w, "streuung.saat", Streufelder::Saat));
        // A spread is kept as the program uses it (a coefficient of variation as a fraction) and
        // checked by the rule of its field, which takes percent.
        for (std::size_t i = 0; i < Streuungstabelle.size(); ++i) {
            const std::string_view name = Streuungstabelle[i].Kurzname;
            // The plus sign below turns this lambda into a plain function pointer, which the
            // conditional needs to have a common type with nullptr. Spreads that are not
            // Verteilung::Normal are checked as they stand.
            const auto prozent = [](double anteil) { return anteil * 100; };
            if (const Json *w = Glied(o, name))
                e.Streuung[i] = Wert(*w, Pfad("streuung", name), StreufeldFuer(i),
                    Streuungstabelle[i].Art == Verteilung::Normal ? +prozent : nullptr);
        }
        if (const Json *w = Glied(o, "ungunstigerFall"))
            z.Ungunstig = Wahrheitswert(*w, "streuung.ungunstigerFall");
        // The presence of "streuung" alone sets the band: an empty object { } gives one with the
        // default settings.
        z.Band = e;
    }
    if (Glied(j, "rueckrechnung")) {
        const Json &o = Objekt(j, "", "rueckrechnung");
        NurBekannte(o, "rueckrechnung", v, { "probe", "wert", "art", "tat", "trinkende" });
        Rueckrechnungsfall f;
        f.Probe = UhrzeitAus(o, "rueckrechnung", "probe", "die Uhrzeit der Blutprobe, etwa \"02:00\"");
        f.Tat = UhrzeitAus(o, "rueckrechnung", "tat", "die Uhrzeit der Tat, etwa \"00:30\"");
        // The flag records that the file named the end of drinking; SzenarioJson writes
        // "trinkende" back only when it is set.
        if (Glied(o, "trinkende")) {
            f.Trinkende = UhrzeitAus(o, "rueckrechnung", "trinkende", "das Ende des Trinkens, etwa \"23:45\"");
            z.TrinkendeGegeben = true;
        }
        const Json *art = Glied(o, "art");
        if (!art)
            Melden("rueckrechnung.art", "fehlt (\"blut\" oder \"serum\").");
        const std::string name = Text(*art, "rueckrechnung.art");
        if (name != ProbenartName(Probenart::Vollblut) && name != ProbenartName(Probenart::Serum))
            Melden("rueckrechnung.art", "muss \"blut\" oder \"serum\" sein.");
        // Two outcomes suffice, because a name other than these two has been refused just above.
        // The kind also selects the rule for "wert", so it is settled first.
        f.Art = name == ProbenartName(Probenart::Serum) ? Probenart::Serum : Probenart::Vollblut;
        f.Messwert = Pflichtwert(
            o, "rueckrechnung", "wert", f.Art == Probenart::Serum ? Rueckfelder::Serum : Rueckfelder::Vollblut);
        z.Rueckrechnung = f;
    }
    return z;
}

// A first pass over the text, before any value is built: a nesting deeper than SzenarioTiefe, whose
// value the library would build and copy by recursion, and a member named twice in one object, of
// which the library would keep the last without a word, are refused with the place they are at.
// Syntax errors are left to the parse that follows, which names their line and column.
class Vorpruefung : public nlohmann::json_sax<Json> {
public:
    // Set only when this pass itself refuses the text. After a syntax error it stays empty, and
    // SzenarioAusText tells the two cases apart by that.
    std::optional<Stellenfehler> Fehler;

    bool null() override { return Wert(); }
    bool boolean(bool) override { return Wert(); }
    bool number_integer(number_integer_t) override { return Wert(); }
    bool number_unsigned(number_unsigned_t) override { return Wert(); }
    bool number_float(number_float_t, const string_t &) override { return Wert(); }
    bool string(string_t &) override { return Wert(); }
    bool binary(binary_t &) override { return Wert(); }
    bool start_object(std::size_t) override { return Beginn(true); }
    bool start_array(std::size_t) override { return Beginn(false); }
    bool end_object() override { return Ende(); }
    bool end_array() override { return Ende(); }
    bool key(string_t &name) override
    {
        Ebene &e = Ebenen.back();
        // Stored before the test for a repetition, so that Stelle names the repeated member and
        // not the one before it. A key arrives only inside an open object, so there is a level to
        // store it in.
        e.Name = name;
        if (!e.Namen.insert(name).second) {
            Fehler = Stellenfehler { Stelle(),
                "steht zweimal in seinem Objekt; jeder Eintrag darf nur einmal vorkommen." };
            return false;
        }
        return true;
    }
    // Ends the pass without setting Fehler; the parse that follows meets the same error and throws
    // it.
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override { return false; }

private:
    struct Ebene {
        bool Objekt;
        std::string Name; // in an object: the member being read
        std::size_t Anzahl = 0; // in a list: the entries begun so far
        std::unordered_set<std::string> Namen; // in an object: the members so far
    };
    // The objects and lists open at the moment, outermost first; the size is the current depth.
    std::vector<Ebene> Ebenen;

    // The member or entry being read, as the reader's messages name it: "getraenke[2].gramm".
    std::string Stelle() const
    {
        // Each object adds its current member and each list its count: an object at "getraenke", a
        // list at 2 and an object at "gramm" build up "getraenke", "getraenke[2]",
        // "getraenke[2].gramm".
        std::string s;
        for (const Ebene &e : Ebenen)
            s = e.Objekt ? Pfad(s, Schluessel(e.Name)) : s + "[" + std::to_string(e.Anzahl) + "]";
        return s;
    }

    bool Wert()
    {
        // Only a list needs counting, as an object's place is known from its key. With no level
        // open the value is the whole document and has no place.
        if (!Ebenen.empty() && !Ebenen.back().Objekt)
            ++Ebenen.back().Anzahl;
        return true;
    }

    bool Beginn(bool objekt)
    {
        // The new object or list is itself an entry of the one around it, so it is counted there
        // before its own level opens. This also has to precede the depth check, whose message then
        // points at the refused entry.
        Wert();
        // Tested before the push, so the stack holds at most SzenarioTiefe levels.
        if (Ebenen.size() >= SzenarioTiefe) {
            Fehler = Stellenfehler { Stelle(),
                "ist tiefer verschachtelt, als eine Szenario-Datei sein kann (höchstens "
                    + std::to_string(SzenarioTiefe) + " Ebenen)." };
            return false;
        }
        Ebenen.push_back({ objekt, {}, 0, {} });
        return true;
    }

    bool Ende()
    {
        // Each end belongs to a Beginn that pushed a level, so the stack is not empty here. The
        // level around it keeps its name and count for the next entry.
        Ebenen.pop_back();
        return true;
    }
};

// Line and column (from 1, columns in characters) of a byte position counted from 1.
std::string Position(std::string_view inhalt, std::size_t byte)
{
    std::size_t zeile = 1;
    std::size_t spalte = 1;
    for (std::size_t i = 0; i + 1 < byte && i < inhalt.size(); ++i) {
        const auto c = static_cast<unsigned char>(inhalt[i]);
        if (c == '\n') {
            ++zeile;
            spalte = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++spalte;
        }
    }
    return "Zeile " + std::to_string(zeile) + ", Spalte " + std::to_string(spalte);
}

} // namespace

// 70.0 becomes the integer 70, while 72.5 stays a double. Infinity equals its own floor but fails
// the size test, so it does not reach the cast.
Json JsonZahlwert(double wert)
{
    // Every double up to 2^53 in size that has no fraction is exactly such a whole number.
    if (wert == std::floor(wert) && std::fabs(wert) < 9007199254740992.0)
        return static_cast<std::int64_t>(wert);
    return wert;
}

std::string JsonText(const Json &j)
{
    // nlohmann writes some doubles with 17 digits where fewer read back; every number with a point or
    // an exponent is written again from its value, with the shortest digits in the same layout.
    const std::string roh = j.dump(2, ' ', false, Json::error_handler_t::replace);
    std::string text;
    text.reserve(roh.size());
    // True between the quotes of a JSON string. Digits there belong to a name and are copied
    // untouched: a drink called "Bier 0.50" must not become "Bier 0.5".
    bool inText = false;
    for (std::size_t i = 0; i < roh.size();) {
        const char c = roh[i];
        if (inText) {
            text += c;
            // A backslash and the character after it are copied as a pair, so an escaped quote
            // does not end the string. The dump never ends in a lone backslash, so i + 1 is within
            // the text.
            if (c == '\\') {
                text += roh[i + 1];
                i += 2;
                continue;
            }
            inText = c != '"';
            ++i;
        } else if (c == '"') {
            inText = true;
            text += c;
            ++i;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            // When the number is the last thing in the text, `ende` is npos: substr then takes the
            // rest, and i = npos ends the loop.
            const std::size_t ende = roh.find_first_not_of("+-0123456789.eE", i);
            const std::string zahl = roh.substr(i, ende - i);
            // Integers are copied as they are; passing them through a double could change the last
            // digits of a large "saat".
            if (zahl.find_first_of(".eE") == std::string::npos)
                text += zahl;
            else
                text += ZahltextWieJson(std::strtod(zahl.c_str(), nullptr));
            i = ende;
        } else {
            text += c;
            ++i;
        }
    }
    return text;
}

std::string JsonZahlText(double wert)
{
    // Goes through JsonZahlwert to match the file: 3.0 gives "3" from the integer's dump, while a
    // whole number from 2^53 up stays a double and goes through ZahltextWieJson.
    const Json zahl = JsonZahlwert(wert);
    return zahl.is_number_float() ? ZahltextWieJson(wert) : zahl.dump();
}

std::string KurzeZahl(double wert)
{
    std::string s = JsonZahlText(wert);
    for (char &c : s)
        if (c == '.')
            c = ',';
    return s;
}

Json SzenarioJson(const Szenario &s, const Werkstattzusatz &zusatz)
{
    Json j;
    j["format"] = SzenarioFormat;
    // The number follows the content: 3 when `zusatz` is not empty, else 2 with measured values,
    // else the version without them. It has to agree with the member lists in SzenarioAus, or the
    // reader would refuse the file.
    j["version"] = !zusatz.Leer() ? 3 : !s.Messwerte.empty() ? 2 : SzenarioVersionOhneMesswerte;
    j["name"] = s.Name;
    j["person"]["geschlecht"] = s.Maennlich ? "maennlich" : "weiblich";
    j["person"]["gewichtKg"] = JsonZahlwert(s.Gewicht);
    Json liste = Json::array();
    for (const Getraenk &g : s.Getraenke) {
        Json e;
        if (!g.Name.empty())
            e["name"] = g.Name;
        e["beginn"] = Uhrzeit(g.Beginn);
        e["dauerMinuten"] = g.Dauer;
        // Writes exactly one form of the amount, as GetraenkAus refuses a drink with both. With
        // Gramm set, any volume and strength still in the drink are not saved.
        if (g.Gramm) {
            e["gramm"] = JsonZahlwert(*g.Gramm);
        } else {
            e["milliliter"] = JsonZahlwert(g.Milliliter);
            e["volumenprozent"] = JsonZahlwert(g.Volumenprozent);
        }
        liste.push_back(std::move(e));
    }
    j["getraenke"] = std::move(liste);
    const Modellkonstanten &m = s.Modell;
    // An ordered_json keeps its members in a vector, so adding one to `j` may move the others.
    // This reference must not be used after the next new member of `j`; the same goes for `band`
    // and `rueck` below.
    Json &o = j["modell"];
    // Every constant is written, even one at its default, so the saved scenario does not depend on
    // the start values of the program that opens it.
    o["resorbtionsrateProMinute"] = JsonZahlwert(m.Resorbtionsrate);
    o["abbauGrammProStunde"] = JsonZahlwert(m.AbbauGrammProStunde);
    o["abbauGewichtsabhaengig"] = m.MyGewichtsabhaengig;
    o["bezugsgewichtKg"] = JsonZahlwert(m.Bezugsgewicht);
    o["michaeliskonstantePromille"] = JsonZahlwert(m.Michaeliskonstante);
    o["fluessigkeitsfaktor"] = JsonZahlwert(m.Fluessigkeitsfaktor);
    o["resorbtionsdefizitProzent"] = JsonZahlwert(m.Resorbtionsdefizit);
    // Without measured values the member is left out altogether, since the version chosen above
    // may be one that does not know it.
    if (!s.Messwerte.empty()) {
        Json messwerte = Json::array();
        for (const Messwert &w : s.Messwerte) {
            Json e;
            e["uhrzeit"] = Uhrzeit(w.Uhrzeit);
            e["art"] = MessartName(w.Art);
            e["wert"] = JsonZahlwert(w.Wert);
            messwerte.push_back(std::move(e));
        }
        j["messwerte"] = std::move(messwerte);
    }
    if (zusatz.Band) {
        const Streuungseinstellung &e = *zusatz.Band;
        Json &band = j["streuung"];
        band["laeufe"] = e.Laeufe;
        band["saat"] = e.Saat;
        // A spread without a value is left out. The others are written in the program's own unit,
        // with a coefficient of variation as a fraction, just as ZusatzAus takes them.
        for (std::size_t i = 0; i < Streuungstabelle.size(); ++i)
            if (e.Streuung[i])
                band[std::string(Streuungstabelle[i].Kurzname)] = JsonZahlwert(*e.Streuung[i]);
        band["ungunstigerFall"] = zusatz.Ungunstig;
    }
    if (zusatz.Rueckrechnung) {
        const Rueckrechnungsfall &f = *zusatz.Rueckrechnung;
        Json &rueck = j["rueckrechnung"];
        rueck["probe"] = Uhrzeit(f.Probe);
        rueck["wert"] = JsonZahlwert(f.Messwert);
        rueck["art"] = ProbenartName(f.Art);
        rueck["tat"] = Uhrzeit(f.Tat);
        if (zusatz.TrinkendeGegeben)
            rueck["trinkende"] = Uhrzeit(f.Trinkende);
    }
    return j;
}

std::string SzenarioText(const Szenario &s, const Werkstattzusatz &zusatz)
{
    // A byte that is not UTF-8 (from a name typed on a command line) becomes U+FFFD.
    return JsonText(SzenarioJson(s, zusatz)) + "\n";
}

Szenariolesung SzenarioAusText(std::string_view inhalt)
{
    Json j;
    try {
        Vorpruefung vor;
        // A failed pass without a Fehler is a syntax error or a number out of range. It is passed
        // over here on purpose, because Json::parse below then throws the exception with the
        // details for the message.
        if (!Json::sax_parse(inhalt.begin(), inhalt.end(), &vor) && vor.Fehler)
            throw *vor.Fehler;
        j = Json::parse(inhalt.begin(), inhalt.end());
        Szenario s = SzenarioAus(j);
        // Has to come after SzenarioAus, which has made sure that "version" exists and is an
        // integer, so the pointer from Glied can be used unchecked. An error in the band or the
        // back-calculation rejects the scenario as well.
        return { std::move(s), {}, ZusatzAus(j, Glied(j, "version")->get<std::int64_t>()) };
    } catch (const Json::parse_error &e) {
        return { std::nullopt, "Die Datei ist kein gültiges JSON: Fehler in " + Position(inhalt, e.byte) + ".", {} };
    } catch (const Json::out_of_range &e) {
        // A number beyond the doubles ("1e400"): the library names it between quotes, without its place.
        const std::string_view text = e.what();
        // Without two quotes in the library's text, `anfang` and `ende` are equal (both npos, or
        // the same quote), and the message shows "?" for the number.
        const std::size_t anfang = text.find('\'');
        const std::size_t ende = text.rfind('\'');
        const std::string zahl
            = anfang < ende ? MitteGekuerzt(text.substr(anfang + 1, ende - anfang - 1), 20) : std::string("?");
        return { std::nullopt, "Die Datei enthält die Zahl „" + zahl + "“, die zu groß für eine Rechnung ist.", {} };
    } catch (const Json::exception &) {
        // Takes the library's remaining exceptions. As their base class it has to stand after the
        // two special handlers, which would otherwise not be reached.
        return { std::nullopt, std::string("Die Datei ist kein gültiges JSON."), {} };
    } catch (const Stellenfehler &f) {
        if (f.Stelle.empty())
            return { std::nullopt, f.Grund, {} };
        // Drinks are counted from 1, as the workshop numbers them.
        std::string stelle = "Bei „" + f.Stelle + "“";
        // "getraenke[" and "messwerte[" are both ten characters long, so the number starts at
        // index 10 in either: "getraenke[2].gramm" gives "2" and the addition " (2. Getränk)". A
        // path to the list itself has no bracket and gets none.
        if (f.Stelle.starts_with("getraenke["))
            stelle += " (" + f.Stelle.substr(10, f.Stelle.find(']') - 10) + ". Getränk)";
        if (f.Stelle.starts_with("messwerte["))
            stelle += " (" + f.Stelle.substr(10, f.Stelle.find(']') - 10) + ". Messwert)";
        return { std::nullopt, stelle + ": " + f.Grund, {} };
    }
}

Szenariolesung SzenarioOeffnen(const std::string &datei)
{
    const std::string kopf = "Das Szenario „" + datei + "“ kann nicht geöffnet werden: ";
    std::string inhalt;
    if (const std::string grund = TextdateiLesen(datei, inhalt); !grund.empty())
        return { std::nullopt, kopf + grund + ".", {} };
    Szenariolesung l = SzenarioAusText(inhalt);
    // Only a failed reading gets the file's name in front of its message; a successful one is
    // passed on unchanged.
    if (!l.Wert)
        l.Meldung = kopf + l.Meldung;
    return l;
}

std::string SzenarioSpeichern(const Szenario &s, const std::string &datei, const Werkstattzusatz &zusatz)
{
    return AusgabedateiSchreibenMitMeldung("Das Szenario", datei, SzenarioText(s, zusatz));
}

std::string ZuViele(std::size_t anzahl, std::size_t hoechstens, std::string_view was)
{
    // An empty text means that the count is allowed, the limit itself included. The sentence has
    // no subject because the path is put before it: 51 with a limit of 50 gives "hat 51 Getränke;
    // erlaubt sind höchstens 50."
    if (anzahl <= hoechstens)
        return {};
    return "hat " + std::to_string(anzahl) + " " + std::string(was) + "; erlaubt sind höchstens "
        + std::to_string(hoechstens) + ".";
}

std::string SzenarioDateiname(std::string_view name)
{
    std::string s;
    // Replaces characters that separate paths or that Windows forbids in file names: "Freitag
    // 20:00" becomes "Freitag 20_00". strchr also finds the terminating zero of its list, hence
    // the second condition.
    for (char c : name)
        s.push_back(std::strchr("/\\:*?\"<>|", c) && c != '\0' ? '_' : c);
    // An empty name would leave nothing but the ending, and "." and ".." stand for directories, so
    // these three get a fixed name.
    if (s.empty() || s == "." || s == "..")
        s = "Szenario";
    return s + std::string(SzenarioEndung);
}

} // namespace pegel
