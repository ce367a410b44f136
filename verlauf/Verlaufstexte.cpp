/*
 * Turns one finished calculation into the words the chart shows for it: the course's name, the
 * picture's title, the four marks and the reading at a sample. Labels take the wording the window
 * already shows, while a mark's height comes from the course itself, looked up through ProbeBei,
 * which also keeps the index within the samples. Window texts pass through Dezimalkomma before
 * they become a label or a reading. The functions keep no state, so they can be called in any
 * order.
 */
#include "verlauf/Verlaufstexte.h"

#include "form/Festtexte.h"
#include "output/ZeitText.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace pegel {

namespace {

// The result is a view into the caller's text, so it must not outlive that text; a text of blanks
// alone comes back empty.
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
    text = OhneBlanks(text);
    if (text.ends_with(':'))
        text.remove_suffix(1);
    // The second trim is needed because a blank often stands before the colon: "Maxi- :" becomes
    // "Maxi- ", then "Maxi-", and only then can the hyphen be found at the end.
    text = OhneBlanks(text);
    if (text.ends_with('-'))
        text.remove_suffix(1);
    return text;
}

// Joins caption, time and value: "Trinkende", " 2 : 00" and "0.99" give "Trinkende 2 : 00 · 0,99
// ‰".
std::string Markentext(std::string_view name, std::string_view zeit, std::string_view wert)
{
    return Dezimalkomma(
        std::string(name) + ' ' + std::string(OhneBlanks(zeit)) + " · " + std::string(OhneBlanks(wert)) + " ‰");
}

// Cuts the ending once and only at the very end, with case respected; a text without it comes back
// unchanged.
std::string Ohne(std::string text, std::string_view ende)
{
    if (text.ends_with(ende))
        text.erase(text.size() - ende.size());
    return text;
}

double KurveBei(const Rechnung &r, int minute)
{
    return r.Zustand.PromilleVerlauf[static_cast<std::size_t>(ProbeBei(minute))];
}

} // namespace

std::string Dezimalkomma(std::string text)
{
    const auto ziffer = [&](std::size_t i) { return std::isdigit(static_cast<unsigned char>(text[i])) != 0; };
    // The first and last characters lack a neighbour on one side, so the loop skips them; i + 1 <
    // size() also holds for an empty text, where size() - 1 would wrap. "1.2.3" becomes "1,2,3",
    // while ".5" stays.
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == '.' && ziffer(i - 1) && ziffer(i + 1))
            text[i] = ',';
    return text;
}

std::string Kurvenname(const Rechnung &r)
{
    const Modellzustand &z = r.Zustand;
    return Ohne(z.DatenDateiName, ".DAT") + (z.MyGewichtsabhaengig ? " · my gewichtsabhängig" : " · my konstant");
}

std::string Bildtitel(const Rechnung &r)
{
    const Modellzustand &z = r.Zustand;
    return "Blutalkoholverlauf: " + std::to_string(z.Gewicht) + " kg, " + (z.Maennlich ? "männlich" : "weiblich") + ", "
        + std::to_string(z.Alkoholmenge) + " g Alkohol in " + std::to_string(z.Trinkdauer)
        + " Min., Resorbtionsdefizit " + std::to_string(z.Resorbtionsdefizit) + " %";
}

std::array<Marke, AnzahlMarken> Marken(const Rechnung &r)
{
    const Auswertung &a = r.Werte;
    const Ergebnistexte &t = r.Texte;
    // The caption is split over two labels; Zeilenname drops the hyphen, so the halves join into
    // one word.
    const std::string maximum = std::string(Zeilenname(Festtext::Label8)) + std::string(Zeilenname(Festtext::Label9));
    const std::string_view ende = Zeilenname(Festtext::Label7);

    std::array<Marke, AnzahlMarken> m {};
    m[0].Art = Markenart::Trinkende;
    m[0].Minute = a.TEnde;
    // Without a value at the end of drinking there is no mark, but Minute is filled all the same,
    // so callers must test Vorhanden first.
    if (a.PEnde) {
        m[0].Vorhanden = true;
        m[0].Promille = KurveBei(r, a.TEnde);
        m[0].Text = Markentext(ende, t.LTEnde, t.LPEnde);
    } else {
        m[0].Grund = std::string(ende) + ": keine Marke, das Trinkende " + std::string(OhneBlanks(t.LTEnde))
            + " liegt außerhalb der 15 berechneten Stunden (Anzeige „" + std::string(OhneBlanks(t.LPEnde)) + "“)";
    }

    m[1].Art = Markenart::Maximum;
    m[1].Vorhanden = true;
    m[1].Minute = a.Tmax;
    m[1].Promille = KurveBei(r, a.Tmax);
    m[1].Text = Markentext(maximum, t.LTmax, t.LPmax);

    // The two limits: on the course at the first minute below the limit after the maximum; none
    // where the course never reaches the limit, though the window shows a time there too.
    const auto grenze
        = [&](Marke &marke, Markenart art, std::string_view name, Erweitert grenzwert, std::string_view grenztext,
              const std::optional<std::int32_t> &minute, std::string_view zeit, std::string_view wert) {
              marke.Art = art;
              const std::string kopf = std::string(name) + ": keine Marke, ";
              // Tested before the minute, since a minute alone does not prove that the limit was
              // reached. The comparison is strict and made in Erweitert: a peak exactly at the
              // limit counts as reaching it.
              if (Erweitert(a.Pmax) < grenzwert) {
                  marke.Grund = kopf + "der Verlauf erreicht " + std::string(grenztext) + " ‰ nie (Anzeige „"
                      + std::string(OhneBlanks(zeit)) + "“)";
              } else if (minute) {
                  marke.Vorhanden = true;
                  marke.Minute = *minute;
                  marke.Promille = KurveBei(r, *minute);
                  marke.Text = Markentext(name, zeit, wert);
              } else {
                  marke.Grund = kopf + "bis 15 : 00 nicht unter " + std::string(grenztext) + " ‰ (Anzeige „"
                      + std::string(OhneBlanks(Texte::NichtUnterschritten)) + "“)";
              }
          };
    // For both limits the value in the label is a fixed text; Promille holds the course's own
    // value at that minute, which places the mark.
    grenze(m[2], Markenart::Fahrtuechtigkeit, Zeilenname(Festtext::Label10), Fahrgrenze, "0,29", a.T029, t.LT029,
        Festtext::LP029);
    grenze(m[3], Markenart::Ernuechterung, Zeilenname(Festtext::Label11), Nuechterngrenze, "0,005", a.T000, t.LT000,
        Festtext::LPNuechtern);
    return m;
}

// Hours as the table's time column has them, two decimals with ties away from zero: sample i is
// i / 600 hours, so i / 6 hundredths; the minute with its tenth.
std::string AbleseZeit(int probe)
{
    // Adding 3 before dividing by 6 rounds half up in whole numbers: sample 1210 gives 1213 / 6 =
    // 202, so "2,02 h, Minute 121,0", and sample 3 gives 0,01. Expects a sample that is not
    // negative, as nothing is clamped here.
    const int hundertstel = (probe + 3) / 6;
    std::string text = std::to_string(hundertstel / 100) + ",";
    const int rest = hundertstel % 100;
    // Written digit by digit to keep the leading zero: a rest of 2 must read "02", not "2".
    text += static_cast<char>('0' + rest / 10);
    text += static_cast<char>('0' + rest % 10);
    text += " h, Minute " + std::to_string(probe / 10) + "," + std::to_string(probe % 10);
    return text;
}

Ablesung Ablesen(const Rechnung &r, int probe)
{
    const auto i = static_cast<std::size_t>(std::clamp(probe, 0, AnzahlSchritte));
    const Modellzustand &z = r.Zustand;
    const auto zelle = [](double w) { return Dezimalkomma(std::string(OhneBlanks(WertZelle(w)))); };
    return { zelle(z.PromilleVerlauf[i]), zelle(z.MagenVerlauf[i]), zelle(z.BlutVerlauf[i]) };
}

int ProbeBei(double minute)
{
    // Written as a negation so that NaN also ends up at sample 0.
    if (!(minute > 0))
        return 0;
    const double probe = std::round(minute * 10.0);
    // The limit is checked while the value is still a double, so a huge or infinite minute never
    // reaches the cast to int. 121.06 becomes sample 1211.
    return probe >= AnzahlSchritte ? AnzahlSchritte : static_cast<int>(probe);
}

} // namespace pegel
