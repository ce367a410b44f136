/*
 * Turns a Szene into one SVG string by appending to it from front to back. SzeneAlsSvg writes the
 * head and the clip rectangle, then std::visit hands each element to the Schreiber overload for
 * its type. The small helpers take the target string as their first parameter. Coordinates, sizes
 * and opacities pass through Zahl, which sets their rounding, and the title and text lines pass
 * through Text for escaping.
 */
#include "verlauf/SvgSchreiber.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace pegel {

namespace {

// A coordinate with at most two decimals, without trailing zeros: hundredths rounded half away
// from zero, written digit by digit.
void Zahl(std::string &ziel, double wert)
{
    // The bound keeps the product below within long long, since 1e15 * 100 is 1e17; NaN and
    // infinities, for which llround has no defined result, are written as 0.
    if (!std::isfinite(wert) || std::abs(wert) > 1e15)
        wert = 0;
    // Rounding before the sign test means that -0.004 gives "0" and not "-0".
    long long hundertstel = std::llround(wert * 100);
    if (hundertstel < 0) {
        ziel += '-';
        hundertstel = -hundertstel;
    }
    char text[24];
    const auto [ende, fehler] = std::to_chars(text, text + sizeof text, hundertstel / 100);
    ziel.append(text, fehler == std::errc() ? static_cast<std::size_t>(ende - text) : 0);
    const int rest = static_cast<int>(hundertstel % 100);
    // 12.5 has 1250 hundredths, so rest is 50 and ".5" is added; with 1205 rest is 5 and the zero
    // in ".05" is kept.
    if (rest != 0) {
        ziel += '.';
        ziel += static_cast<char>('0' + rest / 10);
        if (rest % 10 != 0)
            ziel += static_cast<char>('0' + rest % 10);
    }
}

void Attribut(std::string &ziel, const char *name, double wert)
{
    ziel += ' ';
    ziel += name;
    ziel += "=\"";
    Zahl(ziel, wert);
    ziel += '"';
}

void Text(std::string &ziel, std::string_view text)
{
    for (char c : text) {
        switch (c) {
        case '&':
            ziel += "&amp;";
            break;
        case '<':
            ziel += "&lt;";
            break;
        case '>':
            ziel += "&gt;";
            break;
        case '"':
            ziel += "&quot;";
            break;
        default:
            ziel += c;
        }
    }
}

void Ton(std::string &ziel, const char *name, Farbe f)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", f.R, f.G, f.B);
    ziel += ' ';
    ziel += name;
    ziel += "=\"";
    ziel += text;
    ziel += '"';
    // The hex form carries no alpha, so it goes into a fill-opacity or stroke-opacity attribute:
    // 51 gives 0.2, and 255 needs none.
    if (f.A != 255) {
        ziel += ' ';
        ziel += name;
        ziel += "-opacity=\"";
        Zahl(ziel, f.A / 255.0);
        ziel += '"';
    }
}

void Strich(std::string &ziel, const Stift &s)
{
    if (s.Breite <= 0) {
        ziel += " stroke=\"none\"";
        return;
    }
    Ton(ziel, "stroke", s.Ton);
    Attribut(ziel, "stroke-width", s.Breite);
    if (!s.Muster.empty()) {
        ziel += " stroke-dasharray=\"";
        for (std::size_t i = 0; i < s.Muster.size(); ++i) {
            if (i > 0)
                ziel += ' ';
            Zahl(ziel, s.Muster[i]);
        }
        ziel += '"';
    }
}

// The visitor for std::visit, which needs a matching overload for every type an Element can hold.
// The operators are const yet can append, because Ziel is a reference.
struct Schreiber {
    std::string &Ziel;

    void operator()(const Linienzug &z) const
    {
        Ziel += "<polyline points=\"";
        for (std::size_t i = 0; i < z.Punkte.size(); ++i) {
            if (i > 0)
                Ziel += ' ';
            Zahl(Ziel, z.Punkte[i].X);
            Ziel += ',';
            Zahl(Ziel, z.Punkte[i].Y);
        }
        // SVG would otherwise fill the shape enclosed by the polyline with black.
        Ziel += "\" fill=\"none\"";
        Strich(Ziel, z.Strich);
        if (z.Beschnitten)
            Ziel += " clip-path=\"url(#feld)\"";
        Ziel += "/>\n";
    }

    void operator()(const Kasten &k) const
    {
        Ziel += "<rect";
        Attribut(Ziel, "x", k.Ort.X);
        Attribut(Ziel, "y", k.Ort.Y);
        Attribut(Ziel, "width", k.Ort.Breite);
        Attribut(Ziel, "height", k.Ort.Hoehe);
        if (k.Fuellung.A == 0)
            Ziel += " fill=\"none\"";
        else
            Ton(Ziel, "fill", k.Fuellung);
        Strich(Ziel, k.Rand);
        Ziel += "/>\n";
    }

    void operator()(const Kreis &k) const
    {
        Ziel += "<circle";
        Attribut(Ziel, "cx", k.Mitte.X);
        Attribut(Ziel, "cy", k.Mitte.Y);
        Attribut(Ziel, "r", k.Radius);
        Ton(Ziel, "fill", k.Fuellung);
        Strich(Ziel, k.Rand);
        Ziel += "/>\n";
    }

    // An area is clipped unconditionally, unlike a Linienzug, and SVG closes the polygon from the
    // last point to the first.
    void operator()(const Flaeche &f) const
    {
        Ziel += "<polygon points=\"";
        for (std::size_t i = 0; i < f.Punkte.size(); ++i) {
            if (i > 0)
                Ziel += ' ';
            Zahl(Ziel, f.Punkte[i].X);
            Ziel += ',';
            Zahl(Ziel, f.Punkte[i].Y);
        }
        Ziel += '"';
        Ton(Ziel, "fill", f.Fuellung);
        Ziel += " stroke=\"none\" clip-path=\"url(#feld)\"/>\n";
    }

    void operator()(const Textzeile &t) const
    {
        Ziel += "<text";
        Attribut(Ziel, "x", t.Ort.X);
        Attribut(Ziel, "y", t.Ort.Y);
        Attribut(Ziel, "font-size", t.Pixel);
        if (t.Fett)
            Ziel += " font-weight=\"bold\"";
        Ton(Ziel, "fill", t.Ton);
        if (t.Senkrecht) {
            // Turning about the text's own anchor keeps it in place and makes the line read
            // upwards.
            Ziel += " transform=\"rotate(-90 ";
            Zahl(Ziel, t.Ort.X);
            Ziel += ' ';
            Zahl(Ziel, t.Ort.Y);
            Ziel += ")\"";
        }
        Ziel += '>';
        Text(Ziel, t.Text);
        Ziel += "</text>\n";
    }
};

} // namespace

std::string SzeneAlsSvg(const Szene &szene)
{
    std::string svg;
    // Counts the points so that the string can be reserved in one go: 1000 points ask for 20096
    // bytes. This is an estimate, and the string still grows if it is too small.
    std::size_t punkte = 0;
    for (const Element &e : szene.Elemente)
        if (const auto *z = std::get_if<Linienzug>(&e))
            punkte += z->Punkte.size();
        else if (const auto *f = std::get_if<Flaeche>(&e))
            punkte += f->Punkte.size();
    svg.reserve(4096 + punkte * 16);
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
    Attribut(svg, "width", szene.Breite);
    Attribut(svg, "height", szene.Hoehe);
    svg += " viewBox=\"0 0 ";
    Zahl(svg, szene.Breite);
    svg += ' ';
    Zahl(svg, szene.Hoehe);
    svg += "\" font-family=\"";
    svg += Schriftname;
    svg += ", sans-serif\" font-kerning=\"none\" text-rendering=\"geometricPrecision\">\n<title>";
    Text(svg, szene.Titel);
    svg += "</title>\n<defs><clipPath id=\"feld\"><rect";
    Attribut(svg, "x", szene.Beschnitt.X);
    Attribut(svg, "y", szene.Beschnitt.Y);
    Attribut(svg, "width", szene.Beschnitt.Breite);
    Attribut(svg, "height", szene.Beschnitt.Hoehe);
    svg += "/></clipPath></defs>\n";
    const Schreiber schreiber { svg };
    // SVG paints in document order, so later elements cover earlier ones and the order of Elemente
    // must be kept.
    for (const Element &e : szene.Elemente)
        std::visit(schreiber, e);
    svg += "</svg>\n";
    return svg;
}

} // namespace pegel
