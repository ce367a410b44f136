/*
 * Writes a finished back-calculation as text or as JSON and supplies the model values that can
 * stand beside it. Both writers take the case, the result of its rules and an optional model, and
 * compute none of the rules again, so the case and the result must belong together.
 * RueckrechnungsmodellBerechnen fills that optional model by running the scenario at the two times
 * of the case. Without a model the text leaves its paragraph out, while the JSON keeps the key
 * with null.
 */
#include "werkstatt/Rueckrechnungsausgabe.h"

#include "model/Fehler.h"
#include "output/Textspalte.h"
#include "werkstatt/Abendlauf.h"
#include "werkstatt/Anpassung.h"
#include "werkstatt/SzenarioJson.h"

#include <algorithm>

namespace pegel {

namespace {

Json Zeitpunkt(std::int32_t minute)
{
    Json j;
    j["uhrzeit"] = Uhrzeit(minute);
    j["minute"] = minute;
    return j;
}

Json Wert(const Rueckrechnungswert &w)
{
    Json j;
    j["promille"] = w.Promille;
    j["text"] = w.Text;
    j["bis"] = Zeitpunkt(w.Bis);
    j["satz"] = w.Satz;
    return j;
}

std::string Einheit(Probenart art)
{
    return art == Probenart::Serum ? " g/L (Serum)" : " ‰";
}

// Where the model's value at the offence lies against the rules' range.
std::string Lage(double modell, const Rueckrechnung &r)
{
    // The comparison uses the unrounded limits, not their shown text. With a minimum of 1.098,
    // shown as "1,09", a model value of 1.092 is also shown as "1,09" and still counts as below. A
    // value equal to a limit counts as between.
    if (modell < r.Mindestwert.Promille)
        return "unter dem Mindestwert";
    if (modell > r.Hoechstwert.Promille)
        return "über dem Höchstwert";
    return "zwischen Mindest- und Höchstwert";
}

} // namespace

Rueckrechnungsmodell RueckrechnungsmodellBerechnen(const Szenario &s, const Rueckrechnungsfall &fall)
{
    // The scenario must have a drink, since front() is read before the loop. The drinks may stand
    // in any order.
    std::int32_t beginn = s.Getraenke.front().Beginn;
    for (const Getraenk &g : s.Getraenke)
        beginn = std::min(beginn, g.Beginn);
    // The minutes are multiplied by ten because the limit counts steps. A sample at exactly the
    // limit still passes.
    if ((fall.Probe - beginn) * 10 > WerkstattHoechstSchritte)
        throw Fehler("Die Blutprobe um " + Uhrzeit(fall.Probe)
            + " liegt mehr als 48 Stunden nach dem ersten Getränk des Szenarios; so weit rechnet das Modell nicht");
    Szenario mitZeiten = s;
    // The scenario's own measured values are replaced in the copy, so the caller's scenario stays
    // unchanged. The two zeros only fill the measured field; what is read back is the model's
    // value, by position: offence first, sample second.
    mitZeiten.Messwerte = { Messwert { fall.Tat, 0, Messart::Blut }, Messwert { fall.Probe, 0, Messart::Blut } };
    const std::vector<Messpunkt> punkte = MesspunkteBerechnen(mitZeiten);
    return { s.Name, punkte[0].Modell, punkte[1].Modell };
}

std::int32_t LetztesTrinkende(const Szenario &s)
{
    std::int32_t ende = s.Getraenke.front().Beginn + s.Getraenke.front().Dauer;
    // The drink that begins last need not end last: one from 1200 lasting 120 minutes ends at
    // 1320, after one from 1260 lasting 15.
    for (const Getraenk &g : s.Getraenke)
        ende = std::max(ende, g.Beginn + g.Dauer);
    return ende;
}

std::string_view ProbenartName(Probenart art)
{
    return art == Probenart::Serum ? "serum" : "blut";
}

std::string RueckrechnungText(
    const Rueckrechnungsfall &fall, const Rueckrechnung &r, const std::optional<Rueckrechnungsmodell> &modell)
{
    constexpr std::size_t beschriftung = 24; // characters
    std::string text = "Rückrechnung auf die Tatzeit\n";
    text += Spalte("Blutprobe", beschriftung) + Spalte(Uhrzeit(fall.Probe), 12) + r.Probentext + Einheit(fall.Art)
        + "\n";
    // This row has no time, so its label spans both columns, 24 + 12 characters, and the value
    // lines up with the measured one above.
    if (fall.Art == Probenart::Serum)
        text += Spalte("im Vollblut", beschriftung + 12) + r.Rechentext + " ‰ (÷ 1,2, abgerundet)\n";
    text += Spalte("Tat", beschriftung) + Uhrzeit(fall.Tat) + "\n";
    text += Spalte("Trinkende", beschriftung) + Uhrzeit(fall.Trinkende) + "\n";
    text += Spalte("zwei Stunden danach", beschriftung) + Uhrzeit(r.FensterEnde)
        + (r.TatImFenster ? " (die Tat liegt in diesen zwei Stunden)" : "") + "\n\n";
    text += Spalte("Mindestwert", beschriftung) + Spalte(r.Mindestwert.Text + " ‰", 12) + "zurück bis "
        + Uhrzeit(r.Mindestwert.Bis) + "\n";
    text += Spalte("wahrscheinlicher Wert", beschriftung) + Spalte(r.Wahrscheinlich.Text + " ‰", 12) + "zurück bis "
        + Uhrzeit(r.Wahrscheinlich.Bis) + "\n";
    text += Spalte("Höchstwert", beschriftung) + Spalte(r.Hoechstwert.Text + " ‰", 12) + "zurück bis "
        + Uhrzeit(r.Hoechstwert.Bis) + "\n\n";
    if (!r.Umrechnung.empty())
        text += r.Umrechnung + "\n";
    text += r.Mindestwert.Satz + "\n" + r.Wahrscheinlich.Satz + "\n" + r.Hoechstwert.Satz + "\n";
    if (modell)
        text += "\nDas Modell des Szenarios „" + modell->Szenario + "“ rechnet zur Tat " + Promilletext(modell->Tat)
            + " ‰, " + Lage(modell->Tat, r) + ", und zur Probe " + Promilletext(modell->Probe) + " ‰ (gemessen "
            + r.Probentext + (fall.Art == Probenart::Serum ? " g/L im Serum" : " ‰ im Vollblut") + ").\n";
    return text;
}

std::string RueckrechnungJson(
    const Rueckrechnungsfall &fall, const Rueckrechnung &r, const std::optional<Rueckrechnungsmodell> &modell)
{
    Json j;
    // A reference into j, so what is written to o lands in the document; j gets no other key while
    // o is in use.
    Json &o = j["rueckrechnung"];
    // The sample's fields join the object that already holds its clock text and minute.
    Json probe = Zeitpunkt(fall.Probe);
    probe["art"] = ProbenartName(fall.Art);
    probe["messwert"] = fall.Messwert;
    probe["text"] = r.Probentext;
    probe["promille"] = r.Probenpromille;
    probe["rechenpromille"] = r.Rechenpromille;
    o["probe"] = std::move(probe);
    // Whole blood needs no conversion, which the file shows as null instead of an empty string.
    o["umrechnung"] = r.Umrechnung.empty() ? Json(nullptr) : Json(r.Umrechnung);
    o["tat"] = Zeitpunkt(fall.Tat);
    o["trinkende"] = Zeitpunkt(fall.Trinkende);
    o["fenster"] = { { "beginn", Zeitpunkt(r.FensterBeginn) }, { "ende", Zeitpunkt(r.FensterEnde) } };
    o["tatImFenster"] = r.TatImFenster;
    o["mindestwert"] = Wert(r.Mindestwert);
    o["wahrscheinlich"] = Wert(r.Wahrscheinlich);
    o["hoechstwert"] = Wert(r.Hoechstwert);
    if (modell)
        o["modell"] = { { "szenario", modell->Szenario }, { "tatPromille", modell->Tat },
            { "probePromille", modell->Probe }, { "lage", Lage(modell->Tat, r) } };
    else
        o["modell"] = nullptr;
    return JsonText(j) + "\n";
}

} // namespace pegel
