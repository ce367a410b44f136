/*
 * Turns text that a person typed into checked numbers, clock times and drinks, and turns minutes
 * back into clock text. Each reader trims the text, parses it by hand without locale or stream,
 * and returns either a value or a German message, so input errors travel as results and not as
 * exceptions. GetraenkLesen sits on top: it splits one text at its slashes and hands the parts to
 * UhrzeitLesen and ZahlLesen. ZahlLesen in turn combines DezimalWert, which converts, with
 * RegelPruefen, which checks the range. No state is kept between calls. SzenarioPruefen comes
 * last, once the single fields have been accepted.
 */
#include "werkstatt/Eingabe.h"

#include "model/Fehler.h"
#include "output/Festkomma.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pegel {

namespace {

// Only spaces and tabs are removed, so a line break stays and makes the text invalid. The result
// is a view into the caller's characters and lives no longer than they do.
std::string_view OhneRandleerzeichen(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string Zitat(std::string_view text)
{
    return "„" + MitteGekuerzt(text, 20) + "“";
}

// A limit of a rule as it is shown: "0", "1000", "0,5".
std::string Grenze(double wert)
{
    std::string s = Festkomma(wert, 0, 3);
    // This relies on the three decimals requested above: the loop stops at the point, so
    // "1000.000" becomes "1000." and keeps the zeros of its whole part. With no decimals in the
    // text, 1000 would shrink to "1".
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    for (char &c : s)
        if (c == '.')
            c = ',';
    return s;
}

// The powers of ten that a double holds exactly.
constexpr std::array<double, 23> Zehnerpotenzen = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };

// Compares with the ASCII digits directly, so the result doesn't depend on the locale and the
// bytes of UTF-8 characters can be passed without a cast, unlike with std::isdigit.
bool Ziffer(char c)
{
    return c >= '0' && c <= '9';
}

// Tells why DezimalWert came back empty. It stays Passend for a text that is no number at all, so
// Passend alone does not mean success.
enum class Stellen { Passend, ZuViele, ZuVieleNachkomma };

// The value of a text of plain decimal digits with at most one "," or "."; empty otherwise, or when
// it has more digits than the exact conversion below allows.
std::optional<double> DezimalWert(std::string_view text, Stellen &stellen)
{
    // Only the first separator splits the text. A second one lands in the fraction and fails the
    // digit test there: "1,2,3" gives "1" and "2,3".
    const std::size_t trenner = text.find_first_of(",.");
    std::string_view ganz = text.substr(0, trenner);
    std::string_view bruch = trenner == std::string_view::npos ? std::string_view() : text.substr(trenner + 1);
    const auto nurZiffern = [](std::string_view t) {
        for (char c : t)
            if (!Ziffer(c))
                return false;
        return true;
    };
    // One side may be empty, so ",5" and "5," are numbers, but a lone separator or an empty text
    // has no digit and is refused.
    if (!nurZiffern(ganz) || !nurZiffern(bruch) || ganz.size() + bruch.size() == 0)
        return std::nullopt;
    // Zeros at the end of the fraction change nothing.
    while (!bruch.empty() && bruch.back() == '0')
        bruch.remove_suffix(1);
    // The size of the fraction is the index into the table at the end, so it must stay at 22 or
    // below. The check comes after the trimming, so that zeros at the end don't count.
    if (bruch.size() >= Zehnerpotenzen.size()) {
        stellen = Stellen::ZuVieleNachkomma;
        return std::nullopt;
    }
    std::uint64_t mantisse = 0;
    int gueltige = 0;
    for (std::string_view teil : { ganz, bruch }) {
        for (char c : teil) {
            // Leading zeros are not significant, also those behind the separator: "0,005" yields
            // mantissa 5 with a fraction of three digits, hence 5 / 1000. After the first other
            // digit, zeros count.
            if (mantisse == 0 && c == '0')
                continue;
            // Fifteen digits are at most 999999999999999, which is below 2^53 and so fits a double
            // exactly. The zeros at the end of a whole number count too: a 1 with fifteen zeros is
            // refused.
            if (++gueltige > 15) {
                stellen = Stellen::ZuViele;
                return std::nullopt;
            }
            mantisse = mantisse * 10 + static_cast<std::uint64_t>(c - '0');
        }
    }
    // Both operands are exact (below 2^53 and a power of ten up to 10^22), so the one division
    // rounds the decimal value correctly.
    return static_cast<double>(mantisse) / Zehnerpotenzen[bruch.size()];
}

// "1.000" is 1 with a decimal point, but 1000 with the dot that groups thousands in German. A text of
// one to three digits (not beginning with 0), a dot and exactly three digits is taken for neither
// when the thousands would keep the rule. When they would not (72500 kg), the decimal was meant.
std::string Mehrdeutig(const Feldregel &regel, std::string_view text)
{
    // The length test asks for exactly three characters behind the dot. A leading 0 rules out
    // thousands, so "0.500" is simply one half.
    const std::size_t punkt = text.find('.');
    if (punkt == std::string_view::npos || punkt == 0 || punkt > 3 || text.front() == '0' || text.size() != punkt + 4)
        return {};
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != punkt && !Ziffer(text[i]))
            return {};
    std::string ohnePunkt(text);
    ohnePunkt.erase(punkt, 1);
    std::string mitKomma(text);
    mitKomma[punkt] = ',';
    // Needed only for the call: at most six digits get here, so neither limit on digits can be
    // reached.
    Stellen stellen = Stellen::Passend;
    const std::optional<double> dezimal = DezimalWert(text, stellen);
    const std::optional<double> tausend = DezimalWert(ohnePunkt, stellen);
    // The thousands reading is tested against the field's own rule. "1.500" is questioned for a
    // volume, where 1500 ml are allowed, but read as 1.5 for a weight, where 1500 kg exceed the
    // limit of 1000.
    if (!dezimal || !tausend || !RegelPruefen(regel, *tausend).empty())
        return {};
    return Zitat(text) + " ist mehrdeutig: " + Grenze(*dezimal) + " oder " + Grenze(*tausend)
        + "? Den Dezimalwert mit Komma schreiben („" + mitKomma + "“), den Tausender ohne Punkt („" + ohnePunkt + "“).";
}

// Keeps the promise of Gelesen that a missing value comes with a message, so the text passed must
// not be empty. T cannot be deduced from a string and has to be named at the call.
template <class T> Gelesen<T> Fehlschlag(std::string meldung)
{
    return { std::nullopt, std::move(meldung) };
}

} // namespace

// The first broken condition decides the reason: 0.5 for a duration is reported as not whole, not
// as too small. The reasons begin with a verb, so that a caller can put the quoted input in front.
std::string RegelPruefen(const Feldregel &regel, double wert)
{
    // Must come first: infinity equals its own floor and would pass the test for whole numbers.
    if (!std::isfinite(wert))
        return "ist keine endliche Zahl.";
    if (regel.Ganzzahlig && wert != std::floor(wert))
        return "muss eine ganze Zahl sein.";
    if (regel.MindestensAusgeschlossen && !(wert > regel.Mindestens))
        return "muss größer als " + Grenze(regel.Mindestens) + " sein.";
    if (!regel.MindestensAusgeschlossen && !(wert >= regel.Mindestens))
        return regel.Mindestens == 0 ? std::string("darf nicht negativ sein.")
                                     : "muss mindestens " + Grenze(regel.Mindestens) + " sein.";
    if (!(wert <= regel.Hoechstens))
        return "darf höchstens " + Grenze(regel.Hoechstens) + " sein.";
    return {};
}

Gelesen<double> ZahlLesen(const Feldregel &regel, std::string_view text, bool nurPunkt)
{
    const std::string_view t = OhneRandleerzeichen(text);
    if (t.empty())
        return Fehlschlag<double>("Bitte eine Zahl eingeben.");
    // The minus is split off only to give a better reason later; no text with a sign is accepted.
    // A plus stays in the text and makes it "keine Zahl".
    const bool negativ = t.front() == '-';
    Stellen stellen = Stellen::Passend;
    const std::optional<double> wert = DezimalWert(negativ ? t.substr(1) : t, stellen);
    // Both digit limits also leave the value empty, so they are asked before the general failure,
    // which would otherwise hide the precise reason.
    if (stellen == Stellen::ZuViele)
        return Fehlschlag<double>(Zitat(t) + " hat zu viele Stellen (höchstens 15).");
    if (stellen == Stellen::ZuVieleNachkomma)
        return Fehlschlag<double>(Zitat(t) + " hat zu viele Nachkommastellen (höchstens 22).");
    if (!wert)
        return Fehlschlag<double>(Zitat(t) + " ist keine Zahl.");
    // A negative text is refused in any case, so asking which of two readings was meant would be
    // pointless.
    if (!negativ && !nurPunkt) {
        if (std::string frage = Mehrdeutig(regel, t); !frage.empty())
            return Fehlschlag<double>(std::move(frage));
    }
    if (negativ) {
        // A negative value gets the rule's reason; "-0" breaks none but is still written with a sign.
        const std::string grund = RegelPruefen(regel, -*wert);
        return Fehlschlag<double>(Zitat(t) + " " + (grund.empty() ? std::string("darf kein Vorzeichen haben.") : grund));
    }
    if (std::string grund = RegelPruefen(regel, *wert); !grund.empty())
        return Fehlschlag<double>(Zitat(t) + " " + grund);
    return { *wert, {} };
}

Gelesen<std::int32_t> UhrzeitLesen(std::string_view text)
{
    const std::string_view t = OhneRandleerzeichen(text);
    // Every failure gives the same message, which shows the whole trimmed text and the expected
    // form; only an empty text is worded differently, as there is nothing to quote.
    const auto falsch = [&] {
        return Fehlschlag<std::int32_t>((t.empty() ? std::string("Keine Uhrzeit") : Zitat(t) + " ist keine Uhrzeit")
            + ": erwartet wird SS:MM von 00:00 bis 23:59, nach Mitternacht mit „(+1)“ dahinter.");
    };
    const std::size_t doppelpunkt = t.find(':');
    if (doppelpunkt == std::string_view::npos || doppelpunkt == 0 || doppelpunkt > 2)
        return falsch();
    const std::string_view stundenText = t.substr(0, doppelpunkt);
    std::string_view rest = t.substr(doppelpunkt + 1);
    // The size is tested before the two characters are read. Minutes need both digits, so "8:05"
    // is a time and "8:5" is not.
    if (rest.size() < 2 || !Ziffer(rest[0]) || !Ziffer(rest[1]))
        return falsch();
    int stunden = 0;
    for (char c : stundenText) {
        if (!Ziffer(c))
            return falsch();
        stunden = stunden * 10 + (c - '0');
    }
    const int minuten = (rest[0] - '0') * 10 + (rest[1] - '0');
    if (stunden > 23 || minuten > 59)
        return falsch();
    // Whatever follows the two minute digits must be a day mark. The third digit of "20:155" ends
    // up here and is refused because it isn't one.
    rest = OhneRandleerzeichen(rest.substr(2));
    int tag = 0;
    if (!rest.empty()) {
        const bool klammer = rest.front() == '(';
        if (klammer) {
            // A lone "(" fails here since its last character is also the opening one. So at least
            // two characters remain, and the size minus 2 below cannot wrap around.
            if (rest.back() != ')')
                return falsch();
            rest = OhneRandleerzeichen(rest.substr(1, rest.size() - 2));
        }
        // "+0" is not accepted; the first day is written without a mark. The limit of 6 keeps the
        // largest result at 6 · 1440 + 1439 = 10079 minutes.
        if (rest.size() != 2 || rest[0] != '+' || rest[1] < '1' || rest[1] > '6')
            return falsch();
        tag = rest[1] - '0';
    }
    // "01:40 (+1)" gives 1440 + 60 + 40 = 1540.
    return { tag * 24 * 60 + stunden * 60 + minuten, {} };
}

// The inverse of UhrzeitLesen: 1540 splits into day 1 and 100 minutes, hence "01:40 (+1)". The
// minutes must not be negative, because the remainder would be negative too and yield characters
// that are no digits.
std::string Uhrzeit(std::int32_t minuten)
{
    const std::int32_t tag = minuten / (24 * 60);
    const std::int32_t imTag = minuten % (24 * 60);
    const int h = imTag / 60;
    const int m = imTag % 60;
    std::string s;
    s += static_cast<char>('0' + h / 10);
    s += static_cast<char>('0' + h % 10);
    s += ':';
    s += static_cast<char>('0' + m / 10);
    s += static_cast<char>('0' + m % 10);
    if (tag > 0)
        s += " (+" + std::to_string(tag) + ")";
    return s;
}

std::optional<Tagesfrage> TagFragen(std::int32_t zeit, std::int32_t vorher, std::string_view vorherName)
{
    const std::int32_t abstand = vorher - zeit;
    // A distance of exactly 12 hours raises no question, nor does a time after `vorher`, whose
    // distance is negative.
    if (abstand <= TagesfrageAbstand)
        return std::nullopt;
    constexpr std::int32_t Tag = 24 * 60;
    // Rounds up to the fewest days that bring the distance to 12 hours or less. For 00:30 after
    // 20:00 it is 1170 minutes: (1170 − 720 + 1439) / 1440 = 1, so 00:30 (+1) is meant. After
    // 16:00 (+1) it is 2370 minutes and the result is 2, as one day would still leave 930.
    const std::int32_t tage = (abstand - TagesfrageAbstand + Tag - 1) / Tag;
    const std::int32_t gemeint = zeit + tage * Tag;
    // UhrzeitLesen takes no day beyond +6, so the user could not enter the suggested time.
    if (gemeint / Tag > 6)
        return std::nullopt;
    std::string text = "liegt " + std::to_string(abstand / 60) + " Std.";
    if (abstand % 60 != 0)
        text += " " + std::to_string(abstand % 60) + " Min.";
    text += " vor " + std::string(vorherName) + " – gemeint " + Uhrzeit(gemeint) + "?";
    return Tagesfrage { std::move(text), gemeint };
}

std::string SzenarioPruefen(const Szenario &s)
{
    if (s.Getraenke.empty())
        return "Das Szenario hat kein Getränk.";
    // Reading the first drink needs the test for an empty list above.
    std::int32_t erstes = s.Getraenke.front().Beginn;
    std::int32_t letztes = erstes;
    // The drinks may stand in any order, and the one that ends last need not be the one that
    // begins last, so both ends are searched over all of them.
    for (const Getraenk &g : s.Getraenke) {
        erstes = std::min(erstes, g.Beginn);
        letztes = std::max(letztes, g.Beginn + g.Dauer);
    }
    // The constant counts steps of 0.1 min, so a tenth of it is minutes. The messages name 48
    // hours in fixed words and have to be changed together with it.
    if (letztes - erstes > WerkstattHoechstSchritte / 10)
        return "Das letzte Getränk endet " + Uhrzeit(letztes) + ", mehr als 48 Stunden nach dem Beginn des ersten um "
            + Uhrzeit(erstes) + "; gerechnet werden höchstens 48 Stunden.";
    return {};
}

std::string Feldmeldung(std::string_view feld, std::string_view meldung)
{
    return std::string(feld) + ": " + std::string(meldung);
}

Gelesen<Getraenk> GetraenkLesen(std::string_view text)
{
    // There is one slot more than a valid text has parts. Five parts are still collected and then
    // refused by the count below; a sixth is stopped in the loop.
    std::array<std::string_view, 5> teile {};
    std::size_t anzahl = 0;
    std::string_view rest = text;
    while (true) {
        const std::size_t strich = rest.find('/');
        // Stands before the store, since writing first would run past the end of the array.
        if (anzahl == teile.size())
            return Fehlschlag<Getraenk>(
                Zitat(text) + " hat zu viele Teile: erwartet wird BEGINN/DAUER/MENGE, etwa 20:15/30/bier05.");
        teile[anzahl++] = rest.substr(0, strich);
        if (strich == std::string_view::npos)
            break;
        rest = rest.substr(strich + 1);
    }
    if (anzahl < 3 || anzahl > 4)
        return Fehlschlag<Getraenk>(Zitat(text)
            + " ist kein Getränk: erwartet wird BEGINN/DAUER/MENGE mit MENGE als 20g, 500ml/5% oder dem Kurznamen"
              " eines Getränks, etwa 20:15/30/bier05.");

    Getraenk g;
    const Gelesen<std::int32_t> beginn = UhrzeitLesen(teile[0]);
    if (!beginn.Wert)
        return Fehlschlag<Getraenk>(Feldmeldung("Beginn", beginn.Meldung));
    g.Beginn = *beginn.Wert;
    const Gelesen<double> dauer = ZahlLesen(Felder::Dauer, teile[1]);
    if (!dauer.Wert)
        return Fehlschlag<Getraenk>(Feldmeldung(Felder::Dauer.Name, dauer.Meldung));
    // The rule for the duration admits only whole numbers from 1 to 2880, so the cast loses
    // nothing and cannot overflow.
    g.Dauer = static_cast<std::int32_t>(*dauer.Wert);

    const std::string_view menge = OhneRandleerzeichen(teile[2]);
    // The text must be longer than the ending. That leaves at least one character for the number
    // and makes reading the second to last one valid for "g".
    const auto endung = [](std::string_view t, std::string_view e) {
        return t.size() > e.size() && t.substr(t.size() - e.size()) == e;
    };
    if (anzahl == 3) {
        for (const Getraenkeart &art : Getraenkearten) {
            // Short names are compared exactly, including case, and before the grams, so a known
            // name always wins over a reading as an amount.
            if (menge == art.Kurzname) {
                g.Name = art.Name;
                g.Milliliter = art.Milliliter;
                g.Volumenprozent = art.Volumenprozent;
                return { g, {} };
            }
        }
        // "20g" and "20 g", but not a word that happens to end in "g".
        const bool gramm = endung(menge, "g")
            && (Ziffer(menge[menge.size() - 2]) || menge[menge.size() - 2] == ' '
                || menge[menge.size() - 2] == ',' || menge[menge.size() - 2] == '.');
        // The names are collected from the same table that is searched above, so the message
        // follows any change to it. "500ml" without its strength also ends here.
        if (!gramm) {
            std::string namen;
            for (const Getraenkeart &art : Getraenkearten)
                namen.append(namen.empty() ? "" : ", ").append(art.Kurzname);
            return Fehlschlag<Getraenk>(Feldmeldung("Menge",
                Zitat(menge) + " ist keine Menge: erwartet wird Gramm wie „20g“, Milliliter mit Alkoholgehalt wie "
                    "„500ml/5%“ oder einer der Kurznamen " + namen + "."));
        }
        // The blank that "20 g" leaves behind is trimmed by ZahlLesen. "1.000g" is refused as
        // ambiguous, because 1000 g keep the rule.
        const Gelesen<double> wert = ZahlLesen(Felder::Gramm, menge.substr(0, menge.size() - 1));
        if (!wert.Wert)
            return Fehlschlag<Getraenk>(Feldmeldung(Felder::Gramm.Name, wert.Meldung));
        g.Gramm = *wert.Wert;
        return { g, {} };
    }
    const std::string_view prozent = OhneRandleerzeichen(teile[3]);
    // The slash inside "500ml/5%" was taken as a separator, so the message joins the two parts
    // again to show the amount as it was typed.
    if (!endung(menge, "ml") || !endung(prozent, "%"))
        return Fehlschlag<Getraenk>(Feldmeldung("Menge",
            Zitat(std::string(menge) + "/" + std::string(prozent))
                + " ist keine Menge: erwartet wird Milliliter mit Alkoholgehalt wie „500ml/5%“."));
    const Gelesen<double> ml = ZahlLesen(Felder::Milliliter, menge.substr(0, menge.size() - 2));
    if (!ml.Wert)
        return Fehlschlag<Getraenk>(Feldmeldung(Felder::Milliliter.Name, ml.Meldung));
    // "5.000%" is read as 5, since 5000 would exceed the limit of 100, whereas "1.000ml" is
    // refused as ambiguous.
    const Gelesen<double> vol = ZahlLesen(Felder::Volumenprozent, prozent.substr(0, prozent.size() - 1));
    if (!vol.Wert)
        return Fehlschlag<Getraenk>(Feldmeldung(Felder::Volumenprozent.Name, vol.Meldung));
    g.Milliliter = *ml.Wert;
    g.Volumenprozent = *vol.Wert;
    return { g, {} };
}

} // namespace pegel
