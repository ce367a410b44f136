#include "werkstatt/Rueckrechnungsausgabe.h"

#include "output/Textspalte.h"
#include "werkstatt/SzenarioJson.h"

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
    j["text"] = Promilletext(w.Promille);
    j["bis"] = Zeitpunkt(w.Bis);
    j["satz"] = w.Satz;
    return j;
}

std::string Einheit(Probenart art)
{
    return art == Probenart::Serum ? " g/L (Serum)" : " ‰";
}

} // namespace

std::string_view ProbenartName(Probenart art)
{
    return art == Probenart::Serum ? "serum" : "blut";
}

std::string RueckrechnungText(const Rueckrechnungsfall &fall, const Rueckrechnung &r)
{
    constexpr std::size_t beschriftung = 24; // characters
    std::string text = "Rückrechnung auf die Tatzeit\n";
    text += Spalte("Blutprobe", beschriftung) + Spalte(Uhrzeit(fall.Probe), 12) + Promilletext(fall.Messwert)
        + Einheit(fall.Art) + "\n";
    text += Spalte("Tat", beschriftung) + Uhrzeit(fall.Tat) + "\n";
    text += Spalte("Trinkende", beschriftung) + Uhrzeit(fall.Trinkende) + "\n";
    text += Spalte("zwei Stunden danach", beschriftung) + Uhrzeit(r.FensterEnde)
        + (r.TatImFenster ? " (die Tat liegt in diesen zwei Stunden)" : "") + "\n\n";
    text += Spalte("Mindestwert", beschriftung) + Spalte(Promilletext(r.Mindestwert.Promille) + " ‰", 12)
        + "zurück bis " + Uhrzeit(r.Mindestwert.Bis) + "\n";
    text += Spalte("wahrscheinlicher Wert", beschriftung) + Spalte(Promilletext(r.Wahrscheinlich.Promille) + " ‰", 12)
        + "zurück bis " + Uhrzeit(r.Wahrscheinlich.Bis) + "\n";
    text += Spalte("Höchstwert", beschriftung) + Spalte(Promilletext(r.Hoechstwert.Promille) + " ‰", 12) + "zurück bis "
        + Uhrzeit(r.Hoechstwert.Bis) + "\n\n";
    if (!r.Umrechnung.empty())
        text += r.Umrechnung + "\n";
    text += r.Mindestwert.Satz + "\n" + r.Wahrscheinlich.Satz + "\n" + r.Hoechstwert.Satz + "\n";
    return text;
}

std::string RueckrechnungJson(const Rueckrechnungsfall &fall, const Rueckrechnung &r)
{
    Json j;
    Json &o = j["rueckrechnung"];
    Json probe = Zeitpunkt(fall.Probe);
    probe["art"] = ProbenartName(fall.Art);
    probe["messwert"] = fall.Messwert;
    probe["promille"] = r.Probenpromille;
    o["probe"] = std::move(probe);
    o["umrechnung"] = r.Umrechnung.empty() ? Json(nullptr) : Json(r.Umrechnung);
    o["tat"] = Zeitpunkt(fall.Tat);
    o["trinkende"] = Zeitpunkt(fall.Trinkende);
    o["fenster"] = { { "beginn", Zeitpunkt(r.FensterBeginn) }, { "ende", Zeitpunkt(r.FensterEnde) } };
    o["tatImFenster"] = r.TatImFenster;
    o["mindestwert"] = Wert(r.Mindestwert);
    o["wahrscheinlich"] = Wert(r.Wahrscheinlich);
    o["hoechstwert"] = Wert(r.Hoechstwert);
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace pegel
