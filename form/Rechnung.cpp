/*
 * Freezes one calculation into a record and prepares what a chart needs from it: a name, a title,
 * four labelled marks and the readings under a pointer. Marks take their wording from the window's
 * own captions and formatted readouts, so chart and window agree. For pointer readings, a minute
 * is first turned into a sample number, which then selects the values and the time text.
 */
#include "form/Rechnung.h"

#include "form/Festtexte.h"

#include <algorithm>
#include <cmath>

namespace pegel {

namespace {

constexpr std::string_view Promillezeichen = " ‰";

// The result is a view into the caller's characters and lives no longer than they do. Text of
// blanks alone becomes empty.
std::string_view OhneBlanks(std::string_view text)
{
    while (text.starts_with(' '))
        text.remove_prefix(1);
    while (text.ends_with(' '))
        text.remove_suffix(1);
    return text;
}

// A row caption of the results without its " :" (and the hyphen where it is split over two labels).
std::string_view Zeilenname(std::string_view text)
{
    // The order matters: outer blanks hide the colon, and blanks before the colon hide the hyphen.
    // "Wort- :" becomes "Wort-" and then "Wort".
    text = OhneBlanks(text);
    if (text.ends_with(':'))
        text.remove_suffix(1);
    text = OhneBlanks(text);
    if (text.ends_with('-'))
        text.remove_suffix(1);
    return text;
}

std::string Markentext(std::string_view name, std::string_view zeit, std::string_view wert)
{
    std::string text(name);
    text += ' ';
    text += OhneBlanks(zeit);
    text += " · ";
    text += OhneBlanks(wert);
    text += Promillezeichen;
    return text;
}

// Cuts the ending once at most and compares case exactly: "A.DAT" gives "A", while "a.dat" stays
// whole.
std::string Ohne(std::string text, std::string_view ende)
{
    if (text.ends_with(ende))
        text.erase(text.size() - ende.size());
    return text;
}

} // namespace

void RechnungFesthalten(
    Rechnung &r, std::uint64_t nummer, const Modellzustand &z, const Auswertung &a, const Ergebnistexte &texte)
{
    r.Nummer = nummer;
    r.Magen = z.MagenVerlauf;
    r.Blut = z.BlutVerlauf;
    r.Promille = z.PromilleVerlauf;
    r.Werte = a;
    r.Texte = texte;
    r.Trinkdauer = z.Trinkdauer;
    r.Alkoholmenge = z.Alkoholmenge;
    r.Gewicht = z.Gewicht;
    r.Resorbtionsdefizit = z.Resorbtionsdefizit;
    r.Maennlich = z.Maennlich;
    r.MyGewichtsabhaengig = z.MyGewichtsabhaengig;
    r.Fluessigkeitsfaktor = z.Fluessigkeitsfaktor;
    r.My = z.My;
    r.DatenDateiName = z.DatenDateiName;
    r.Name = Ohne(z.DatenDateiName, ".DAT") + (z.MyGewichtsabhaengig ? " · my gewichtsabhängig" : " · my konstant");
    r.Titel = "Blutalkoholverlauf: " + std::to_string(z.Gewicht) + " kg, " + (z.Maennlich ? "männlich" : "weiblich")
        + ", " + std::to_string(z.Alkoholmenge) + " g Alkohol in " + std::to_string(z.Trinkdauer)
        + " Min., Resorbtionsdefizit " + std::to_string(z.Resorbtionsdefizit) + " %";
}

std::array<Marke, AnzahlMarken> Marken(const Rechnung &r)
{
    const Auswertung &a = r.Werte;
    const Ergebnistexte &t = r.Texte;
    // The halves join without a blank because the first one's hyphen has just been dropped.
    const std::string maximum = std::string(Zeilenname(Festtext::Label8)) + std::string(Zeilenname(Festtext::Label9));
    const std::string_view ende = Zeilenname(Festtext::Label7);
    const std::string_view fahren = Zeilenname(Festtext::Label10);
    const std::string_view nuechtern = Zeilenname(Festtext::Label11);
    const std::string nichtUnter = std::string(": keine Marke, bis 15 : 00 nicht unter ");
    const std::string anzeige = " (Anzeige „" + std::string(OhneBlanks(Texte::NichtUnterschritten)) + "“)";

    std::array<Marke, AnzahlMarken> m {};
    m[0].Art = Markenart::Trinkende;
    m[0].Minute = a.TEnde;
    // PEnde is empty when the drinking time lies outside minutes 0 to 900. Minute is set
    // regardless, but the mark then carries a Grund instead of a Text.
    if (a.PEnde) {
        m[0].Vorhanden = true;
        m[0].Promille = *a.PEnde;
        m[0].Text = Markentext(ende, t.LTEnde, t.LPEnde);
    } else {
        m[0].Grund = std::string(ende) + ": keine Marke, das Trinkende " + std::string(OhneBlanks(t.LTEnde))
            + " liegt außerhalb der 15 berechneten Stunden (Anzeige „" + std::string(OhneBlanks(t.LPEnde)) + "“)";
    }

    m[1].Art = Markenart::Maximum;
    m[1].Vorhanden = true;
    m[1].Minute = a.Tmax;
    m[1].Promille = a.Pmax;
    m[1].Text = Markentext(maximum, t.LTmax, t.LPmax);

    // The two limits: on the limit's line, at the first minute below it after the maximum.
    const auto grenze = [&](Marke &marke, Markenart art, const Bezugslinie &linie, std::string_view name,
                            const std::optional<std::int32_t> &minute, std::string_view zeit, std::string_view wert,
                            std::string_view grenzwert) {
        marke.Art = art;
        // The height is the limit itself, not the sample found, which already lies slightly below
        // it. It is set even when the mark is absent.
        marke.Promille = linie.Promille;
        if (minute) {
            marke.Vorhanden = true;
            marke.Minute = *minute;
            marke.Text = Markentext(name, zeit, wert);
        } else {
            marke.Grund = std::string(name) + nichtUnter + std::string(grenzwert) + " ‰" + anzeige;
        }
    };
    // Relies on the order of Bezugslinien. The limit is also spelled out here for the reason text,
    // so a changed limit must be changed here too.
    grenze(m[2], Markenart::Fahrtuechtigkeit, Bezugslinien[0], fahren, a.T029, t.LT029, Festtext::LP029, "0,29");
    grenze(m[3], Markenart::Ernuechterung, Bezugslinien[1], nuechtern, a.T000, t.LT000, Festtext::LPNuechtern, "0,005");
    return m;
}

// Hours as the table's time column has them, two decimals with ties away from zero: sample i is
// i / 600 hours, so i / 6 hundredths; the minute with its tenth.
std::string AbleseZeit(int probe)
{
    // Adding half the divisor rounds ties up, which is right only for samples from 0 on. Sample
    // 5559 is 926.5 hundredths, so 927: "9.27 h, Minute 555.9".
    const int hundertstel = (probe + 3) / 6;
    std::string text = std::to_string(hundertstel / 100) + ".";
    const int rest = hundertstel % 100;
    // Writing both digits separately keeps a leading zero, as in "1.05".
    text += static_cast<char>('0' + rest / 10);
    text += static_cast<char>('0' + rest % 10);
    text += " h, Minute " + std::to_string(probe / 10) + "." + std::to_string(probe % 10);
    return text;
}

Ablesung Ablesen(const Rechnung &r, int probe)
{
    // Samples outside the course read as its first or last one. The initialiser below must follow
    // Ablesung's member order.
    const auto i = static_cast<std::size_t>(std::clamp(probe, 0, AnzahlSchritte));
    return { std::string(OhneBlanks(WertZelle(r.Promille[i]))), std::string(OhneBlanks(WertZelle(r.Magen[i]))),
        std::string(OhneBlanks(WertZelle(r.Blut[i]))) };
}

int ProbeBei(double minute)
{
    // Negated so that NaN also lands on sample 0.
    if (!(minute > 0))
        return 0;
    const double probe = std::round(minute * 10.0);
    // The bound is checked before the cast, since converting a double too large for int is
    // undefined. Minute 12.34 gives sample 123.
    return probe >= AnzahlSchritte ? AnzahlSchritte : static_cast<int>(probe);
}

} // namespace pegel
