// The only file that includes Eigen: its templates take long to compile.
//
// Without vectorisation Eigen sums its norms and products one element after the other on every
// target; with it the order of the sums would follow the width of the target's vector registers
// (two doubles on x86-64 and ARM64, none in WebAssembly), and so would the last bits of the fit.
#define EIGEN_DONT_VECTORIZE
#define EIGEN_MPL2_ONLY

#include "werkstatt/Anpassung.h"

#include "model/Fehler.h"
#include "output/Festkomma.h"
#include "werkstatt/Abendlauf.h"
#include "werkstatt/Messwerte.h"

#include <Eigen/Dense>
#include <unsupported/Eigen/LevenbergMarquardt>
#include <unsupported/Eigen/NumericalDiff>

#include <algorithm>
#include <cmath>

namespace pegel {

namespace {

using Vektor = Eigen::VectorXd;
using Matrix = Eigen::MatrixXd;

// The map of the whole real line onto the open interval between two bounds, a logit built from one
// square root: s(u) = (1 + u / √(1 + u²)) / 2. Logarithm and exponential would do the same, but the C
// libraries of the three targets may round them differently in the last bit, and a square root is
// rounded exactly everywhere. Near a bound s behaves like 1 / (4u²), so a constant close to it, as a
// small rate is close to 0, is still reached in few steps. Each side is formed without cancellation:
// 1 + u/w = 1 / (w (w − u)) for u < 0, where w = √(1 + u²).
struct Transformation {
    double Unten;
    double Oben;

    double Wert(double u) const
    {
        const double w = std::sqrt(1 + u * u);
        const double breite = Oben - Unten;
        if (u < 0)
            return Unten + breite / (2 * w * (w - u));
        return Oben - breite / (2 * w * (w + u));
    }

    // The inverse: with p and q the shares of the interval below and above the value,
    // u = (p − q) / (2 √(p q)).
    double Parameter(double x) const
    {
        const double p = (x - Unten) / (Oben - Unten);
        const double q = (Oben - x) / (Oben - Unten);
        return (p - q) / (2 * std::sqrt(p * q));
    }

    // dx/du = (Oben − Unten) / (2 (1 + u²)^(3/2)).
    double Ableitung(double u) const
    {
        const double w2 = 1 + u * u;
        return (Oben - Unten) / (2 * w2 * std::sqrt(w2));
    }
};

std::string Zahl(double wert, int dezimalen)
{
    std::string s = Festkomma(wert, 0, dezimalen);
    for (char &c : s)
        if (c == '.')
            c = ',';
    return s;
}

// Shown as a whole number where it is one, otherwise with four significant digits, at least two decimals.
std::string Anzeige(double wert)
{
    const double betrag = std::fabs(wert);
    if (wert == std::floor(wert) && betrag < 1e6)
        return Zahl(wert, 0);
    int dezimalen = 2;
    for (double grenze = 100; betrag < grenze && dezimalen < 12 && betrag != 0; grenze /= 10)
        ++dezimalen;
    return Zahl(wert, dezimalen);
}

std::string MitEinheit(double wert, const Konstantenangabe &a)
{
    return Anzeige(wert) + (a.Einheit.empty() ? "" : " " + std::string(a.Einheit));
}

// The inflow plan of the scenario, continued without drinking up to sample `bis`: the course then runs
// at least that far, sample for sample the same as without the extension.
Zuflussplan PlanBis(const Szenario &s, std::int32_t bis)
{
    Zuflussplan plan = ZuflussplanBilden(s);
    const std::int32_t ende = plan.Abschnitte.empty() ? 0 : plan.Abschnitte.back().Ende;
    if (bis > ende)
        plan.Abschnitte.push_back({ ende, bis, false, 0 });
    return plan;
}

// The sample of each measurement from the first drink's start, −1 before it.
std::vector<std::int32_t> Proben(const Szenario &s)
{
    if (s.Getraenke.empty())
        throw Fehler("Das Szenario hat kein Getränk");
    const std::int32_t beginn = std::min_element(s.Getraenke.begin(), s.Getraenke.end(),
        [](const Getraenk &a, const Getraenk &b) { return a.Beginn < b.Beginn; })->Beginn;
    std::vector<std::int32_t> proben;
    for (const Messwert &m : s.Messwerte) {
        const std::int32_t minuten = m.Uhrzeit - beginn;
        if (minuten * 10 > WerkstattHoechstSchritte)
            throw Fehler("Der Messwert um " + Uhrzeit(m.Uhrzeit)
                + " liegt mehr als 48 Stunden nach dem ersten Getränk; so weit rechnet das Modell nicht");
        proben.push_back(minuten < 0 ? -1 : minuten * 10);
    }
    return proben;
}

// The model's promille at the samples, into `werte`; `v` keeps its memory from run to run.
void ModellWerte(const Szenario &s, const std::vector<std::int32_t> &proben, Abendverlauf &v, Vektor &werte)
{
    const std::int32_t letzte = proben.empty() ? 0 : *std::max_element(proben.begin(), proben.end());
    AbendBerechnen(s, PlanBis(s, letzte), v);
    for (std::size_t i = 0; i < proben.size(); ++i)
        werte[static_cast<Eigen::Index>(i)] = proben[i] < 0 ? 0.0 : v.Promille[static_cast<std::size_t>(proben[i])];
}

// The residuals model − measured for the parameters u of the free constants.
struct Restfunktion : Eigen::DenseFunctor<double> {
    // The scenario and course of the last run: Eigen asks for a const call, the run reuses their memory.
    mutable Szenario Basis; // its constants are those of the last run
    Modellkonstanten Start;
    std::vector<FreieKonstante> Frei;
    std::vector<Transformation> Transformationen;
    std::vector<std::int32_t> Probenliste;
    Vektor Gemessen;
    mutable Abendverlauf Verlauf;
    mutable std::int32_t Laeufe = 0;

    Restfunktion(Szenario s, std::vector<FreieKonstante> frei, std::vector<Transformation> t,
        std::vector<std::int32_t> proben, Vektor gemessen)
        : Eigen::DenseFunctor<double>(static_cast<int>(frei.size()), static_cast<int>(gemessen.size()))
        , Basis(std::move(s))
        , Start(Basis.Modell)
        , Frei(std::move(frei))
        , Transformationen(std::move(t))
        , Probenliste(std::move(proben))
        , Gemessen(std::move(gemessen))
    { }

    Modellkonstanten Konstanten(const Vektor &u) const
    {
        Modellkonstanten m = Start;
        for (std::size_t i = 0; i < Frei.size(); ++i)
            KonstanteSetzen(m, Frei[i].Art, Transformationen[i].Wert(u[static_cast<Eigen::Index>(i)]));
        return m;
    }

    int operator()(const Vektor &u, Vektor &rest) const
    {
        Basis.Modell = Konstanten(u);
        rest.resize(Gemessen.size());
        ++Laeufe;
        ModellWerte(Basis, Probenliste, Verlauf, rest);
        rest -= Gemessen;
        return 0;
    }
};

// The Jacobian of the residuals by the constants themselves at the fit, from central differences in u.
Matrix JacobiNachKonstanten(const Restfunktion &f, const Vektor &u)
{
    const Eigen::Index n = f.Gemessen.size();
    const Eigen::Index p = u.size();
    Matrix j(n, p);
    Vektor plus(n);
    Vektor minus(n);
    for (Eigen::Index k = 0; k < p; ++k) {
        const double h = 1e-5 * std::max(1.0, std::fabs(u[k]));
        Vektor a = u;
        Vektor b = u;
        a[k] += h;
        b[k] -= h;
        f(a, plus);
        f(b, minus);
        const double dxdu = f.Transformationen[static_cast<std::size_t>(k)].Ableitung(u[k]);
        j.col(k) = (plus - minus) / ((a[k] - b[k]) * dxdu);
    }
    return j;
}

std::string Namensliste(const std::vector<FreieKonstante> &frei)
{
    std::string s;
    for (std::size_t i = 0; i < frei.size(); ++i)
        s += (i == 0 ? "" : i + 1 == frei.size() ? " und " : ", ") + std::string(Angabe(frei[i].Art).Bezeichnung);
    return s;
}

Anpassungsergebnis Ablehnen(std::string_view anfang, const std::string &grund)
{
    return { std::nullopt, std::string(anfang) + grund + std::string(Anpassungstexte::Unveraendert) };
}

} // namespace

const Konstantenangabe &Angabe(Konstantenart art)
{
    return Konstantenangaben[static_cast<std::size_t>(art)];
}

std::optional<Konstantenart> KonstantenartLesen(std::string_view name)
{
    std::string klein(name);
    for (char &c : klein)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (const Konstantenangabe &a : Konstantenangaben)
        if (klein == a.Name || klein == a.Kurzname)
            return a.Art;
    return std::nullopt;
}

double KonstanteLesen(const Modellkonstanten &m, Konstantenart art)
{
    switch (art) {
    case Konstantenart::Magenentleerung:
        return m.Resorbtionsrate;
    case Konstantenart::Abbau:
        return m.AbbauGrammProStunde;
    case Konstantenart::Fluessigkeitsfaktor:
        return m.Fluessigkeitsfaktor;
    case Konstantenart::Michaeliskonstante:
        return m.Michaeliskonstante;
    case Konstantenart::Resorbtionsdefizit:
        return m.Resorbtionsdefizit;
    }
    return 0;
}

void KonstanteSetzen(Modellkonstanten &m, Konstantenart art, double wert)
{
    switch (art) {
    case Konstantenart::Magenentleerung:
        m.Resorbtionsrate = wert;
        break;
    case Konstantenart::Abbau:
        m.AbbauGrammProStunde = wert;
        break;
    case Konstantenart::Fluessigkeitsfaktor:
        m.Fluessigkeitsfaktor = wert;
        break;
    case Konstantenart::Michaeliskonstante:
        m.Michaeliskonstante = wert;
        break;
    case Konstantenart::Resorbtionsdefizit:
        m.Resorbtionsdefizit = wert;
        break;
    }
}

std::vector<Messpunkt> MesspunkteBerechnen(const Szenario &s)
{
    const std::vector<std::int32_t> proben = Proben(s);
    Abendverlauf v;
    Vektor werte(static_cast<Eigen::Index>(proben.size()));
    ModellWerte(s, proben, v, werte);
    std::vector<Messpunkt> punkte;
    for (std::size_t i = 0; i < proben.size(); ++i) {
        Messpunkt p;
        p.Messung = s.Messwerte[i];
        p.Gemessen = BlutPromille(p.Messung);
        p.Modell = werte[static_cast<Eigen::Index>(i)];
        p.Rest = p.Gemessen - p.Modell;
        punkte.push_back(p);
    }
    return punkte;
}

void Uebernehmen(Szenario &s, const Anpassung &a)
{
    s.Modell = a.Modell;
}

Anpassungsergebnis Anpassen(const Szenario &s, const std::vector<FreieKonstante> &frei, const Anpassungsoptionen &optionen)
{
    if (frei.empty())
        return { std::nullopt, std::string(Anpassungstexte::KeineKonstante) };
    for (std::size_t i = 0; i < frei.size(); ++i)
        for (std::size_t k = 0; k < i; ++k)
            if (frei[i].Art == frei[k].Art)
                return { std::nullopt,
                    std::string(Angabe(frei[i].Art).Bezeichnung) + " ist zweimal als freie Konstante gewählt." };
    if (s.Messwerte.empty())
        return { std::nullopt, std::string(Anpassungstexte::KeineMesswerte) };
    const std::size_t n = s.Messwerte.size();
    const std::size_t p = frei.size();
    if (n < p)
        return Ablehnen(Anpassungstexte::ZuWenigePunkte,
            std::to_string(n) + (n == 1 ? " Messwert" : " Messwerte") + " für " + std::to_string(p)
                + " freie Konstanten (" + Namensliste(frei)
                + "); es braucht mindestens so viele Messwerte wie freie Konstanten.");

    std::vector<Transformation> transformationen;
    Vektor u(static_cast<Eigen::Index>(p));
    for (std::size_t i = 0; i < p; ++i) {
        const Konstantenangabe &a = Angabe(frei[i].Art);
        const double unten = frei[i].Untergrenze.value_or(a.Regel->Mindestens);
        const double oben = frei[i].Obergrenze.value_or(a.Obergrenze);
        if (!(unten >= a.Regel->Mindestens && oben <= a.Regel->Hoechstens && unten < oben))
            return { std::nullopt,
                "Die Grenzen für " + std::string(a.Bezeichnung) + ", " + MitEinheit(unten, a) + " bis "
                    + MitEinheit(oben, a) + ", müssen aufsteigen und in " + MitEinheit(a.Regel->Mindestens, a)
                    + " bis " + MitEinheit(a.Regel->Hoechstens, a) + " liegen." };
        const double start = KonstanteLesen(s.Modell, frei[i].Art);
        if (!(start > unten && start < oben))
            return { std::nullopt,
                "Der Startwert für " + std::string(a.Bezeichnung) + ", " + MitEinheit(start, a)
                    + ", liegt nicht zwischen den Grenzen " + MitEinheit(unten, a) + " und " + MitEinheit(oben, a)
                    + "; bitte einen Startwert dazwischen setzen." };
        transformationen.push_back({ unten, oben });
        u[static_cast<Eigen::Index>(i)] = transformationen.back().Parameter(start);
    }

    std::vector<std::int32_t> proben;
    std::vector<Messpunkt> vorher;
    try {
        proben = Proben(s);
        vorher = MesspunkteBerechnen(s);
    } catch (const Fehler &f) {
        return { std::nullopt, MeldungsText(f.what()) };
    }
    Vektor gemessen(static_cast<Eigen::Index>(n));
    double summeVorher = 0;
    for (std::size_t i = 0; i < n; ++i) {
        gemessen[static_cast<Eigen::Index>(i)] = vorher[i].Gemessen;
        summeVorher += vorher[i].Rest * vorher[i].Rest;
    }

    Eigen::NumericalDiff<Restfunktion> funktion(Restfunktion(s, frei, transformationen, proben, gemessen));
    Eigen::LevenbergMarquardt<Eigen::NumericalDiff<Restfunktion>> lm(funktion);
    lm.setMaxfev(optionen.HoechsteAuswertungen);
    lm.setXtol(1e-12);
    lm.setFtol(1e-12);
    Eigen::LevenbergMarquardtSpace::Status status {};
    Matrix jacobi;
    try {
        status = lm.minimize(u);
        if (status == Eigen::LevenbergMarquardtSpace::TooManyFunctionEvaluation) {
            // The limit counts every run, the Jacobian's included, and is checked after a trial step:
            // the last step's Jacobian and trial may pass it by up to the free constants plus one.
            std::string grund = "nach " + std::to_string(funktion.Laeufe) + " Läufen des Modells ist kein Minimum "
                + "gefunden (Grenze " + std::to_string(optionen.HoechsteAuswertungen)
                + " Läufe, die für die Jacobimatrix mitgezählt, geprüft nach jedem Schritt)";
            // A constant that has come closer to a bound than a quarter percent of its interval is
            // why the steps do not settle: the points push it out of its range.
            for (std::size_t i = 0; i < p; ++i) {
                const double ui = u[static_cast<Eigen::Index>(i)];
                if (std::fabs(ui) > 10) {
                    const Transformation &t = transformationen[i];
                    grund += "; " + std::string(Angabe(frei[i].Art).Bezeichnung) + " strebt dabei gegen die Grenze "
                        + MitEinheit(ui < 0 ? t.Unten : t.Oben, Angabe(frei[i].Art));
                }
            }
            return Ablehnen(Anpassungstexte::KonvergiertNicht, grund + ".");
        }
        if (status == Eigen::LevenbergMarquardtSpace::ImproperInputParameters
            || status == Eigen::LevenbergMarquardtSpace::UserAsked || !u.allFinite())
            return Ablehnen(Anpassungstexte::KonvergiertNicht, "der Rechenweg fand keinen gültigen Schritt.");
        jacobi = JacobiNachKonstanten(funktion, u);
    } catch (const Fehler &f) {
        return Ablehnen(Anpassungstexte::Abbruch, "mit den Konstanten eines Zwischenschritts scheitert das Modell: "
                + MeldungsText(f.what()));
    }

    // A value that the points push against a bound is not a minimum inside them: the data asks for
    // more than the bounds allow, or for something the model cannot do. |u| > 50 is closer to a bound
    // than a ten-thousandth of the interval.
    for (std::size_t i = 0; i < p; ++i) {
        if (std::fabs(u[static_cast<Eigen::Index>(i)]) > 50) {
            const Konstantenangabe &a = Angabe(frei[i].Art);
            const Transformation &t = transformationen[i];
            const bool unten = u[static_cast<Eigen::Index>(i)] < 0;
            return Ablehnen(Anpassungstexte::AnDerGrenze,
                std::string(a.Bezeichnung) + " strebt gegen " + MitEinheit(unten ? t.Unten : t.Oben, a)
                    + "; die Messwerte lassen sich mit diesen freien Konstanten nicht beschreiben.");
        }
    }

    // Covariance s² (JᵀJ)⁻¹, with the columns scaled to length 1 so that the rank is judged fairly
    // between constants of different units.
    Vektor laenge(static_cast<Eigen::Index>(p));
    for (Eigen::Index k = 0; k < static_cast<Eigen::Index>(p); ++k)
        laenge[k] = jacobi.col(k).norm();
    if (!(laenge.minCoeff() > 0) || !laenge.allFinite())
        return Ablehnen(Anpassungstexte::NichtBestimmbar, "mindestens eine ändert das Modell an keinem Messwert.");
    const Matrix skaliert = jacobi * laenge.cwiseInverse().asDiagonal();
    const Matrix jtj = skaliert.transpose() * skaliert;
    Eigen::FullPivLU<Matrix> lu(jtj);
    lu.setThreshold(1e-12);
    if (!lu.isInvertible())
        return Ablehnen(Anpassungstexte::NichtBestimmbar, "ihre Wirkungen auf die Messwerte sind nicht unabhängig.");
    const Matrix inverse = laenge.cwiseInverse().asDiagonal() * lu.inverse() * laenge.cwiseInverse().asDiagonal();

    Anpassung a;
    a.Modell = funktion.Konstanten(u);
    a.AnzahlPunkte = n;
    a.RestquadratsummeVorher = summeVorher;
    a.Iterationen = static_cast<std::int32_t>(lm.iterations());
    Szenario angepasst = s;
    angepasst.Modell = a.Modell;
    try {
        a.Punkte = MesspunkteBerechnen(angepasst);
    } catch (const Fehler &f) {
        return { std::nullopt, MeldungsText(f.what()) };
    }
    for (const Messpunkt &m : a.Punkte)
        a.Restquadratsumme += m.Rest * m.Rest;
    a.Auswertungen = funktion.Laeufe;

    const bool mitFehler = n > p;
    const double varianz = mitFehler ? a.Restquadratsumme / static_cast<double>(n - p) : 0;
    for (std::size_t i = 0; i < p; ++i) {
        const auto k = static_cast<Eigen::Index>(i);
        AngepassteKonstante c;
        c.Art = frei[i].Art;
        c.Vorher = KonstanteLesen(s.Modell, c.Art);
        c.Wert = KonstanteLesen(a.Modell, c.Art);
        if (mitFehler)
            c.Standardfehler = std::sqrt(varianz * inverse(k, k));
        c.Untergrenze = transformationen[i].Unten;
        c.Obergrenze = transformationen[i].Oben;
        a.Konstanten.push_back(c);
    }
    a.Korrelation.assign(p, std::vector<double>(p, 0));
    for (std::size_t i = 0; i < p; ++i)
        for (std::size_t k = 0; k < p; ++k) {
            const auto ii = static_cast<Eigen::Index>(i);
            const auto kk = static_cast<Eigen::Index>(k);
            // From the upper triangle, so that the matrix is symmetric to the bit.
            a.Korrelation[i][k] = i == k ? 1.0
                : i < k                  ? inverse(ii, kk) / std::sqrt(inverse(ii, ii) * inverse(kk, kk))
                                         : inverse(kk, ii) / std::sqrt(inverse(kk, kk) * inverse(ii, ii));
        }

    for (const FreieKonstante &f : frei)
        if (Angabe(f.Art).NurAufWunsch)
            a.Warnungen.push_back(std::string(Angabe(f.Art).Bezeichnung)
                + " lässt sich aus wenigen Messwerten kaum bestimmen; ihr Standardfehler zeigt, wie unsicher "
                  "der Wert ist.");
    for (std::size_t i = 0; i < p; ++i)
        for (std::size_t k = i + 1; k < p; ++k)
            if (std::fabs(a.Korrelation[i][k]) > StarkeKorrelation)
                a.Warnungen.push_back(std::string(Angabe(frei[i].Art).Bezeichnung) + " und "
                    + std::string(Angabe(frei[k].Art).Bezeichnung) + " sind stark korreliert ("
                    + Zahl(a.Korrelation[i][k], 3)
                    + "): die Messwerte bestimmen sie nicht unabhängig voneinander.");
    if (!mitFehler)
        a.Warnungen.emplace_back("So viele Messwerte wie freie Konstanten: das Modell kann durch alle Punkte gehen, "
                                 "Standardfehler lassen sich nicht angeben.");
    return { std::move(a), {} };
}

} // namespace pegel
