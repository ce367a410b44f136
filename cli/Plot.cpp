#include "cli/PlotAuftrag.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace pegel {
namespace {

constexpr double Stunden = 15.0; // the computed span, minute 0 to 900

struct Achse {
    double Min;
    double Max;
    double Schritt;
};

// 1, 2, 2.5 or 5 times a power of ten, at least spanne / anzahl.
double Schrittweite(double spanne, int anzahl)
{
    const double roh = spanne / anzahl;
    const double zehner = std::pow(10.0, std::floor(std::log10(roh)));
    for (double faktor : { 1.0, 2.0, 2.5, 5.0 })
        if (faktor * zehner >= roh)
            return faktor * zehner;
    return 10.0 * zehner;
}

// Always from 0 (or below, for a negative course) to above 1.1 promille, so that the reference
// lines stay in view, with room above the highest sample for its marker.
Achse PromilleAchse(const PegelPlotAuftrag &a)
{
    double unten = 0.0;
    double oben = 1.2;
    for (int i = 0; i < a.AnzahlWerte; ++i) {
        const double p = std::clamp(a.Promille[i], -1e300, 1e300);
        unten = std::min(unten, p);
        oben = std::max(oben, p);
    }
    oben += (oben - unten) * 0.08;
    const double schritt = Schrittweite(oben - unten, 6);
    return { std::floor(unten / schritt) * schritt, std::ceil(oben / schritt) * schritt, schritt };
}

int Nachkommastellen(double schritt)
{
    int stellen = 0;
    while (stellen < 6
        && std::abs(schritt * std::pow(10.0, stellen) - std::round(schritt * std::pow(10.0, stellen))) > 1e-9)
        ++stellen;
    return stellen;
}

class Zeichnung {
public:
    Zeichnung(QPainter &maler, const PegelPlotAuftrag &auftrag)
        : P(maler)
        , A(auftrag)
        , Y(PromilleAchse(auftrag))
    {
        const double pixel = std::max(10.0, std::round(std::min(A.Hoehe / 36.0, A.Breite / 56.0)));
        Schrift = QFont(QStringLiteral("DejaVu Sans"));
        Schrift.setPixelSize(static_cast<int>(pixel));
        Titelschrift = Schrift;
        Titelschrift.setBold(true);
        const QFontMetricsF m(Schrift);
        const int stellen = Nachkommastellen(Y.Schritt);
        double zahlbreite = 0;
        for (double v = Y.Min; v <= Y.Max + Y.Schritt / 2; v += Y.Schritt)
            zahlbreite = std::max(zahlbreite, m.horizontalAdvance(QString::number(v, 'f', stellen)));
        const double links = m.height() * 2.2 + zahlbreite;
        const double oben = m.height() * 2.6;
        const double unten = m.height() * 3.2;
        const double rechts = m.height() * 1.5;
        Feld = QRectF(links, oben, A.Breite - links - rechts, A.Hoehe - oben - unten);
    }

    void Alles()
    {
        P.setRenderHint(QPainter::Antialiasing);
        P.fillRect(QRectF(0, 0, A.Breite, A.Hoehe), Qt::white);
        Titel();
        Gitter();
        Bezugslinien();
        Kurve();
        Marke(A.MaxStunden, A.MaxPromille, QString::fromUtf8(A.MaxText), true);
        if (A.HatEnde)
            Marke(A.EndeStunden, A.EndePromille, QString::fromUtf8(A.EndeText), false);
        Linienbeschriftungen();
    }

private:
    QPointF Punkt(double stunden, double promille) const
    {
        return { Feld.left() + stunden / Stunden * Feld.width(),
            Feld.top() + (Y.Max - promille) / (Y.Max - Y.Min) * Feld.height() };
    }

    void Titel()
    {
        P.setFont(Titelschrift);
        P.setPen(Qt::black);
        const QString titel
            = QFontMetricsF(Titelschrift).elidedText(QString::fromUtf8(A.Titel), Qt::ElideRight, A.Breite - 16);
        P.drawText(QRectF(0, 0, A.Breite, Feld.top() * 0.8), Qt::AlignCenter, titel);
    }

    void Gitter()
    {
        const QFontMetricsF m(Schrift);
        P.setFont(Schrift);
        const QPen gitter(QColor(225, 225, 225), 1);
        const QPen schrift(Qt::black);

        // Hour labels at least four characters apart.
        int stundenschritt = 1;
        for (int s : { 1, 2, 3, 5 }) {
            stundenschritt = s;
            if (Feld.width() * s / Stunden >= m.horizontalAdvance(QStringLiteral("0000")))
                break;
        }
        for (int h = 0; h <= Stunden; h += stundenschritt) {
            const double x = Punkt(h, 0).x();
            P.setPen(gitter);
            P.drawLine(QPointF(x, Feld.top()), QPointF(x, Feld.bottom()));
            P.setPen(schrift);
            P.drawText(
                QRectF(x - 40, Feld.bottom() + 4, 80, m.height()), Qt::AlignHCenter | Qt::AlignTop, QString::number(h));
        }
        const int stellen = Nachkommastellen(Y.Schritt);
        const int anzahl = static_cast<int>(std::lround((Y.Max - Y.Min) / Y.Schritt));
        for (int i = 0; i <= anzahl; ++i) {
            const double v = Y.Min + i * Y.Schritt;
            const double y = Punkt(0, v).y();
            P.setPen(gitter);
            P.drawLine(QPointF(Feld.left(), y), QPointF(Feld.right(), y));
            P.setPen(schrift);
            P.drawText(QRectF(0, y - m.height() / 2, Feld.left() - 6, m.height()), Qt::AlignRight | Qt::AlignVCenter,
                QString::number(v, 'f', stellen));
        }
        P.setPen(QPen(QColor(90, 90, 90), 1));
        P.setBrush(Qt::NoBrush);
        P.drawRect(Feld);

        P.setPen(schrift);
        P.drawText(QRectF(Feld.left(), Feld.bottom() + m.height() * 1.5, Feld.width(), m.height() * 1.4),
            Qt::AlignCenter, QStringLiteral("Zeit in h"));
        P.save();
        P.translate(m.height() * 0.9, Feld.center().y());
        P.rotate(-90);
        P.drawText(QRectF(-Feld.height() / 2, -m.height(), Feld.height(), m.height() * 1.6), Qt::AlignCenter,
            QString::fromUtf8("Blutalkohol in ‰"));
        P.restore();
    }

    struct Bezugslinie {
        double Promille;
        QPen Stift;
        QString Text;
    };

    // The program's two limits first, then the two legal limits.
    std::vector<Bezugslinie> Linien() const
    {
        return {
            { 0.29, QPen(QColor(200, 110, 0), 1.5), QString::fromUtf8("0.29 ‰ Fahrtüchtigkeit") },
            { 0.005, QPen(QColor(30, 130, 60), 1.5), QString::fromUtf8("0.005 ‰ Ernüchterung") },
            { 0.5, QPen(QColor(190, 30, 30), 1, Qt::DashLine), QString::fromUtf8("0.5 ‰") },
            { 1.1, QPen(QColor(190, 30, 30), 1, Qt::DashLine), QString::fromUtf8("1.1 ‰") },
        };
    }

    void Bezugslinien()
    {
        for (const Bezugslinie &linie : Linien()) {
            const double y = Punkt(0, linie.Promille).y();
            P.setPen(linie.Stift);
            P.drawLine(QPointF(Feld.left(), y), QPointF(Feld.right(), y));
        }
    }

    // Each caption sits just above its line, at the right end or else at the left end, wherever it
    // covers neither a marker nor another caption; where lines lie too close, a caption is left out.
    void Linienbeschriftungen()
    {
        P.setFont(Schrift);
        const QFontMetricsF m(Schrift);
        for (const Bezugslinie &linie : Linien()) {
            const double y = Punkt(0, linie.Promille).y();
            const double breite = m.horizontalAdvance(linie.Text) + 4;
            const QRectF rechts(Feld.right() - 6 - breite, y - m.height() - 1, breite, m.height());
            const QRectF links(Feld.left() + 6, y - m.height() - 1, breite, m.height());
            for (const QRectF &ort : { rechts, links }) {
                const bool frei = std::none_of(
                    Belegt.begin(), Belegt.end(), [&](const QRectF &belegt) { return belegt.intersects(ort); });
                if (frei && ort.top() >= Feld.top()) {
                    P.setPen(linie.Stift.color());
                    P.drawText(ort, Qt::AlignCenter, linie.Text);
                    Belegt.push_back(ort);
                    break;
                }
            }
        }
    }

    void Kurve()
    {
        QPolygonF kurve;
        kurve.reserve(A.AnzahlWerte);
        for (int i = 0; i < A.AnzahlWerte; ++i)
            kurve.append(Punkt(i / 600.0, A.Promille[i]));
        P.setPen(QPen(QColor(20, 70, 160), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        P.setBrush(Qt::NoBrush);
        P.drawPolyline(kurve);
    }

    // A dot on the curve and its caption in a white box, above the point for the maximum and
    // below it for the end of drinking, kept inside the plotting area.
    void Marke(double stunden, double promille, const QString &text, bool darueber)
    {
        const QPointF punkt = Punkt(stunden, promille);
        P.setPen(QPen(QColor(20, 20, 20), 1.5));
        P.setBrush(QColor(255, 255, 255));
        P.drawEllipse(punkt, 4.5, 4.5);

        P.setFont(Schrift);
        const QFontMetricsF m(Schrift);
        const double breite = m.horizontalAdvance(text) + 8;
        const double hoehe = m.height() + 4;
        double x = punkt.x() + 8;
        if (x + breite > Feld.right() - 2)
            x = punkt.x() - 8 - breite;
        double y = darueber ? punkt.y() - 8 - hoehe : punkt.y() + 8;
        y = std::clamp(y, Feld.top() + 2, Feld.bottom() - 2 - hoehe);
        x = std::clamp(x, Feld.left() + 2, Feld.right() - 2 - breite);
        const QRectF kasten(x, y, breite, hoehe);
        P.setPen(QPen(QColor(120, 120, 120), 1));
        P.setBrush(QColor(255, 255, 255, 230));
        P.drawRect(kasten);
        P.setPen(Qt::black);
        P.drawText(kasten, Qt::AlignCenter, text);
        Belegt.push_back(kasten.adjusted(-6, -6, 6, 6));
    }

    QPainter &P;
    const PegelPlotAuftrag &A;
    Achse Y;
    QFont Schrift;
    QFont Titelschrift;
    QRectF Feld;
    std::vector<QRectF> Belegt; // marker boxes and line captions drawn so far
};

// The module speaks to the user only through its one German message. Qt's own notes (a missing
// runtime directory, a null image, a painter without a device) are English and of no use there.
void Schweigen(QtMsgType, const QMessageLogContext &, const QString &) { }

void Melden(const PegelPlotAuftrag &a, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    a.Meldung(a.Empfaenger, utf8.constData(), static_cast<unsigned long>(utf8.size()));
}

int Abgeben(const PegelPlotAuftrag &a, const QByteArray &bytes)
{
    a.Bild(a.Empfaenger, bytes.constData(), static_cast<unsigned long>(bytes.size()));
    return 0;
}

QString ZuWenigSpeicher(const PegelPlotAuftrag &a)
{
    return QString::fromUtf8("Der Arbeitsspeicher reicht nicht für ein Bild von %1 × %2 Pixeln")
        .arg(a.Breite)
        .arg(a.Hoehe);
}

int Zeichnen(const PegelPlotAuftrag &a)
{
    if (a.Svg) {
        // The generator writes font sizes in points as user units; at 72 dots per inch points and
        // pixels agree, so the text has the size it has in the PNG. The size in millimetres that it
        // derives from that resolution is then replaced by the asked size in pixels.
        QBuffer puffer;
        puffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&puffer);
        svg.setSize(QSize(a.Breite, a.Hoehe));
        svg.setViewBox(QRect(0, 0, a.Breite, a.Hoehe));
        svg.setResolution(72);
        svg.setTitle(QString::fromUtf8(a.Titel));
        svg.setDescription(QString::fromUtf8(a.Titel));
        {
            QPainter maler(&svg);
            Zeichnung(maler, a).Alles();
        }
        QString text = QString::fromUtf8(puffer.data());
        static const QRegularExpression svgGroesse(QStringLiteral("<svg width=\"[^\"]*\" height=\"[^\"]*\""));
        if (const QRegularExpressionMatch treffer = svgGroesse.match(text); treffer.hasMatch())
            text.replace(treffer.capturedStart(), treffer.capturedLength(),
                QStringLiteral("<svg width=\"%1\" height=\"%2\"").arg(a.Breite).arg(a.Hoehe));
        return Abgeben(a, text.toUtf8());
    }
    // 4 bytes a pixel: 400 MB for the largest picture, which may not be to be had.
    QImage bild(a.Breite, a.Hoehe, QImage::Format_RGB32);
    if (bild.isNull()) {
        Melden(a, ZuWenigSpeicher(a));
        return 1;
    }
    bild.setDotsPerMeterX(3780); // 96 dpi
    bild.setDotsPerMeterY(3780);
    {
        QPainter maler(&bild);
        Zeichnung(maler, a).Alles();
    }
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    if (!bild.save(&puffer, "PNG")) {
        Melden(a, QString::fromUtf8("Das PNG-Format ließ sich nicht erzeugen"));
        return 1;
    }
    return Abgeben(a, png);
}

} // namespace
} // namespace pegel

extern "C" Q_DECL_EXPORT int PegelPlotZeichnen(const PegelPlotAuftrag *auftrag)
{
    if (auftrag->Version != PegelPlotVersion)
        return 2; // the fields of the message may lie elsewhere; the caller knows its version
    const QtMessageHandler vorige = qInstallMessageHandler(pegel::Schweigen);
    int ergebnis = 1;
    try {
        // Fonts need a GUI application; the offscreen platform draws without a display.
        char name[] = "pegelrechner-cli";
        char platform[] = "-platform";
        char offscreen[] = "offscreen";
        char *argv[] = { name, platform, offscreen, nullptr };
        int argc = 3;
        QGuiApplication app(argc, argv);
        ergebnis = pegel::Zeichnen(*auftrag);
    } catch (const std::bad_alloc &) {
        pegel::Melden(*auftrag, pegel::ZuWenigSpeicher(*auftrag));
    } catch (...) {
        pegel::Melden(*auftrag, QString::fromUtf8("Unerwarteter Fehler beim Zeichnen"));
    }
    qInstallMessageHandler(vorige);
    return ergebnis;
}
