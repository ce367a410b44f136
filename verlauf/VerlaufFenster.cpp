/*
 * Shows the compared courses in a window of their own, with reading, zooming, hiding and export.
 * Abgleichen notices a new state of form or comparison and calls Neu, which collects curves, band
 * and status text but only marks the scene as outdated. Gezeigt lays the scene out when somebody
 * next needs it, and painting and mouse handling share that one scene, so a click is judged by
 * what is on the screen. Verlaufsflaeche turns mouse positions into minutes or calculation numbers
 * and hands them to the window, which changes its state and comes back to Neu. Export lays out a
 * scene with every sample where the screen's reduced one would not do.
 */
#include "verlauf/VerlaufFenster.h"

#include "form/Formular.h"
#include "model/Fehler.h"
#include "output/Ausgabedatei.h"
#include "verlauf/Fensterplatz.h"
#include "verlauf/Mindestmass.h"
#include "verlauf/SvgSchreiber.h"
#include "verlauf/Szenenmaler.h"
#include "verlauf/Verlaufstexte.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace pegel {

namespace {

QString Q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Passes pointers into the calculation's arrays. They hold only as long as a shared_ptr, such as
// the one in the comparison, keeps that calculation alive.
Kurvenbild Kurve(const Vergleichskurve &k, bool aktuell)
{
    const Modellzustand &z = k.Berechnung->Zustand;
    return { z.PromilleVerlauf.data(), z.MagenVerlauf.data(), z.BlutVerlauf.data(), Q(Kurvenname(*k.Berechnung)),
        k.Farbe, aktuell };
}

constexpr double KuerzesteSpanne = 10; // minutes a zoom shows at least

using Format = Exportformat;
constexpr const auto &Formate = Exportformate;

QString Filter(const Format &f)
{
    return QString::fromStdString(Exportfilter(f));
}

// A name ending in .csv written while another type is chosen: the form that the user's spreadsheet
// reads without being told.
CsvForm CsvVorgabe()
{
    return CsvFormFuer(QLocale().decimalPoint() == QLatin1String(",") ? ',' : '.');
}

} // namespace

Verlaufsflaeche::Verlaufsflaeche(VerlaufFenster &fenster, QWidget *parent)
    : QWidget(parent)
    , Fenster(fenster)
{
    // Without tracking Qt reports moves only while a button is held, and the reading would not
    // follow the mouse.
    setMouseTracking(true);
    setMinimumSize(MindestBreite, MindestHoehe);
    // Qt no longer clears the background before paintEvent, so the scene has to paint the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Verlauf der Blutalkoholkonzentration"));
}

// Repaints only when another sample is hit, not for each mouse move. A negative Gelesen means that
// nothing is read off.
void Verlaufsflaeche::AblesenBei(double x)
{
    const int probe = Fenster.Gezeigt().ProbeBeiX(x);
    if (probe != Gelesen) {
        Gelesen = probe;
        update();
    }
}

void Verlaufsflaeche::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const Szene &szene = Fenster.Gezeigt();
    SzeneMalen(p, szene);
    if (Gelesen >= 0)
        ElementeMalen(p, Ablesebild(szene, Gelesen), szene);
    if (ZiehenAb >= 0 && ZiehenBis >= 0) {
        const Rechteck &feld = szene.Feld;
        // The mouse may have left the plotting area or been dragged to the left, so both ends are
        // sorted and clamped to the area before the strip is drawn.
        const double links = std::clamp(std::min(ZiehenAb, ZiehenBis), feld.X, feld.Rechts());
        const double rechts = std::clamp(std::max(ZiehenAb, ZiehenBis), feld.X, feld.Rechts());
        p.fillRect(QRectF(links, feld.Y, rechts - links, feld.Hoehe), QColor(30, 90, 200, 50));
    }
}

void Verlaufsflaeche::mouseMoveEvent(QMouseEvent *ereignis)
{
    const QPointF ort = ereignis->position();
    const Rechteck &feld = Fenster.Gezeigt().Feld;
    if (ZiehenAb >= 0) {
        ZiehenBis = ort.x();
        update();
    }
    // Above or below the plotting area -1 is passed instead of x, a place left of the widget.
    AblesenBei(ort.y() >= feld.Y && ort.y() <= feld.Unten() ? ort.x() : -1.0);
}

void Verlaufsflaeche::mousePressEvent(QMouseEvent *ereignis)
{
    if (ereignis->button() != Qt::LeftButton)
        return;
    const QPointF ort = ereignis->position();
    const Szene &szene = Fenster.Gezeigt();
    // The legend comes before the drag: a click on an entry switches that course and never starts
    // a selection. Umschalten outdates the scene that the entry belongs to, so nothing may use the
    // entry afterwards.
    if (const Szene::Legendeneintrag *eintrag = szene.EintragBei({ ort.x(), ort.y() })) {
        Fenster.Umschalten(eintrag->Nummer);
        return;
    }
    const Rechteck &feld = szene.Feld;
    if (ort.x() >= feld.X && ort.x() <= feld.Rechts() && ort.y() >= feld.Y && ort.y() <= feld.Unten())
        ZiehenAb = ZiehenBis = ort.x();
}

// A drag of a few pixels at least shows the time it covered.
void Verlaufsflaeche::mouseReleaseEvent(QMouseEvent *ereignis)
{
    if (ereignis->button() != Qt::LeftButton || ZiehenAb < 0)
        return;
    const Szene &szene = Fenster.Gezeigt();
    const double ab = ZiehenAb, bis = ereignis->position().x();
    // -1 in ZiehenAb means that no drag is running. Both ends were copied above, since this resets
    // them even when the drag turns out too short.
    ZiehenAb = ZiehenBis = -1;
    update();
    if (std::abs(bis - ab) < 4)
        return;
    // Inverts the time axis. With the area starting at x = 50, 800 pixels wide and showing minutes
    // 0 to 900, x = 250 is a share of 0.25 and so minute 225. A drag that ends outside the area
    // counts up to its edge.
    const auto minute = [&](double x) {
        const double anteil = std::clamp((x - szene.Feld.X) / szene.Feld.Breite, 0.0, 1.0);
        return szene.Von + anteil * (szene.Bis - szene.Von);
    };
    Fenster.Zeitspanne(minute(std::min(ab, bis)), minute(std::max(ab, bis)));
}

// The wheel shows less or more time about the minute under the mouse.
void Verlaufsflaeche::wheelEvent(QWheelEvent *ereignis)
{
    const Szene &szene = Fenster.Gezeigt();
    // Qt counts 120 units for one notch of a usual wheel; finer devices give fractions, which the
    // power below takes as they are.
    const double stufen = ereignis->angleDelta().y() / 120.0;
    if (stufen == 0 || szene.Feld.Breite <= 0)
        return;
    const double anteil = std::clamp((ereignis->position().x() - szene.Feld.X) / szene.Feld.Breite, 0.0, 1.0);
    const double mitte = szene.Von + anteil * (szene.Bis - szene.Von);
    // One notch up shows 0.8 times the span, one notch down 1.25 times: 900 minutes become 720 and
    // then 900 again. The result stays between KuerzesteSpanne and the whole course.
    const double spanne
        = std::clamp((szene.Bis - szene.Von) * std::pow(0.8, stufen), KuerzesteSpanne, AnzahlSchritte / 10.0);
    // Keeps the minute under the mouse at the same share of the width. At share 0.25 of 0 to 900
    // it is minute 225; with a span of 720 the view starts at 225 - 180 = 45. Near the ends of the
    // course the view is shifted instead of cut, so that minute may then move.
    double von = mitte - anteil * spanne;
    von = std::clamp(von, 0.0, AnzahlSchritte / 10.0 - spanne);
    Fenster.Zeitspanne(von, von + spanne);
    ereignis->accept();
}

void Verlaufsflaeche::leaveEvent(QEvent *)
{
    AblesenBei(-1.0);
}

void Verlaufsflaeche::contextMenuEvent(QContextMenuEvent *ereignis)
{
    QMenu menue(this);
    menue.setObjectName(QStringLiteral("Verlaufsmenue"));
    QAction *werkstatt = menue.addAction(QStringLiteral("&Werkstatt öffnen"));
    // Without a callback the entry stays visible but grey. Closing the menu without a choice makes
    // exec return null, which matches no action.
    werkstatt->setEnabled(static_cast<bool>(Fenster.Anbindung.WerkstattOeffnen));
    if (menue.exec(ereignis->globalPos()) == werkstatt)
        Fenster.WerkstattOeffnen(werkstatt);
    ereignis->accept();
}

VerlaufFenster::VerlaufFenster(const Verlaufsanbindung &anbindung)
    : Anbindung(anbindung)
{
    setObjectName(QStringLiteral("Verlauf"));
    setWindowTitle(QStringLiteral("Der Pegelrechner – Verlauf"));
    // A window of its own beside the main window; closing the main window still ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto *mitte = new QWidget(this);
    auto *spalte = new QVBoxLayout(mitte);
    auto *leiste = new QHBoxLayout;
    Mengen = new QCheckBox(QStringLiteral("&M und B zeigen"), mitte);
    Mengen->setObjectName(QStringLiteral("MengenZeigen"));
    Mengen->setToolTip(QStringLiteral(
        "Alkohol im Magen (M) und im Blut (B) in g des zuletzt berechneten Verlaufs, an einer zweiten Achse"));
    Streuung = new QCheckBox(QStringLiteral("&Streuung zeigen"), mitte);
    Streuung->setObjectName(QStringLiteral("StreuungZeigen"));
    Streuung->setToolTip(QStringLiteral(
        "Ein Band um den zuletzt berechneten Verlauf: 1000 Läufe mit den veröffentlichten Streuungen von "
        "Flüssigkeitsfaktor, Abbau und Magenentleerung, hell 90 %, dunkel 50 % der Läufe. Es zeigt die Streuung "
        "gesunder Erwachsener in Studien, keine Gewähr für einen einzelnen Menschen"));
    Ganz = new QPushButton(QStringLiteral("&Ganzer Verlauf"), mitte);
    Ganz->setObjectName(QStringLiteral("GanzerVerlauf"));
    Ganz->setToolTip(QStringLiteral("Zeigt wieder alle 15 Stunden; Ziehen über den Verlauf oder das Mausrad zeigt "
                                    "einen Teil davon"));
    Leeren = new QPushButton(QStringLiteral("Vergleich &leeren"), mitte);
    Leeren->setObjectName(QStringLiteral("VergleichLeeren"));
    Leeren->setToolTip(QStringLiteral("Entfernt die früheren Verläufe; der zuletzt berechnete bleibt. Ein Klick auf "
                                      "einen früheren Verlauf in der Legende blendet ihn aus oder wieder ein"));
    Export = new QPushButton(QStringLiteral("&Exportieren …"), mitte);
    Export->setObjectName(QStringLiteral("Exportieren"));
    Export->setToolTip(QStringLiteral("Speichert das Gezeigte als PNG, SVG oder CSV"));
    // The two switches one above the other, so that the window keeps its smallest width.
    auto *schalter = new QVBoxLayout;
    schalter->setSpacing(0);
    schalter->addWidget(Mengen);
    schalter->addWidget(Streuung);
    leiste->addLayout(schalter);
    leiste->addStretch(1);
    leiste->addWidget(Ganz);
    leiste->addWidget(Leeren);
    leiste->addWidget(Export);
    spalte->addLayout(leiste);
    Flaeche = new Verlaufsflaeche(*this, mitte);
    Flaeche->setObjectName(QStringLiteral("Verlaufsflaeche"));
    spalte->addWidget(Flaeche, 1);
    setCentralWidget(mitte);

    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("Statuszeile"));
    Status->setAccessibleName(QStringLiteral("Statuszeile"));
    Status->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(Status, 1);
    statusBar()->setSizeGripEnabled(true);

    // The two switches call Neu directly, because they do not change the counts that Abgleichen
    // compares.
    connect(Mengen, &QCheckBox::toggled, this, [this] { Neu(); });
    connect(Streuung, &QCheckBox::toggled, this, [this] { Neu(); });
    // An empty span stands for the whole course, see Zeitspanne.
    connect(Ganz, &QPushButton::clicked, this, [this] { Zeitspanne(0, 0); });
    connect(Leeren, &QPushButton::clicked, this, [this] {
        // The window does not clear the comparison itself but asks through the callback, naming
        // the button as the sender. Abgleichen then redraws if the comparison's count has moved.
        if (Anbindung.VergleichLeeren)
            Anbindung.VergleichLeeren(Leeren);
        Abgleichen();
    });
    connect(Export, &QPushButton::clicked, this, [this] { ExportierenClick(); });

    resize(static_cast<int>(1000 * Anbindung.Massstab), static_cast<int>(700 * Anbindung.Massstab));
    // Has to come last: Neu uses the drawing area, the buttons and the status label created above.
    Abgleichen();
}

// The first time beside the main window, wholly on its screen; later where the user left it, at
// the size the user gave it.
void VerlaufFenster::Zeigen()
{
    // Without a main window there is nothing to stand beside; Platziert then stays false and a
    // later call tries again.
    if (!Platziert && Anbindung.Hauptfenster) {
        QWidget &haupt = *Anbindung.Hauptfenster;
        const QRect aussen = haupt.frameGeometry();
        const QRect schirm = (haupt.screen() ? haupt.screen() : screen())->availableGeometry();
        // The frame the window system adds: this window's where it is known already, otherwise as
        // around the main window.
        create();
        // Outer size minus inner size. A main window of 1010 × 740 with its frame and 1000 × 700
        // without it gives 10 × 40.
        QSize rahmen = aussen.size() - haupt.geometry().size();
        if (windowHandle()) {
            const QMargins m = windowHandle()->frameMargins();
            // Null margins are taken as not known yet, and the main window's frame remains the
            // estimate.
            if (!m.isNull())
                rahmen = QSize(m.left() + m.right(), m.top() + m.bottom());
        }
        // The place is worked out with frames included, so this window's frame is added to the
        // wanted size here and taken off again for resize, which counts without it. move needs no
        // conversion, as it sets the frame's corner.
        const Fensterrechteck platz = VerlaufPlatz({ aussen.x(), aussen.y(), aussen.width(), aussen.height() },
            { schirm.x(), schirm.y(), schirm.width(), schirm.height() }, width() + rahmen.width(),
            height() + rahmen.height());
        resize(std::max(minimumSizeHint().width(), platz.Breite - rahmen.width()),
            std::max(minimumSizeHint().height(), platz.Hoehe - rahmen.height()));
        move(platz.X, platz.Y);
        Platziert = true;
    }
    // Clears only the minimised state; a maximised window stays maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void VerlaufFenster::Abgleichen() noexcept
{
    if (!Anbindung.Form || !Anbindung.Vergleich)
        return;
    const std::pair<std::uint64_t, std::uint64_t> stand { Anbindung.Form->Verlaufsstand(),
        Anbindung.Vergleich->Stand() };
    // Form and comparison each count their own changes, and an unchanged pair means there is
    // nothing to do. That makes it cheap to call this at any time.
    if (stand == GezeigterStand)
        return;
    // The state is recorded only after Neu has succeeded, so after an exception the pair still
    // differs and the next call runs Neu again. Nothing may leave this function, as it is
    // noexcept.
    try {
        Neu();
        GezeigterStand = stand;
    } catch (...) {
        // The chart keeps what it showed; the next change tries again.
    }
}

Szenenauftrag VerlaufFenster::Auftrag(Aufloesung art) const
{
    Szenenauftrag auftrag;
    // Hidden courses go along with their flag, unlike in Kurven, which Neu fills with the visible
    // ones only.
    if (Anbindung.Vergleich)
        auftrag.Kurven.assign(Anbindung.Vergleich->Kurven().begin(), Anbindung.Vergleich->Kurven().end());
    auftrag.Mengen = Mengen->isChecked();
    auftrag.Band = Band;
    auftrag.Bandzeilen = Bandzeilen;
    auftrag.Von = Von;
    auftrag.Bis = Bis;
    auftrag.Art = art;
    auftrag.Breite = Flaeche->width();
    auftrag.Hoehe = Flaeche->height();
    return auftrag;
}

// Lays out again only when Neu has marked the scene as old or the drawing area has another size,
// so resizing needs no handler of its own. The reference is to the one kept scene, whose content
// the next layout replaces: take the values needed from it before calling anything that leads to
// Neu.
const Szene &VerlaufFenster::Gezeigt() const
{
    if (BildschirmAlt || Bildschirm.Breite != Flaeche->width() || Bildschirm.Hoehe != Flaeche->height()) {
        Bildschirm = SzeneAnordnen(Auftrag(Aufloesung::Bildpunkte));
        BildschirmAlt = false;
        Flaeche->setAccessibleDescription(Q(Beschreibung(Bildschirm)));
    }
    return Bildschirm;
}

void VerlaufFenster::Zeitspanne(double von, double bis)
{
    constexpr double Ende = AnzahlSchritte / 10.0;
    // Written as a negation so that NaN also ends up at the whole course, as do an empty or
    // reversed span and one that covers everything.
    if (!(bis > von) || (von <= 0 && bis >= Ende)) {
        von = 0;
        bis = Ende;
    } else if (bis - von < KuerzesteSpanne) {
        // Too short a span is widened about its middle: 100 to 104 becomes 97 to 107. At the ends
        // it is shifted inwards, so 898 to 900 becomes 890 to 900.
        const double mitte = (von + bis) / 2;
        von = std::clamp(mitte - KuerzesteSpanne / 2, 0.0, Ende - KuerzesteSpanne);
        bis = von + KuerzesteSpanne;
    }
    Von = std::max(0.0, von);
    Bis = std::min(Ende, bis);
    Neu();
}

void VerlaufFenster::Umschalten(std::uint64_t nummer)
{
    // The comparison refuses the last course and unknown numbers; only a real switch moves its
    // count, which Abgleichen then sees.
    if (Anbindung.Vergleich && Anbindung.Vergleich->Umschalten(nummer))
        Abgleichen();
}

// What the comparison holds, as the chart draws it.
void VerlaufFenster::Neu()
{
    const Verlaufsvergleich &vergleich = *Anbindung.Vergleich;
    Verlaufsbild kurven;
    kurven.Mengen = Mengen->isChecked();
    // The current course is recognised by its address in the list, so the loop has to run over
    // references; a copy would never match. The list is built aside and moved into Kurven only
    // when complete.
    for (const Vergleichskurve &k : vergleich.Kurven())
        if (!k.Ausgeblendet)
            kurven.Kurven.push_back(Kurve(k, &k == vergleich.Letzte()));
    Kurven = std::move(kurven);
    // Must run before Statustext, which reports Bandfehler, and before the next layout, which
    // takes Band and Bandzeilen.
    BandAbgleichen();
    // Laid out when it is next drawn or asked for, not while "Berechnen" runs.
    BildschirmAlt = true;
    Flaeche->AblesungLoeschen();
    Flaeche->update();
    Leeren->setEnabled(vergleich.Kurven().size() > 1);
    Export->setEnabled(vergleich.Letzte() != nullptr);
    Ganz->setEnabled(Von > 0 || Bis < AnzahlSchritte / 10.0);
    Status->setText(Statustext());
}

// The band belongs to the last calculation: computed when the switch is on and that calculation is
// new, dropped when it is off.
void VerlaufFenster::BandAbgleichen()
{
    const Vergleichskurve *letzte = Anbindung.Vergleich->Letzte();
    if (!Streuung->isChecked() || !letzte) {
        BandRechnung.reset();
        Band.reset();
        Bandzeilen.clear();
        Bandfehler.clear();
        return;
    }
    // Compares the pointer, not the content. Zooming or hiding a course also leads here through
    // Neu and must not start the runs again.
    if (BandRechnung == letzte->Berechnung)
        return;
    // Set before computing, so that a calculation whose band fails with a Fehler is not tried
    // again at each zoom; the reason stays in Bandfehler until another calculation comes or the
    // switch is turned off.
    BandRechnung = letzte->Berechnung;
    Band.reset();
    Bandzeilen.clear();
    Bandfehler.clear();
    const Streuungseinstellung einstellung;
    try {
        const Modellzustand &z = BandRechnung->Zustand;
        auto band = std::make_shared<const Streuungsergebnis>(StreuungBerechnen(z, einstellung));
        Bandzeilen = HauptstreuungZeilen(einstellung, z, BandRechnung->Werte, *band);
        Band = std::move(band);
    } catch (const Fehler &f) {
        Bandfehler = f.what();
    }
}

void VerlaufFenster::WerkstattOeffnen(QObject *sender)
{
    if (Anbindung.WerkstattOeffnen)
        Anbindung.WerkstattOeffnen(sender);
}

QStringList VerlaufFenster::Ablesezeilen() const
{
    QStringList zeilen;
    // The namespace is needed because the member function of the same name hides the free one.
    for (const std::string &zeile : pegel::Ablesezeilen(Gezeigt(), Flaeche->Probe()))
        zeilen.append(Q(zeile));
    return zeilen;
}

QString VerlaufFenster::Statustext() const
{
    const Formular &form = *Anbindung.Form;
    const Vergleichskurve *letzte = Anbindung.Vergleich->Letzte();
    const QString name = letzte ? Q(Kurvenname(*letzte->Berechnung)) : QString();
    if (!form.Rechenfehler().empty()) {
        // The error text is filled in on its own, and the later arg applies only to the literal it
        // follows. A percent sign with a digit in the error is therefore not replaced by the name.
        const QString fehler
            = QStringLiteral("Die letzte Rechnung ist gescheitert („%1“); ").arg(Q(form.Rechenfehler()));
        if (!letzte)
            return fehler + QStringLiteral("noch gibt es keinen Verlauf.");
        return fehler + QStringLiteral("gezeigt wird weiter die Rechnung davor, %1.").arg(name);
    }
    if (!letzte)
        return QStringLiteral(
            "Noch keine vollständige Rechnung: „Berechnen“ im Hauptfenster zeichnet hier den Verlauf.");
    // There is a last calculation at this point, so the list holds at least one entry and the
    // count cannot fall below 0.
    const auto frueher = static_cast<int>(Anbindung.Vergleich->Kurven().size()) - 1;
    const QString vergleich = frueher == 0 ? QStringLiteral("kein früherer Verlauf zum Vergleich")
        : frueher == 1                     ? QStringLiteral("1 früherer Verlauf zum Vergleich")
                                           : QStringLiteral("%1 frühere Verläufe zum Vergleich").arg(frueher);
    QString text = QStringLiteral("Berechnet: %1; %2 (höchstens %3).").arg(name, vergleich).arg(VergleichPlaetze);
    if (!Bandfehler.empty())
        text += QStringLiteral(" Die Streuung lässt sich nicht rechnen: %1").arg(Q(Bandfehler));
    return text;
}

// Writes what is shown to `datei`, in the format its ending names, in upper or lower case. Returns
// an empty string when saved, otherwise the message; either way the status line is updated.
QString VerlaufFenster::Exportieren(const QString &datei, CsvForm csv, double faktor)
{
    const QString endung = QFileInfo(datei).suffix().toLower();
    const Format *format = nullptr;
    for (const Format &f : Formate)
        if (endung == QLatin1String(f.Endung))
            format = &f;
    // Zero, a negative factor and NaN all choose the screen's pixel ratio.
    if (!(faktor > 0))
        faktor = Flaeche->devicePixelRatioF();
    QString meldung;
    if (!format) {
        meldung = QStringLiteral("„%1“ endet weder auf .png noch auf .svg oder .csv.").arg(datei);
    } else {
        QByteArray inhalt;
        // At factor 1 the picture has the screen's pixels, so the scene already laid out serves.
        // Its curves are thinned to a few points per pixel column, which would be too coarse when
        // enlarged, so other factors take every sample.
        if (endung == QLatin1String("png")) {
            inhalt = faktor == 1.0 ? SzeneAlsPng(Gezeigt(), 1.0)
                                   : SzeneAlsPng(SzeneAnordnen(Auftrag(Aufloesung::Voll)), faktor);
        } else if (endung == QLatin1String("svg")) {
            const std::string svg = SzeneAlsSvg(SzeneAnordnen(Auftrag(Aufloesung::Voll)));
            inhalt = QByteArray(svg.data(), static_cast<qsizetype>(svg.size()));
        } else {
            // Receives the visible courses but neither Von nor Bis, so zooming is not passed on to
            // the table.
            inhalt = VerlaufCsv(Kurven, csv);
        }
        // Empty content is reported as lack of memory, the case in which SzeneAlsPng gives none,
        // with the size it would have had: 1000 × 600 at factor 2 is named as 2000 × 1200.
        if (inhalt.isEmpty())
            meldung = QStringLiteral("Der Arbeitsspeicher reicht nicht für ein Bild von %1 × %2 Pixeln.")
                          .arg(std::lround(Flaeche->width() * faktor))
                          .arg(std::lround(Flaeche->height() * faktor));
        else
            meldung = Q(AusgabedateiSchreibenMitMeldung(format->Was, QFile::encodeName(datei).toStdString(),
                std::string_view(inhalt.constData(), static_cast<std::size_t>(inhalt.size()))));
    }
    Status->setText(meldung.isEmpty() ? QStringLiteral("Gespeichert: %1").arg(datei) : meldung);
    return meldung;
}

// Qt's own file dialog, in German while it is open.
void VerlaufFenster::ExportierenClick()
{
    // The dialog opens in the working folder, where the data file goes too. When that folder has
    // been deleted, Qt knows no current path and the dialog would offer the file-system root: the
    // home folder instead, and no dialog when neither exists.
    QString ordner = QDir::currentPath();
    if (ordner.isEmpty() || !QFileInfo(ordner).isDir()) {
        ordner = qEnvironmentVariable("HOME");
        if (ordner.isEmpty() || !QFileInfo(ordner).isDir()) {
            const QString meldung = QStringLiteral(
                "Der Arbeitsordner ist gelöscht, und es gibt keinen Persönlichen Ordner: Der Verlauf kann nicht "
                "exportiert werden.");
            Status->setText(meldung);
            if (Anbindung.Melden)
                Anbindung.Melden(this, meldung);
            return;
        }
    }
    // Installed before the dialog is created, so that its labels are already looked up in German,
    // and removed after the dialog is gone. If the translation cannot be loaded, the dialog opens
    // without it.
    QTranslator deutsch;
    const bool uebersetzt = deutsch.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (uebersetzt)
        QCoreApplication::installTranslator(&deutsch);
    // Stays empty when the dialog is cancelled, which ends the export below without a message.
    QString datei;
    CsvForm csv = CsvVorgabe();
    {
        QFileDialog dialog(this, QStringLiteral("Verlauf exportieren"));
        dialog.setObjectName(QStringLiteral("Exportdialog"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        QStringList filter;
        for (const Format &f : Formate)
            filter.append(Filter(f));
        dialog.setNameFilters(filter);
        dialog.setDefaultSuffix(QString::fromUtf8(Formate[0].Endung));
        // Keeps the ending that the dialog adds in step with the chosen type. An unknown filter
        // gives indexOf -1, which max turns into the first format.
        connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filter](const QString &gewaehlt) {
            dialog.setDefaultSuffix(
                QString::fromUtf8(Formate[std::max<qsizetype>(0, filter.indexOf(gewaehlt))].Endung));
        });
        dialog.setDirectory(ordner);
        // Suggests the data file's name up to its first point: "abend.dat" becomes "abend.png".
        if (const Vergleichskurve *letzte = Anbindung.Vergleich->Letzte())
            dialog.selectFile(
                Q(letzte->Berechnung->Zustand.DatenDateiName).section(QLatin1Char('.'), 0, 0) + QStringLiteral(".png"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            datei = dialog.selectedFiles().constFirst();
            const Format &typ = Formate[std::max<qsizetype>(0, filter.indexOf(dialog.selectedNameFilter()))];
            // A name without one of the endings takes that of the chosen type.
            const QString endung = QFileInfo(datei).suffix().toLower();
            // The dialog adds its suffix only to a name without a point. "abend.v2" would keep its
            // foreign ending and be refused by Exportieren; with PNG chosen it becomes
            // "abend.v2.png". A known ending is kept and outweighs the chosen type.
            if (std::none_of(std::begin(Formate), std::end(Formate),
                    [&](const Format &f) { return endung == QLatin1String(f.Endung); }))
                datei += QLatin1Char('.') + QString::fromUtf8(typ.Endung);
            // The ending .csv does not tell which form is meant, so the chosen type decides; for
            // other types the preset from the locale remains.
            if (typ.Csv)
                csv = *typ.Csv;
        }
    }
    if (uebersetzt)
        QCoreApplication::removeTranslator(&deutsch);
    if (datei.isEmpty())
        return;
    // Exportieren has already written the outcome to the status line; Melden is called for
    // failures only.
    if (const QString meldung = Exportieren(datei, csv); !meldung.isEmpty() && Anbindung.Melden)
        Anbindung.Melden(this, meldung);
}

} // namespace pegel

// C linkage gives the function a plain name by which a library's symbol can be looked up at run
// time. The window is created without a parent, so the caller owns it and has to delete it.
extern "C" Q_DECL_EXPORT pegel::Verlaufsansicht *PegelVerlaufErzeugen(const pegel::Verlaufsanbindung &anbindung)
{
    return new pegel::VerlaufFenster(anbindung);
}
