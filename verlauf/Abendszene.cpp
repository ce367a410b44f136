#include "verlauf/Abendszene.h"

#include "model/Sicherheitshinweis.h"
#include "verlauf/Szenenbau.h"
#include "werkstatt/Eingabe.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pegel {

namespace {

constexpr Farbe Fenstergrau { 150, 150, 190, 45 }; // the two hours after the end of drinking
constexpr Farbe Klammerton { 120, 30, 90, 255 };

// What stands in front of a legend entry.
enum class Muster { Linie, Flaeche, Punkt, Klammer };

struct Eintrag {
    std::string Text;
    bool Fett = false;
    Muster Art = Muster::Linie;
    Stift Strich;
    Farbe Fuellung;
    int Kurve = -1; // index of the course in the order, -1 for the other entries
    int Zeile = 0; // of the legend
    double X = 0; // pixels
};

// The evening's last sample's clock minute.
double Ende(const Abendverlauf &v)
{
    return v.Beginn + static_cast<double>(v.Promille.size() - 1) / 10.0;
}

class Abendanordnung : Szenenbau {
public:
    Abendanordnung(const Abendszenenauftrag &auftrag, const Textmass &mass)
        : Szenenbau(mass)
        , A(auftrag)
    { }

    Szene Anordnen();

private:
    double Y(double promille) const { return S.Y(promille); }
    double YRest(double rest) const
    {
        return S.Restfeld.Y + (S.RestOben - rest) / (S.RestOben - S.RestUnten) * S.Restfeld.Hoehe;
    }
    // x clamped into the plotting area.
    double XImFeld(double minute) const { return std::clamp(S.X(minute), S.Feld.X, S.Feld.Rechts()); }

    void Massnehmen();
    void Gitter();
    void Fenster();
    void Band();
    void Balken();
    void Kurven();
    void Messpunkte();
    void Klammer();
    void Klammerbeschriftungen();
    void Legende();

    const Abendszenenauftrag &A;
    const Abendkurve *Aktuell = nullptr;
    const Streuungsergebnis *B = nullptr; // the band, where it has minutes
    std::size_t BandMinuten = 0; // of the band drawn
    std::vector<double> Modell; // at each measured value
    Achse P;
    Achse T;
    std::vector<Eintrag> Eintraege;
    std::vector<std::string> Weitere;
    double LegendeOben = 0;
};

void Abendanordnung::Massnehmen()
{
    S.Breite = A.Breite;
    S.Hoehe = A.Hoehe;
    Pixel = Schriftpixel(A.Breite, A.Hoehe);
    H = Mass.Zeilenhoehe(Pixel);
    // The current scenario is the last; without a course (its inputs cannot be used) it has no band,
    // points or residuals.
    if (!A.Kurven.empty() && A.Kurven.back().Verlauf && !A.Kurven.back().Verlauf->Promille.empty())
        Aktuell = &A.Kurven.back();
    if (Aktuell && A.Band && !A.Band->Band.empty())
        B = A.Band.get();
    S.Titel = Aktuell ? "Blutalkoholverlauf des Abends: " + Aktuell->Name : "Blutalkoholverlauf des Abends";
    if (Aktuell)
        Modell = ModellBeiMesswerten(A);

    // The time from the earliest to the latest thing shown, at least half an hour.
    double von = std::numeric_limits<double>::infinity();
    double bis = -von;
    const auto zeit = [&](double minute) {
        von = std::min(von, minute);
        bis = std::max(bis, minute);
    };
    double oben = 0.0;
    for (const Abendkurve &k : A.Kurven) {
        if (!k.Verlauf || k.Verlauf->Promille.empty())
            continue;
        zeit(k.Verlauf->Beginn);
        zeit(Ende(*k.Verlauf));
        for (double w : k.Verlauf->Promille)
            oben = std::max(oben, std::min(w, Grenze));
        for (const Abendkurve::Balken &g : k.Getraenke) {
            zeit(g.Von);
            zeit(g.Bis);
        }
    }
    if (B) {
        zeit(B->Beginn);
        // Drawn until the unfavourable case is sober: the runs that end last hold their last sample,
        // just below the limit, and would otherwise stretch the time axis over a band of nothing.
        BandMinuten = B->Band.size();
        if (const std::optional<double> &nuechtern = B->T000.Perzentil[Ungunstig])
            BandMinuten = std::clamp<std::size_t>(
                static_cast<std::size_t>(std::max(0.0, *nuechtern - B->Beginn)) + 1, 1, B->Band.size());
        zeit(B->Beginn + static_cast<double>(BandMinuten - 1));
        for (std::size_t m = 0; m < BandMinuten; ++m)
            oben = std::max(oben, std::min(B->Band[m].back(), Grenze));
    }
    if (Aktuell)
        for (const Messwert &m : A.Messwerte) {
            zeit(m.Uhrzeit);
            oben = std::max(oben, std::min(BlutPromille(m), Grenze));
        }
    if (A.Klammer) {
        zeit(A.Tat);
        zeit(A.Klammer->FensterBeginn);
        zeit(A.Klammer->FensterEnde);
        oben = std::max(oben, A.Klammer->Hoechstwert.Promille);
    }
    if (!std::isfinite(von)) {
        von = 20 * 60;
        bis = von;
    }
    S.Von = von;
    S.Bis = std::max(bis, von + 30);

    // As the chart window's: from 0 at least up to the next reference line above the highest value.
    for (const Bezugslinie &linie : pegel::Bezugslinien)
        if (linie.Promille > oben) {
            oben = linie.Promille;
            break;
        }
    P = AchseUeber(0.0, oben);
    S.PUnten = P.Min;
    S.POben = P.Max;

    // The legend: the current scenario first, the others from the newest on, then what else is drawn.
    for (std::size_t i = A.Kurven.size(); i-- > 0;) {
        const Abendkurve &k = A.Kurven[i];
        const bool aktuell = &k == Aktuell;
        std::string text = k.Name;
        if (aktuell && A.Kurven.size() > 1)
            text += " (aktuell)";
        Eintraege.push_back({ text, aktuell, Muster::Linie, Kurvenstift(k.Farbe, aktuell), {}, static_cast<int>(i) });
    }
    const int farbe = Aktuell ? Aktuell->Farbe : 0;
    if (B) {
        Farbe ton = Kurvenfarbe(farbe, true);
        ton.A = BandAussen;
        Eintraege.push_back({ "90 % der Läufe (5.–95. Perzentil)", false, Muster::Flaeche, {}, ton, -1 });
        ton.A = BandInnen;
        Eintraege.push_back({ "50 % der Läufe (25.–75. Perzentil)", false, Muster::Flaeche, {}, ton, -1 });
        if (A.Ungunstig)
            Eintraege.push_back({ "Ungünstiger Fall (95. Perzentil)", false, Muster::Linie,
                { Kurvenfarbe(farbe, true), 1.6, { 6, 3 } }, {}, -1 });
    }
    if (Aktuell && !A.Messwerte.empty())
        Eintraege.push_back({ "Messwerte (Blut in ‰)", false, Muster::Punkt, { { 20, 20, 20, 255 }, 1, {} },
            Kurvenfarbe(farbe, true), -1 });
    if (A.Klammer) {
        Eintraege.push_back({ "Rückrechnung zur Tatzeit", false, Muster::Klammer, { Klammerton, 1.5, {} }, {}, -1 });
        Eintraege.push_back({ "2 Stunden nach Trinkende", false, Muster::Flaeche, {}, Fenstergrau, -1 });
    }
    // The entries one after another in lines, as words are set, so that many short names take few
    // lines; an entry wider than a whole line is shortened.
    const double legendenbreite = A.Breite - H;
    int zeilen = Eintraege.empty() ? 0 : 1;
    double x = H / 2;
    for (Eintrag &e : Eintraege) {
        e.Text = Kuerzen(e.Text, legendenbreite - Musterbreite - 8, Pixel, e.Fett, Mass);
        const double breite = Musterbreite + 8 + Mass.Breite(e.Text, Pixel, e.Fett);
        if (x > H / 2 && x + breite > H / 2 + legendenbreite) {
            ++zeilen;
            x = H / 2;
        }
        e.Zeile = zeilen - 1;
        e.X = x;
        x += breite + H;
    }

    if (B) {
        S.Hinweise.push_back(std::string(Streuungstexte::Grenzen));
        if (A.Ungunstig)
            S.Hinweise.push_back(std::string(Streuungstexte::Legende));
    }
    if (A.Klammer && A.Klammer->TatImFenster)
        S.Hinweise.push_back("Die Tatzeit liegt in den zwei Stunden nach Trinkende: der Mindestwert rechnet nicht "
                             "über deren Ende zurück.");
    S.Hinweise.push_back(std::string(Sicherheitshinweis::Kurz));
    for (const std::string &hinweis : S.Hinweise)
        for (std::string &zeile : Umbrechen(hinweis, legendenbreite, Pixel, Mass))
            Weitere.push_back(std::move(zeile));

    // The residuals' axis: symmetric about 0, one round step either side.
    const bool reste = Aktuell && !A.Messwerte.empty();
    if (reste) {
        double groesste = 0.01;
        for (std::size_t i = 0; i < A.Messwerte.size(); ++i)
            groesste = std::max(groesste, std::min(std::abs(BlutPromille(A.Messwerte[i]) - Modell[i]), Grenze));
        const double schritt = Schrittweite(groesste, 1);
        const int stellen = Nachkommastellen(schritt);
        S.RestUnten = -schritt;
        S.RestOben = schritt;
        S.Restachse = { { -schritt, Zahl(-schritt, stellen) }, { 0.0, Zahl(0.0, stellen) },
            { schritt, Zahl(schritt, stellen) } };
    }

    double breitesteZahl = 0;
    for (const Achse::Teilstrich &t : P.Teilung)
        breitesteZahl = std::max(breitesteZahl, Mass.Breite(t.Text, Pixel, false));
    for (const Achse::Teilstrich &t : S.Restachse)
        breitesteZahl = std::max(breitesteZahl, Mass.Breite(t.Text, Pixel, false));

    const double oberhalb = H * 2.0;
    const double unterhalb
        = H * 2.9 + zeilen * H * LegendenZeile + static_cast<double>(Weitere.size()) * H * 1.1 + H * 0.4;
    const double links = H * 2.0 + breitesteZahl + 6;
    // The last tick's caption, centred on it, stays in the picture.
    const double rechts
        = std::max(H * 1.2, Mass.Breite(Uhrzeit(static_cast<std::int32_t>(S.Bis)), Pixel, false) / 2 + 4);
    const double breite = std::max(1.0, A.Breite - links - rechts);
    const double hoehe = std::max(1.0, A.Hoehe - oberhalb - unterhalb);
    // The residuals take a fifth of the height, at least three lines, at most half; the gap above
    // them holds their caption.
    const double restHoehe = reste ? std::min(std::max(H * 3.0, hoehe * 0.2), hoehe / 2) : 0.0;
    const double luecke = reste ? H + 4 : 0.0;
    S.Feld = { links, oberhalb, breite, std::max(1.0, hoehe - restHoehe - luecke) };
    if (reste)
        S.Restfeld = { links, S.Feld.Unten() + luecke, breite, restHoehe };
    S.Beschnitt = { S.Feld.X - 2, S.Feld.Y - 2, S.Feld.Breite + 4, S.Feld.Hoehe + 4 };
    // A low plotting area gets fewer steps, so that its numbers keep apart.
    const int schritte = std::clamp(static_cast<int>(S.Feld.Hoehe / (H * 1.5)), 2, 6);
    if (schritte < 6) {
        P = AchseUeber(0.0, oben, schritte);
        S.PUnten = P.Min;
        S.POben = P.Max;
    }
    const double achse = reste ? S.Restfeld.Unten() : S.Feld.Unten();
    LegendeOben = achse + H * 2.9;
    T = Uhrzeitachse(S.Von, S.Bis, S.Feld.Breite, H, Pixel, Mass, &Uhrzeit);
}

void Abendanordnung::Gitter()
{
    const Stift gitter { { 225, 225, 225, 255 }, 1, {} };
    const Stift rahmen { { 90, 90, 90, 255 }, 1, {} };
    const double mitte = (Mass.Oberlaenge(Pixel) - Mass.Unterlaenge(Pixel)) / 2;
    const bool reste = S.Restfeld.Breite > 0;
    const double achse = reste ? S.Restfeld.Unten() : S.Feld.Unten();
    for (const Achse::Teilstrich &t : T.Teilung) {
        const double x = S.X(t.Wert);
        Strecke({ x, S.Feld.Y }, { x, S.Feld.Unten() }, gitter);
        if (reste)
            Strecke({ x, S.Restfeld.Y }, { x, S.Restfeld.Unten() }, gitter);
        Text(t.Text, x - Mass.Breite(t.Text, Pixel, false) / 2, achse + 4 + Mass.Oberlaenge(Pixel), Schwarz);
    }
    for (const Achse::Teilstrich &t : P.Teilung) {
        const double y = Y(t.Wert);
        Strecke({ S.Feld.X, y }, { S.Feld.Rechts(), y }, gitter);
        Text(t.Text, S.Feld.X - 6 - Mass.Breite(t.Text, Pixel, false), y + mitte, Schwarz);
    }
    S.Elemente.push_back(Kasten { S.Feld, { 0, 0, 0, 0 }, rahmen });
    if (reste) {
        for (const Achse::Teilstrich &t : S.Restachse) {
            const double y = YRest(t.Wert);
            Strecke({ S.Restfeld.X, y }, { S.Restfeld.Rechts(), y },
                t.Wert == 0 ? Stift { { 90, 90, 90, 255 }, 1, {} } : gitter);
            Text(t.Text, S.Restfeld.X - 6 - Mass.Breite(t.Text, Pixel, false), y + mitte, Schwarz);
        }
        S.Elemente.push_back(Kasten { S.Restfeld, { 0, 0, 0, 0 }, rahmen });
    }
    TextIn("Uhrzeit", { S.Feld.X, achse + H * 1.4, S.Feld.Breite, H * 1.4 }, Schwarz);
    Senkrecht(H * 0.9, "Blutalkohol in ‰");
}

void Abendanordnung::Fenster()
{
    if (!A.Klammer)
        return;
    const double links = XImFeld(A.Klammer->FensterBeginn);
    const double rechts = XImFeld(A.Klammer->FensterEnde);
    if (rechts > links)
        S.Elemente.push_back(Kasten { { links, S.Feld.Y, rechts - links, S.Feld.Hoehe }, Fenstergrau, { {}, 0, {} } });
}

void Abendanordnung::Band()
{
    if (B)
        Bandflaechen(*B, 0, BandMinuten - 1, Aktuell->Farbe);
}

// Each drink as a bar on the time axis from its start to its end, in its scenario's colour; the
// scenarios one above the other in the legend's order, the current one lowest.
void Abendanordnung::Balken()
{
    const double hoehe = std::clamp(S.Feld.Hoehe / 60, 3.0, 6.0);
    int reihe = 0;
    for (std::size_t i = A.Kurven.size(); i-- > 0;) {
        const Abendkurve &k = A.Kurven[i];
        if (!k.Verlauf || k.Verlauf->Promille.empty())
            continue;
        const double y = S.Feld.Unten() - (reihe + 1) * hoehe;
        ++reihe;
        if (y < S.Feld.Y)
            break;
        Farbe ton = Kurvenfarbe(k.Farbe, &k == Aktuell);
        ton.A = &k == Aktuell ? 220 : 150;
        for (const Abendkurve::Balken &g : k.Getraenke) {
            const double links = XImFeld(g.Von);
            const double rechts = std::max(XImFeld(g.Bis), std::min(links + 2, S.Feld.Rechts()));
            S.Elemente.push_back(Kasten { { links, y + 0.5, rechts - links, hoehe - 1 }, ton, { {}, 0, {} } });
        }
    }
}

// The others from the oldest on, the current one last, on top, and beside it its unfavourable case.
void Abendanordnung::Kurven()
{
    for (const Abendkurve &k : A.Kurven) {
        if (!k.Verlauf || k.Verlauf->Promille.empty())
            continue;
        const Abendverlauf &v = *k.Verlauf;
        const bool aktuell = &k == Aktuell;
        std::vector<Punkt> punkte
            = Kurvenpunkte(v.Promille.data(), 0, static_cast<int>(v.Promille.size()) - 1, A.Art, [&](int i, double w) {
                  return Punkt { S.X(v.Beginn + i / 10.0), Y(w) };
              });
        Linienzug &zug = Neu<Linienzug>();
        zug.Punkte = std::move(punkte);
        zug.Strich = Kurvenstift(k.Farbe, aktuell);
        zug.Beschnitten = true;
    }
    if (B && A.Ungunstig)
        UngunstigerVerlauf(*B, 0, BandMinuten - 1, Aktuell->Farbe);
}

// Each measured value as a point on the chart, and its residual in the panel below: a stem from 0.
void Abendanordnung::Messpunkte()
{
    if (S.Restfeld.Breite <= 0)
        return;
    const Farbe fuellung = Kurvenfarbe(Aktuell->Farbe, true);
    const Stift rand { { 20, 20, 20, 255 }, 1, {} };
    const std::string titel = "Messwert − Modell in ‰";
    const Rechteck ort { S.Restfeld.X, S.Restfeld.Y - H - 2, Mass.Breite(titel, Pixel, false), H };
    Text(titel, ort.X, ort.Y + Mass.Oberlaenge(Pixel), Hinweisgrau);
    S.Beschriftungen.push_back({ titel, ort });
    for (std::size_t i = 0; i < A.Messwerte.size(); ++i) {
        const double x = S.X(A.Messwerte[i].Uhrzeit);
        const double gemessen = BlutPromille(A.Messwerte[i]);
        S.Elemente.push_back(Kreis { { x, Y(gemessen) }, 3.5, fuellung, rand });
        const double y = YRest(gemessen - Modell[i]);
        Strecke({ x, YRest(0) }, { x, y }, { fuellung, 1, {} });
        S.Elemente.push_back(Kreis { { x, y }, 3, fuellung, rand });
    }
}

void Abendanordnung::Klammer()
{
    if (!A.Klammer)
        return;
    const Rueckrechnung &r = *A.Klammer;
    const double x = S.X(A.Tat);
    const Stift strich { Klammerton, 1.5, {} };
    Strecke({ x, Y(r.Mindestwert.Promille) }, { x, Y(r.Hoechstwert.Promille) }, strich);
    for (const Rueckrechnungswert *w : { &r.Mindestwert, &r.Hoechstwert })
        Strecke({ x - 5, Y(w->Promille) }, { x + 5, Y(w->Promille) }, strich);
    S.Elemente.push_back(Kreis { { x, Y(r.Wahrscheinlich.Promille) }, 3.5, Klammerton, { Klammerton, 1, {} } });
}

// The three values' captions beside the bracket, each at its height where that is free, otherwise
// farther up or down step by step, right of the bracket before left of it.
void Abendanordnung::Klammerbeschriftungen()
{
    if (!A.Klammer)
        return;
    const Rueckrechnung &r = *A.Klammer;
    const double x = S.X(A.Tat);
    const std::pair<const char *, const Rueckrechnungswert *> werte[] = {
        { "Höchstwert ", &r.Hoechstwert },
        { "wahrscheinlich ", &r.Wahrscheinlich },
        { "Mindestwert ", &r.Mindestwert },
    };
    for (const auto &[name, wert] : werte) {
        const std::string text = name + wert->Text + " ‰";
        const double breite = Mass.Breite(text, Pixel, false) + 8;
        const double hoehe = H + 2;
        const double y = Y(wert->Promille);
        std::vector<Rechteck> orte;
        for (int stufe = 0; stufe < 16; ++stufe)
            for (const double links : { x + 8, x - 8 - breite })
                for (const int seite : { -1, 1 })
                    if (stufe > 0 || seite < 0)
                        orte.push_back({ links, y - hoehe / 2 + seite * stufe * (hoehe + 1), breite, hoehe });
        const auto frei = std::find_if(orte.begin(), orte.end(), [&](const Rechteck &o) { return Frei(o); });
        if (frei == orte.end())
            continue;
        S.Elemente.push_back(Kasten { *frei, { 255, 255, 255, 230 }, { Klammerton, 1, {} } });
        TextIn(text, *frei, Klammerton);
        S.Beschriftungen.push_back({ text, *frei });
    }
}

void Abendanordnung::Legende()
{
    const double zeile = H * LegendenZeile;
    for (const Eintrag &e : Eintraege) {
        const double x = e.X;
        const double y = LegendeOben + e.Zeile * zeile;
        const double mitte = y + zeile / 2;
        const double m = x + Musterbreite / 2;
        switch (e.Art) {
        case Muster::Linie:
            Strecke({ x, mitte }, { x + Musterbreite, mitte }, e.Strich);
            break;
        case Muster::Flaeche:
            S.Elemente.push_back(Kasten { { x, mitte - H * 0.35, Musterbreite, H * 0.7 }, e.Fuellung, { {}, 0, {} } });
            break;
        case Muster::Punkt:
            S.Elemente.push_back(Kreis { { m, mitte }, 3.5, e.Fuellung, e.Strich });
            break;
        case Muster::Klammer:
            Strecke({ m, mitte - H * 0.4 }, { m, mitte + H * 0.4 }, e.Strich);
            Strecke({ m - 5, mitte - H * 0.4 }, { m + 5, mitte - H * 0.4 }, e.Strich);
            Strecke({ m - 5, mitte + H * 0.4 }, { m + 5, mitte + H * 0.4 }, e.Strich);
            break;
        }
        Text(e.Text, x + Musterbreite + 8, y + (zeile - H) / 2 + Mass.Oberlaenge(Pixel), Schwarz, e.Fett);
        const Rechteck ort { x, y, Musterbreite + 8 + Mass.Breite(e.Text, Pixel, e.Fett), zeile };
        S.Beschriftungen.push_back({ e.Text, ort });
        if (e.Kurve >= 0)
            S.Legende.push_back({ static_cast<std::uint64_t>(e.Kurve), e.Text, ort, e.Fett, false });
    }
    const int zeilen = Eintraege.empty() ? 0 : Eintraege.back().Zeile + 1;
    Hinweiszeilen(Weitere, LegendeOben + zeilen * zeile);
}

Szene Abendanordnung::Anordnen()
{
    Massnehmen();
    S.Elemente.push_back(Kasten { { 0, 0, A.Breite, A.Hoehe }, Weiss, { {}, 0, {} } });
    Titel();
    Fenster();
    Gitter();
    Band();
    Bezugslinien(P.Max);
    Balken();
    Kurven();
    Messpunkte();
    Klammer();
    Klammerbeschriftungen();
    Linienbeschriftungen(P.Max);
    Legende();
    S.Zeitachse = T.Teilung;
    S.Promilleachse = P.Teilung;
    return std::move(S);
}

class Gegenueberstellung : Szenenbau {
public:
    Gegenueberstellung(const Abendszenenauftrag &auftrag, const Textmass &mass)
        : Szenenbau(mass)
        , A(auftrag)
    { }

    Szene Anordnen();

private:
    const Abendszenenauftrag &A;
};

Szene Gegenueberstellung::Anordnen()
{
    S.Breite = A.Breite;
    S.Hoehe = A.Hoehe;
    Pixel = Schriftpixel(A.Breite, A.Hoehe);
    H = Mass.Zeilenhoehe(Pixel);
    const Abendkurve *aktuell
        = A.Kurven.empty() || !A.Kurven.back().Verlauf || A.Kurven.back().Verlauf->Promille.empty() ? nullptr
                                                                                                    : &A.Kurven.back();
    S.Titel = aktuell ? "Gemessen gegen berechnet: " + aktuell->Name : "Gemessen gegen berechnet";
    std::vector<Punkt> werte; // measured, model
    if (aktuell) {
        const std::vector<double> modell = ModellBeiMesswerten(A);
        for (std::size_t i = 0; i < A.Messwerte.size(); ++i)
            werte.push_back({ BlutPromille(A.Messwerte[i]), modell[i] });
    }
    double oben = 0.0;
    for (const Punkt &p : werte)
        oben = std::max({ oben, std::min(p.X, Grenze), std::min(p.Y, Grenze) });
    const Achse achse = AchseUeber(0.0, std::max(oben, 0.1));
    S.Von = S.PUnten = achse.Min;
    S.Bis = S.POben = achse.Max;

    const std::string hinweis = "Punkte auf der Linie: Modell und Messung gleich; darüber rechnet das Modell "
                                "zu hoch, darunter zu niedrig.";
    S.Hinweise = { hinweis, std::string(Sicherheitshinweis::Kurz) };
    std::vector<std::string> weitere;
    for (const std::string &h : S.Hinweise)
        for (std::string &zeile : Umbrechen(h, A.Breite - H, Pixel, Mass))
            weitere.push_back(std::move(zeile));

    double breitesteZahl = 0;
    for (const Achse::Teilstrich &t : achse.Teilung)
        breitesteZahl = std::max(breitesteZahl, Mass.Breite(t.Text, Pixel, false));
    const double oberhalb = H * 2.0;
    const double unterhalb = H * 2.9 + static_cast<double>(weitere.size()) * H * 1.1 + H * 0.4;
    const double links = H * 2.0 + breitesteZahl + 6;
    // A square field, centred in the width it may take.
    const double hoehe = std::max(1.0, A.Hoehe - oberhalb - unterhalb);
    const double seite = std::max(1.0, std::min(hoehe, A.Breite - links - H * 1.2));
    S.Feld = { links + (A.Breite - links - H * 1.2 - seite) / 2, oberhalb, seite, seite };
    S.Beschnitt = { S.Feld.X - 2, S.Feld.Y - 2, S.Feld.Breite + 4, S.Feld.Hoehe + 4 };

    S.Elemente.push_back(Kasten { { 0, 0, A.Breite, A.Hoehe }, Weiss, { {}, 0, {} } });
    Titel();
    const Stift gitter { { 225, 225, 225, 255 }, 1, {} };
    const double mitte = (Mass.Oberlaenge(Pixel) - Mass.Unterlaenge(Pixel)) / 2;
    for (const Achse::Teilstrich &t : achse.Teilung) {
        const double x = S.X(t.Wert);
        const double y = S.Y(t.Wert);
        Strecke({ x, S.Feld.Y }, { x, S.Feld.Unten() }, gitter);
        Strecke({ S.Feld.X, y }, { S.Feld.Rechts(), y }, gitter);
        Text(t.Text, x - Mass.Breite(t.Text, Pixel, false) / 2, S.Feld.Unten() + 4 + Mass.Oberlaenge(Pixel), Schwarz);
        Text(t.Text, S.Feld.X - 6 - Mass.Breite(t.Text, Pixel, false), y + mitte, Schwarz);
    }
    S.Elemente.push_back(Kasten { S.Feld, { 0, 0, 0, 0 }, { { 90, 90, 90, 255 }, 1, {} } });
    TextIn("gemessen in ‰ (Blut)", { S.Feld.X, S.Feld.Unten() + H * 1.4, S.Feld.Breite, H * 1.4 }, Schwarz);
    S.Elemente.push_back(Textzeile { "berechnet in ‰",
        { S.Feld.X - H * 1.1 - breitesteZahl - 6 + mitte,
            S.Feld.Y + S.Feld.Hoehe / 2 + Mass.Breite("berechnet in ‰", Pixel, false) / 2 },
        Pixel, false, Schwarz, true });
    Strecke({ S.X(achse.Min), S.Y(achse.Min) }, { S.X(achse.Max), S.Y(achse.Max) },
        { { 80, 80, 80, 255 }, 1.2, { 4.8, 2.4 } });
    const Farbe fuellung = Kurvenfarbe(aktuell ? aktuell->Farbe : 0, true);
    for (const Punkt &p : werte)
        S.Elemente.push_back(Kreis { { S.X(p.X), S.Y(p.Y) }, 4, fuellung, { { 20, 20, 20, 255 }, 1, {} } });
    Hinweiszeilen(weitere, S.Feld.Unten() + H * 2.9);
    for (const Achse::Teilstrich &t : achse.Teilung) {
        S.Zeitachse.push_back(t);
        S.Promilleachse.push_back(t);
    }
    return std::move(S);
}

} // namespace

Abendkurve AbendkurveBilden(const Szenario &s, std::shared_ptr<const Abendverlauf> verlauf, int farbe)
{
    Abendkurve k { std::move(verlauf), s.Name, {}, farbe };
    for (const Getraenk &g : s.Getraenke)
        k.Getraenke.push_back({ g.Beginn, g.Beginn + g.Dauer });
    return k;
}

std::vector<double> ModellBeiMesswerten(const Abendszenenauftrag &auftrag)
{
    if (auftrag.Modellwerte.size() == auftrag.Messwerte.size())
        return auftrag.Modellwerte;
    std::vector<double> werte;
    if (auftrag.Kurven.empty() || !auftrag.Kurven.back().Verlauf) {
        werte.resize(auftrag.Messwerte.size(), 0.0);
        return werte;
    }
    const Abendverlauf &v = *auftrag.Kurven.back().Verlauf;
    for (const Messwert &m : auftrag.Messwerte) {
        const std::int64_t probe = (static_cast<std::int64_t>(m.Uhrzeit) - v.Beginn) * 10;
        if (probe < 0 || v.Promille.empty())
            werte.push_back(0.0);
        else
            werte.push_back(v.Promille[static_cast<std::size_t>(
                std::min<std::int64_t>(probe, static_cast<std::int64_t>(v.Promille.size()) - 1))]);
    }
    return werte;
}

Szene AbendszeneAnordnen(const Abendszenenauftrag &auftrag, const Textmass &mass)
{
    return Abendanordnung(auftrag, mass).Anordnen();
}

Szene GegenueberstellungAnordnen(const Abendszenenauftrag &auftrag, const Textmass &mass)
{
    return Gegenueberstellung(auftrag, mass).Anordnen();
}

} // namespace pegel
