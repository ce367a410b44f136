// Every text of the window within its control's area, on the screen this test runs on. CTest runs
// it once per screen: scale factors 1, 1.25, 1.5 and 2, 120 and 144 pixels per inch, a logical
// density Qt does not scale, each with and without the bitmap font. PEGEL_BITMAPSCHRIFT tells
// which font the run must find in use ("ja": the bitmap font at 96 pixels per inch, "nein": never).
#include "Testhilfen.h"

#include "ui/Geometrie.h"
#include "ui/Schriften.h"
#include "ui/StringGrid.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <cmath>
#include <memory>

using namespace pegel;
using namespace pegel::test;

namespace {

// Where the text drawn in a line that starts at (0, 0) reaches, in logical pixels: to the right
// its advance, or its ink where a letter reaches beyond it; downwards its ink. Taken from the text
// drawn at the screen's device pixel ratio.
struct Ausdehnung {
    double Rechts = 0;
    double Unten = 0;
};

Ausdehnung TextAusdehnung(const QString &text, const QFont &schrift, double dpr)
{
    const QFontMetricsF m(schrift);
    const double rand = 8;
    const QSizeF logisch(m.horizontalAdvance(text) + 2 * rand + m.height(), m.height() + 2 * rand);
    QImage bild((logisch * dpr).toSize(), QImage::Format_RGB32);
    bild.setDevicePixelRatio(dpr);
    bild.fill(Qt::white);
    {
        QPainter p(&bild);
        p.setFont(schrift);
        p.setPen(Qt::black);
        p.drawText(QPointF(rand, rand + m.ascent()), text);
    }
    int rechts = -1, unten = -1;
    for (int y = 0; y < bild.height(); ++y) {
        const auto *zeile = reinterpret_cast<const QRgb *>(bild.constScanLine(y));
        for (int x = bild.width() - 1; x >= 0; --x)
            if (qGray(zeile[x]) < 255) {
                rechts = std::max(rechts, x);
                unten = y;
                break;
            }
    }
    Ausdehnung a;
    a.Rechts = std::max(m.horizontalAdvance(text), rechts < 0 ? 0 : (rechts + 1) / dpr - rand);
    a.Unten = unten < 0 ? 0 : (unten + 1) / dpr - rand;
    return a;
}

double Textbreite(const QString &text, const QFont &schrift, double dpr)
{
    return TextAusdehnung(text, schrift, dpr).Rechts;
}

// The part of a control in which its text is drawn, in the control's own coordinates.
QRectF Textplatz(QWidget *w, const Steuerelement &e, double massstab)
{
    const QStyle *stil = w->style();
    switch (e.Typ) {
    case Art::Beschriftung:
        return QRectF(QPointF(0, 0), Rechteck(e, massstab).size());
    case Art::Knopf: {
        QStyleOptionButton o;
        o.initFrom(w);
        o.text = static_cast<QPushButton *>(w)->text();
        return stil->subElementRect(QStyle::SE_PushButtonContents, &o, w);
    }
    case Art::Option: {
        QStyleOptionButton o;
        o.initFrom(w);
        o.text = static_cast<QRadioButton *>(w)->text();
        const QRect inhalt = stil->subElementRect(QStyle::SE_RadioButtonContents, &o, w);
        return QRectF(inhalt.left(), 0, w->width() - inhalt.left(), w->height());
    }
    case Art::Gruppe:
    case Art::Rahmen: {
        auto *gruppe = static_cast<QGroupBox *>(w);
        QStyleOptionGroupBox o;
        o.initFrom(w);
        o.text = gruppe->title();
        o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        o.lineWidth = 1;
        const QRect titel = stil->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, w);
        return QRectF(titel.left(), titel.top(), w->width() - titel.left(), titel.height());
    }
    case Art::Eingabe: {
        QStyleOptionFrame o;
        o.initFrom(w);
        o.lineWidth = stil->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, w);
        const QRect inhalt = stil->subElementRect(QStyle::SE_LineEditContents, &o, w);
        const int rand = 2; // QLineEdit's own margin beside the text
        return QRectF(inhalt).adjusted(rand, 0, -rand, 0);
    }
    case Art::Tabelle:
        break;
    }
    return {};
}

} // namespace

class SchriftTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Meldungswaechter> Waechter;
    std::unique_ptr<Fenster> F;

    double Massstab() { return F->Form().Massstab(); }
    double Dpr() { return F->Form().devicePixelRatioF(); }

    // Checks one control with its current text. The rows before the first "Berechnen" see the texts
    // of the start.
    void Pruefen(const Steuerelement &e)
    {
        const std::string name(e.Name);
        QWidget *w = F->W(name.c_str());
        const QString text = F->Text(name.c_str());
        const QRectF platz = Textplatz(w, e, Massstab());
        const double breite = Textbreite(text, w->font(), Dpr());
        QVERIFY2(breite <= platz.width(),
            qPrintable(QStringLiteral("\"%1\" braucht %2 px, Platz %3 px (%4)")
                           .arg(text)
                           .arg(breite, 0, 'f', 2)
                           .arg(platz.width(), 0, 'f', 2)
                           .arg(QFontInfo(w->font()).family())));
        // A label is as large as its text, so it must not reach beyond its area either; it draws
        // its line from its top, and the letters must end within the area's height.
        if (e.Typ == Art::Beschriftung) {
            QVERIFY2(w->width() <= platz.width(), qPrintable(QStringLiteral("Breite %1").arg(w->width())));
            const double unten = TextAusdehnung(text, w->font(), Dpr()).Unten;
            QVERIFY2(unten <= platz.height(),
                qPrintable(QStringLiteral("Schrift reicht bis %1 px, Platz %2 px").arg(unten).arg(platz.height())));
        }
    }

private slots:
    void initTestCase()
    {
        Waechter = std::make_unique<Meldungswaechter>();
        F = std::make_unique<Fenster>();
        qInfo("Maßstab %.3f, Geräte-Pixelverhältnis %.3f, 11-Pixel-Schrift: %s", Massstab(), Dpr(),
            qPrintable(QFontInfo(F->W("LTrinkdauer")->font()).family()));
    }

    void cleanupTestCase()
    {
        F.reset();
        QVERIFY(Waechter->Abholen().isEmpty());
        Waechter.reset();
    }

    // The run tests the font it was started for.
    void schriftInGebrauch()
    {
        const QByteArray bitmap = qgetenv("PEGEL_BITMAPSCHRIFT");
        const QString familie = QFontInfo(F->W("LTrinkdauer")->font()).family();
        const QString ersatz = QString::fromLatin1(Ersatzfamilie);
        QCOMPARE(QFontInfo(F->W("LUeberschrift")->font()).family(), ersatz);
        if (bitmap == "ja")
            QCOMPARE(familie, QStringLiteral("MS Sans Serif"));
        else if (bitmap == "nein")
            QCOMPARE(familie, ersatz);
        else
            QSKIP("PEGEL_BITMAPSCHRIFT ist nicht gesetzt");
    }

    // Every control lies on its rectangle scaled by the one factor of the screen, with its font
    // scaled by the same factor.
    void proportionen()
    {
        const double m = Massstab();
        for (const Steuerelement &e : Steuerelemente()) {
            QWidget *w = F->W(std::string(e.Name).c_str());
            const QRect soll = Rechteck(e, m);
            QVERIFY2(e.Typ == Art::Beschriftung ? w->pos() == soll.topLeft() : w->geometry() == soll,
                std::string(e.Name).c_str());
            QVERIFY2(w->font().pixelSize() == Skaliert(e.Schrift, m), std::string(e.Name).c_str());
        }
    }

    void festeTexte_data()
    {
        QTest::addColumn<QString>("name");
        for (const Steuerelement &e : Steuerelemente())
            if (!e.Text.empty())
                QTest::newRow(std::string(e.Name).c_str()) << Q(e.Name);
    }

    void festeTexte()
    {
        QFETCH(QString, name);
        Pruefen(Element(name.toStdString()));
    }

    // The texts the program writes at start and after "Berechnen" with the start values; the data
    // file name grows to the right by design and is left out.
    void gesetzteTexte_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("berechnet");
        const char *const namen[] = { "Edit1", "Edit2", "Edit3", "LTEnde", "LPEnde", "LTmax", "LPmax", "LT029", "LT000",
            "Label1", "Label2", "Label3" };
        for (const char *name : namen)
            QTest::newRow((std::string(name) + " beim Start").c_str()) << QString::fromLatin1(name) << false;
        for (const char *name : namen)
            QTest::newRow((std::string(name) + " nach Berechnen").c_str()) << QString::fromLatin1(name) << true;
    }

    void gesetzteTexte()
    {
        QFETCH(QString, name);
        QFETCH(bool, berechnet);
        if (berechnet)
            F->Klick("Berechnen");
        Pruefen(Element(name.toStdString()));
    }

    // "Dateiname :" keeps a gap to the file name beside it.
    void dateinameAbstand()
    {
        F->Klick("Berechnen");
        QWidget *beschriftung = F->W("Label26");
        const double ende
            = beschriftung->x() + Textbreite(F->Text("Label26"), beschriftung->font(), Dpr());
        QVERIFY2(ende + 2 <= F->W("Label27")->x(),
            qPrintable(QStringLiteral("\"Dateiname :\" endet bei %1, der Name beginnt bei %2")
                           .arg(ende)
                           .arg(F->W("Label27")->x())));
    }

    // Every cell text, the captions and the values after "Berechnen", within its cell: drawn 2
    // pixels from the cell's corner, at the grid's font.
    void tabellenzellen()
    {
        F->Klick("Berechnen");
        auto *grid = F->S<TStringGrid>("StringGrid1");
        const double zelle = Skaliert(Fenstermass::Zelle, Massstab());
        const double abstand = 2;
        double breiteste = 0;
        QString welche;
        for (int zeile = 0; zeile < GridZeilen; ++zeile)
            for (int spalte = 0; spalte < GridSpalten; ++spalte) {
                const double b = Textbreite(grid->Cells(spalte, zeile), grid->font(), Dpr());
                if (b > breiteste) {
                    breiteste = b;
                    welche = grid->Cells(spalte, zeile);
                }
            }
        QVERIFY2(abstand + breiteste <= zelle,
            qPrintable(QStringLiteral("\"%1\" braucht %2 px, Zelle %3 px").arg(welche).arg(breiteste).arg(zelle)));
    }
};

QTEST_MAIN(SchriftTest)
#include "SchriftTest.moc"
