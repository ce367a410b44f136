#include "verlauf/VerlaufFenster.h"

#include "form/Formular.h"
#include "form/Rechnung.h"
#include "output/Ausgabedatei.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTranslator>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <optional>

namespace pegel {

namespace {

QString Q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Kurvenbild Kurve(const Rechnung &r, bool aktuell)
{
    Kurvenbild k;
    k.Promille = r.Promille.data();
    k.Magen = r.Magen.data();
    k.Blut = r.Blut.data();
    k.Name = Q(r.Name);
    k.Farbe = static_cast<int>((r.Nummer - 1) % 9);
    k.Aktuell = aktuell;
    return k;
}

struct Format {
    const char *Endung;
    const char *Filter; // the CSV forms are offered under their own names
    std::string_view Was; // what the message calls the file
    std::optional<CsvForm> Csv;
};
constexpr Format Formate[] = {
    { "png", "PNG-Bild (*.png)", "Das Bild", {} },
    { "svg", "SVG-Grafik (*.svg)", "Das Bild", {} },
    { "csv", nullptr, "Die Tabelle", CsvForm::Tabellenkalkulation },
    { "csv", nullptr, "Die Tabelle", CsvForm::International },
};

QString Filter(const Format &f)
{
    return f.Csv ? Q(CsvName(*f.Csv)) + QStringLiteral(" (*.csv)") : QString::fromUtf8(f.Filter);
}

// A name ending in .csv written while another type is chosen: the form that the user's spreadsheet
// reads without being told.
CsvForm CsvVorgabe()
{
    return CsvFormFuer(QLocale().decimalPoint() == QLatin1String(",") ? ',' : '.');
}

} // namespace

Verlaufsflaeche::Verlaufsflaeche(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setMinimumSize(MindestBreite, MindestHoehe);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Verlauf der Blutalkoholkonzentration"));
}

void Verlaufsflaeche::Setzen(const Verlaufsbild *bild, std::vector<const Rechnung *> rechnungen)
{
    Bild = bild;
    Rechnungen = std::move(rechnungen);
    update();
}

void Verlaufsflaeche::AblesenBei(double x)
{
    int probe = -1;
    if (Bild && !Bild->Kurven.empty() && Feld.width() > 0 && x >= Feld.left() && x <= Feld.right())
        probe = ProbeBei((x - Feld.left()) / Feld.width() * (AnzahlSchritte / 10.0));
    if (probe != Probe) {
        Probe = probe;
        update();
    }
}

// The time, then each course as the legend lists it, the current one first.
QStringList Verlaufsflaeche::Ablesezeilen() const
{
    if (Probe < 0 || !Bild)
        return {};
    QStringList zeilen { QStringLiteral("Zeit ") + Q(AbleseZeit(Probe)) };
    for (std::size_t i = Rechnungen.size(); i-- > 0;) {
        const Ablesung a = Ablesen(*Rechnungen[i], Probe);
        QString zeile = Bild->Kurven[i].Name + QStringLiteral(": P ") + Q(a.Promille) + QStringLiteral(" ‰");
        if (Bild->Mengen)
            zeile += QStringLiteral(", M ") + Q(a.Magen) + QStringLiteral(" g, B ") + Q(a.Blut) + QStringLiteral(" g");
        zeilen.append(zeile);
    }
    return zeilen;
}

void Verlaufsflaeche::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!Bild) {
        p.fillRect(rect(), Qt::white);
        return;
    }
    Verlaufszeichnung zeichnung(*Bild, size(), Verlaufszeichnung::Aufloesung::Bildpunkte);
    zeichnung.Zeichnen(p);
    Feld = zeichnung.Feld();
    if (Probe >= 0)
        zeichnung.AblesungZeichnen(p, Probe, Ablesezeilen());
}

void Verlaufsflaeche::mouseMoveEvent(QMouseEvent *ereignis)
{
    const QPointF ort = ereignis->position();
    AblesenBei(ort.y() >= Feld.top() && ort.y() <= Feld.bottom() ? ort.x() : -1.0);
}

void Verlaufsflaeche::leaveEvent(QEvent *)
{
    AblesenBei(-1.0);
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
    Mengen->setToolTip(QStringLiteral("Alkohol im Magen (M) und im Blut (B) in g, an einer zweiten Achse"));
    Leeren = new QPushButton(QStringLiteral("Vergleich &leeren"), mitte);
    Leeren->setObjectName(QStringLiteral("VergleichLeeren"));
    Leeren->setToolTip(QStringLiteral("Entfernt die früheren Verläufe; der zuletzt berechnete bleibt"));
    Export = new QPushButton(QStringLiteral("&Exportieren …"), mitte);
    Export->setObjectName(QStringLiteral("Exportieren"));
    Export->setToolTip(QStringLiteral("Speichert das Gezeigte als PNG, SVG oder CSV"));
    leiste->addWidget(Mengen);
    leiste->addStretch(1);
    leiste->addWidget(Leeren);
    leiste->addWidget(Export);
    spalte->addLayout(leiste);
    Flaeche = new Verlaufsflaeche(mitte);
    Flaeche->setObjectName(QStringLiteral("Verlaufsflaeche"));
    spalte->addWidget(Flaeche, 1);
    setCentralWidget(mitte);

    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("Statuszeile"));
    Status->setAccessibleName(QStringLiteral("Statuszeile"));
    Status->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(Status, 1);
    statusBar()->setSizeGripEnabled(true);

    connect(Mengen, &QCheckBox::toggled, this, [this] { Neu(); });
    connect(Leeren, &QPushButton::clicked, this, [this] {
        if (Anbindung.VergleichLeeren)
            Anbindung.VergleichLeeren(Leeren);
    });
    connect(Export, &QPushButton::clicked, this, [this] { ExportierenClick(); });

    resize(static_cast<int>(1000 * Anbindung.Massstab), static_cast<int>(700 * Anbindung.Massstab));
    Abgleichen();
}

void VerlaufFenster::Zeigen()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void VerlaufFenster::Abgleichen() noexcept
{
    if (!Anbindung.Form || Anbindung.Form->Verlaufsstand() == GezeigterStand)
        return;
    try {
        Neu();
        GezeigterStand = Anbindung.Form->Verlaufsstand();
    } catch (...) {
        // The chart keeps what it showed; the next change tries again.
    }
}

// What the form holds, as the chart draws it: the comparison from the oldest on, the last
// calculation on top with its marks, and in the legend why a readout has none.
void VerlaufFenster::Neu()
{
    const Formular &form = *Anbindung.Form;
    Verlaufsbild bild;
    bild.Mengen = Mengen->isChecked();
    std::vector<const Rechnung *> rechnungen;
    if (const Rechnung *letzte = form.LetzteRechnung()) {
        bild.Titel = Q(letzte->Titel);
        const auto &frueher = form.Vergleich();
        for (auto r = frueher.rbegin(); r != frueher.rend(); ++r) {
            bild.Kurven.push_back(Kurve(**r, false));
            rechnungen.push_back(r->get());
        }
        bild.Kurven.push_back(Kurve(*letzte, true));
        rechnungen.push_back(letzte);
        for (const Marke &m : Marken(*letzte)) {
            if (m.Vorhanden)
                bild.Marken.push_back({ m.Minute, m.Promille, Q(m.Text) });
            else
                bild.Hinweise.append(Q(m.Grund));
        }
    }
    Gezeigt = std::move(bild);
    Flaeche->Setzen(&Gezeigt, std::move(rechnungen));
    Leeren->setEnabled(!form.Vergleich().empty());
    Export->setEnabled(form.LetzteRechnung() != nullptr);
    Status->setText(Statustext());

    // A screen reader reads the legend and the marks.
    QStringList beschreibung;
    for (auto k = Gezeigt.Kurven.rbegin(); k != Gezeigt.Kurven.rend(); ++k)
        beschreibung.append(k->Name);
    for (const Markenbild &m : Gezeigt.Marken)
        beschreibung.append(m.Text);
    beschreibung.append(Gezeigt.Hinweise);
    Flaeche->setAccessibleDescription(beschreibung.join(QStringLiteral("; ")));
}

QString VerlaufFenster::Statustext() const
{
    const Formular &form = *Anbindung.Form;
    const Rechnung *letzte = form.LetzteRechnung();
    if (!form.Rechenfehler().empty()) {
        const QString fehler
            = QStringLiteral("Die letzte Rechnung ist gescheitert („%1“); ").arg(Q(form.Rechenfehler()));
        if (!letzte)
            return fehler + QStringLiteral("noch gibt es keinen Verlauf.");
        return fehler + QStringLiteral("gezeigt wird weiter die Rechnung davor, %1.").arg(Q(letzte->Name));
    }
    if (!letzte)
        return QStringLiteral(
            "Noch keine vollständige Rechnung: „Berechnen“ im Hauptfenster zeichnet hier den Verlauf.");
    const auto frueher = static_cast<int>(form.Vergleich().size());
    const QString vergleich = frueher == 0 ? QStringLiteral("kein früherer Verlauf zum Vergleich")
        : frueher == 1                     ? QStringLiteral("1 früherer Verlauf zum Vergleich")
                                           : QStringLiteral("%1 frühere Verläufe zum Vergleich").arg(frueher);
    return QStringLiteral("Berechnet: %1; %2 (höchstens %3).").arg(Q(letzte->Name), vergleich).arg(VergleichPlaetze);
}

QString VerlaufFenster::Exportieren(const QString &datei, CsvForm csv)
{
    const QString endung = QFileInfo(datei).suffix().toLower();
    const Format *format = nullptr;
    for (const Format &f : Formate)
        if (endung == QLatin1String(f.Endung))
            format = &f;
    QString meldung;
    if (!format) {
        meldung = QStringLiteral("„%1“ endet weder auf .png noch auf .svg oder .csv.").arg(datei);
    } else {
        QByteArray inhalt;
        if (endung == QLatin1String("png"))
            inhalt = VerlaufPng(Gezeigt, Flaeche->size());
        else if (endung == QLatin1String("svg"))
            inhalt = VerlaufSvg(Gezeigt, Flaeche->size());
        else
            inhalt = VerlaufCsv(Gezeigt, csv);
        if (inhalt.isEmpty())
            meldung = QStringLiteral("Der Arbeitsspeicher reicht nicht für ein Bild von %1 × %2 Pixeln.")
                          .arg(Flaeche->width())
                          .arg(Flaeche->height());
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
    QTranslator deutsch;
    const bool uebersetzt = deutsch.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (uebersetzt)
        QCoreApplication::installTranslator(&deutsch);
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
        connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filter](const QString &gewaehlt) {
            dialog.setDefaultSuffix(
                QString::fromUtf8(Formate[std::max<qsizetype>(0, filter.indexOf(gewaehlt))].Endung));
        });
        dialog.setDirectory(ordner);
        if (const Rechnung *letzte = Anbindung.Form->LetzteRechnung())
            dialog.selectFile(Q(letzte->DatenDateiName).section(QLatin1Char('.'), 0, 0) + QStringLiteral(".png"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            datei = dialog.selectedFiles().constFirst();
            const Format &typ = Formate[std::max<qsizetype>(0, filter.indexOf(dialog.selectedNameFilter()))];
            // A name without one of the endings takes that of the chosen type.
            const QString endung = QFileInfo(datei).suffix().toLower();
            if (std::none_of(std::begin(Formate), std::end(Formate),
                    [&](const Format &f) { return endung == QLatin1String(f.Endung); }))
                datei += QLatin1Char('.') + QString::fromUtf8(typ.Endung);
            if (typ.Csv)
                csv = *typ.Csv;
        }
    }
    if (uebersetzt)
        QCoreApplication::removeTranslator(&deutsch);
    if (datei.isEmpty())
        return;
    if (const QString meldung = Exportieren(datei, csv); !meldung.isEmpty() && Anbindung.Melden)
        Anbindung.Melden(this, meldung);
}

} // namespace pegel

extern "C" Q_DECL_EXPORT pegel::Verlaufsansicht *PegelVerlaufErzeugen(const pegel::Verlaufsanbindung &anbindung)
{
    return new pegel::VerlaufFenster(anbindung);
}
