/*
 * Turns a laid-out scene into Qt drawing calls, on a widget or into a PNG held in memory.
 * ElementeMalen visits the elements in their order, so a later one covers an earlier one, and
 * Maler picks the drawing code by the element's type. Pens, brushes and fonts are set anew by the
 * elements that use them, while clips and rotations are undone with save and restore. SzeneMalen
 * leaves antialiasing switched on, so that elements drawn afterwards with the same painter look
 * alike.
 */
#include "verlauf/Szenenmaler.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace pegel {

namespace {

QColor Q(Farbe f)
{
    return QColor(f.R, f.G, f.B, f.A);
}

QPen Stiftvon(const Stift &s)
{
    // Qt draws a pen of width 0 as a line one pixel wide, so "no line" has to be NoPen. The return
    // also keeps a zero width out of the division below.
    if (s.Breite <= 0)
        return Qt::NoPen;
    // Flat caps keep dashes at their given length; bevel joins avoid the spikes that mitred
    // corners make where a curve turns sharply.
    QPen stift(Q(s.Ton), s.Breite, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
    if (!s.Muster.empty()) {
        // Qt measures dashes in pen widths.
        QList<qreal> muster;
        // A dash of 6 pixels with a pen 2 pixels wide becomes 3.
        for (double m : s.Muster)
            muster.append(m / s.Breite);
        stift.setDashPattern(muster);
    }
    return stift;
}

// The chart's font at a size in pixels, with the advances the scene was measured with: no kerning,
// no hinting.
QFont Schrift(int pixel, bool fett)
{
    QFont schrift(QString::fromUtf8(Schriftname.data(), static_cast<qsizetype>(Schriftname.size())));
    // Pixels, not points: a point size would grow with the raster's dots per metre on top of the
    // painter's scale.
    schrift.setPixelSize(pixel);
    schrift.setBold(fett);
    schrift.setKerning(false);
    schrift.setHintingPreference(QFont::PreferNoHinting);
    return schrift;
}

struct Maler {
    QPainter &P;
    const Szene &S;

    void operator()(const Linienzug &z) const
    {
        QPolygonF punkte;
        punkte.reserve(static_cast<qsizetype>(z.Punkte.size()));
        for (const Punkt &punkt : z.Punkte)
            punkte.append(QPointF(punkt.X, punkt.Y));
        if (z.Beschnitten) {
            P.save();
            P.setClipRect(QRectF(S.Beschnitt.X, S.Beschnitt.Y, S.Beschnitt.Breite, S.Beschnitt.Hoehe));
        }
        P.setPen(Stiftvon(z.Strich));
        P.setBrush(Qt::NoBrush);
        P.drawPolyline(punkte);
        if (z.Beschnitten)
            P.restore();
    }

    void operator()(const Kasten &k) const
    {
        const QRectF ort(k.Ort.X, k.Ort.Y, k.Ort.Breite, k.Ort.Hoehe);
        P.setPen(Stiftvon(k.Rand));
        P.setBrush(k.Fuellung.A == 0 ? QBrush(Qt::NoBrush) : QBrush(Q(k.Fuellung)));
        P.drawRect(ort);
    }

    void operator()(const Kreis &k) const
    {
        P.setPen(Stiftvon(k.Rand));
        P.setBrush(Q(k.Fuellung));
        P.drawEllipse(QPointF(k.Mitte.X, k.Mitte.Y), k.Radius, k.Radius);
    }

    void operator()(const Flaeche &f) const
    {
        QPolygonF punkte;
        punkte.reserve(static_cast<qsizetype>(f.Punkte.size()));
        for (const Punkt &punkt : f.Punkte)
            punkte.append(QPointF(punkt.X, punkt.Y));
        P.save();
        P.setClipRect(QRectF(S.Beschnitt.X, S.Beschnitt.Y, S.Beschnitt.Breite, S.Beschnitt.Hoehe));
        P.setPen(Qt::NoPen);
        P.setBrush(Q(f.Fuellung));
        P.drawPolygon(punkte);
        P.restore();
    }

    void operator()(const Textzeile &t) const
    {
        P.setFont(Schrift(t.Pixel, t.Fett));
        P.setPen(Q(t.Ton));
        const QString text = QString::fromUtf8(t.Text.data(), static_cast<qsizetype>(t.Text.size()));
        if (!t.Senkrecht) {
            P.drawText(QPointF(t.Ort.X, t.Ort.Y), text);
            return;
        }
        // Moving the origin to the start of the baseline and then turning by -90 degrees makes the
        // text read upwards from Ort.
        P.save();
        P.translate(t.Ort.X, t.Ort.Y);
        P.rotate(-90);
        P.drawText(QPointF(0, 0), text);
        P.restore();
    }
};

} // namespace

void ElementeMalen(QPainter &p, const std::vector<Element> &elemente, const Szene &szene)
{
    const Maler maler { p, szene };
    for (const Element &e : elemente)
        std::visit(maler, e);
}

void SzeneMalen(QPainter &p, const Szene &szene)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    ElementeMalen(p, szene.Elemente, szene);
}

QByteArray SzeneAlsPng(const Szene &szene, double faktor)
{
    // 4 bytes a pixel: 400 MB for the largest picture, which may not be to be had.
    const QSize groesse(
        static_cast<int>(std::lround(szene.Breite * faktor)), static_cast<int>(std::lround(szene.Hoehe * faktor)));
    // A new QImage has undefined content and nothing here fills it, so the scene's own elements
    // have to cover the whole picture.
    QImage raster(groesse, QImage::Format_RGB32);
    if (raster.isNull())
        return {};
    const int punkteJeMeter = static_cast<int>(std::lround(3780 * faktor)); // 96 dpi times the factor
    raster.setDotsPerMeterX(punkteJeMeter);
    raster.setDotsPerMeterY(punkteJeMeter);
    {
        // The painter ends with this block, before the raster is saved. Its scale lets the scene
        // keep its own pixels: at faktor 2 a point at x = 100 lands at 200.
        QPainter maler(&raster);
        maler.scale(faktor, faktor);
        SzeneMalen(maler, szene);
    }
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    if (!raster.save(&puffer, "PNG"))
        return {};
    return png;
}

} // namespace pegel
