#include "ui/Main.h"

#include "model/Fehler.h"
#include "ui/Fehlermeldung.h"
#include "ui/Geometrie.h"
#include "ui/Optionsfeld.h"
#include "ui/Schriften.h"
#include "ui/StringGrid.h"
#include "ui/Verlaufsmodul.h"
#include "ui/Zugaenglichkeit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QWindow>

#include <limits>
#include <map>
#include <stdexcept>
#include <vector>

namespace pegel {

namespace {

QString Qt8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The cell texts are ASCII: blanks, digits, ".", "-".
QString Zelltext(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// Runs a handler bound to an event. No failure may leave it into Qt's event loop: the widgets are
// brought in line with what the handler left, so that what it computed before a failure shows
// behind the message box, and then the failure is shown with Fehlermeldung.
template <class Handler> void TForm1::Ereignis(Handler &&handler) noexcept
{
    try {
        handler();
        Abgleichen();
    } catch (const std::exception &fehler) {
        Abgleichen();
        Fehlermeldung(this, fehler);
    } catch (...) {
        Abgleichen();
        Fehlermeldung(this, Fehler(std::string(Texte::UnbekannterFehler)));
    }
}

TForm1::TForm1(QWidget *parent)
    : QScrollArea(parent)
    , Skala(LayoutMassstab())
{
    Programmtitel(); // fixed from the program's file name at start
    Aufbauen();
    Verbinden();
    Ereignis([this] { FormCreate(this); });
}

void TForm1::Aufbauen()
{
    ZugangVorbereiten();
    FensterEinrichten();
    SteuerelementeErzeugen();
    SteuerelementeFinden();
    OptionenGruppieren();
    TabReihenfolgeSetzen();
    ZugangBenennen(*Client);
}

void TForm1::FensterEinrichten()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Der Pegelrechner"));
    setFont(Schrift(Fenstermass::Schrift, Skala));
    // The window's own area: it has no frame and no focus, shows scroll bars exactly when the
    // client area is smaller than the controls' area, and keeps the controls where they are.
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Button);
}

// Every control of the layout table in its container, at its place, in its font.
void TForm1::SteuerelementeErzeugen()
{
    // The controls measure their texts in the window's font from the start. Qt's entry fields lay
    // out their empty text in the application's font while they are created and would load that
    // font and its fallbacks only for this; the window's font serves meanwhile.
    const QFont anwendungsschrift = QApplication::font();
    QApplication::setFont(font());
    Client = new QWidget;
    Client->setObjectName(QStringLiteral("Client"));
    Client->setFont(font());
    Client->setFixedSize(Skaliert(Fenstermass::ClientBreite, Skala), Skaliert(Fenstermass::ClientHoehe, Skala));
    Client->setBackgroundRole(QPalette::Button);
    Client->setAutoFillBackground(true);

    std::map<std::string_view, QWidget *> behaelter { { "", Client } };
    for (const Steuerelement &e : Steuerelemente()) {
        QWidget *eltern = behaelter.at(e.Behaelter);
        QWidget *w = Erzeugen(e, eltern);
        if (e.Typ == Art::Gruppe || e.Typ == Art::Rahmen)
            behaelter[e.Name] = w;
        w->setObjectName(Qt8(e.Name));
        w->setFont(Schrift(e.Schrift, Skala));
        // A label with a stored text is as large as that text, which is the size the layout gives
        // it: nothing is measured at start. A label whose text the program sets grows and shrinks
        // with it (Abgleichen).
        w->setGeometry(Rechteck(e, Skala));
    }
    setWidget(Client);
    QApplication::setFont(anwendungsschrift);
}

// One control of the layout table, of its kind, with its text.
QWidget *TForm1::Erzeugen(const Steuerelement &e, QWidget *eltern)
{
    const QString text = Qt8(e.Text);
    QWidget *w = nullptr;
    switch (e.Typ) {
    case Art::Beschriftung: {
        auto *label = new QLabel(text, eltern);
        label->setTextFormat(Qt::PlainText);
        // The text starts at the top left corner, where a label exactly as large as its text
        // shows it.
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        w = label;
        break;
    }
    case Art::Gruppe:
    case Art::Rahmen: {
        auto *gruppe = new QGroupBox(text, eltern);
        gruppe->setFocusPolicy(Qt::NoFocus);
        w = gruppe;
        break;
    }
    case Art::Eingabe: {
        auto *feld = new QLineEdit(eltern);
        feld->setMaxLength(std::numeric_limits<int>::max());
        w = feld;
        break;
    }
    case Art::Option:
        w = new TRadioButton(text, eltern);
        break;
    case Art::Knopf: {
        auto *knopf = new QPushButton(text, eltern);
        // Enter clicks the button that has the focus; no button is a default button.
        knopf->setAutoDefault(true);
        knopf->setDefault(false);
        w = knopf;
        break;
    }
    case Art::Tabelle:
        w = new TStringGrid(eltern, Skaliert(Fenstermass::Zelle, Skala), Schrift(e.Schrift, Skala));
        break;
    }
    return w;
}

// The controls the handlers use, by their names in the layout.
void TForm1::SteuerelementeFinden()
{
    const auto steuer = [this]<class T>(T *&zeiger, std::string_view name) {
        zeiger = Client->findChild<T *>(Qt8(name));
        if (!zeiger)
            throw std::logic_error("Steuerelement fehlt: " + std::string(name));
    };
    for (int i = 0; i < AnzahlEingaben; ++i)
        steuer(Eingabefelder[static_cast<std::size_t>(i)], EingabeNamen[static_cast<std::size_t>(i)]);
    for (int i = 0; i < AnzahlAnzeigen; ++i)
        steuer(Anzeigefelder[static_cast<std::size_t>(i)], AnzeigeNamen[static_cast<std::size_t>(i)]);
    for (int i = 0; i < AnzahlOptionen; ++i)
        steuer(Optionsfelder[static_cast<std::size_t>(i)], Optionstabelle[static_cast<std::size_t>(i)].Name);
    for (int i = 0; i < AnzahlAufgaben; ++i)
        steuer(Aufgabenknoepfe[static_cast<std::size_t>(i)], Voreinstellungen[static_cast<std::size_t>(i)].Name);
    steuer(Berechnen, "Berechnen");
    steuer(Beenden, "Beenden");
    steuer(DatenDatei, "DatenDatei");
    steuer(StringGrid1, "StringGrid1");
}

void TForm1::OptionenGruppieren()
{
    // One exclusive group per container: Qt's own grouping by parent would let the stomach options,
    // which lie directly in the window, also clear the sex options inside Startwerte. The groups only
    // keep one option of each checked; what is chosen, the form holds.
    GeschlechtOptionen = new QButtonGroup(this);
    MagenOptionen = new QButtonGroup(this);
    for (int i = 0; i < AnzahlOptionen; ++i) {
        QRadioButton *option = Optionsfelder[static_cast<std::size_t>(i)];
        (Optionstabelle[static_cast<std::size_t>(i)].Gruppe == Optionsgruppe::Geschlecht ? GeschlechtOptionen
                                                                                         : MagenOptionen)
            ->addButton(option, i);
        option->setChecked(Form.Stand(static_cast<Option>(i)).Ausgewaehlt);
    }
    TabStopsAbgleichen(*GeschlechtOptionen);
    TabStopsAbgleichen(*MagenOptionen);
}

void TForm1::TabReihenfolgeSetzen()
{
    // Keyboard order: the window's controls by tab order, a group box standing for its contents.
    std::vector<QWidget *> reihenfolge(Eingabefelder.begin(), Eingabefelder.end());
    reihenfolge.insert(reihenfolge.end(), Optionsfelder.begin(), Optionsfelder.end());
    reihenfolge.insert(reihenfolge.end(), { Berechnen, StringGrid1 });
    reihenfolge.insert(reihenfolge.end(), Aufgabenknoepfe.begin(), Aufgabenknoepfe.end());
    reihenfolge.insert(reihenfolge.end(), { DatenDatei, Beenden });
    for (std::size_t i = 1; i < reihenfolge.size(); ++i)
        setTabOrder(reihenfolge[i - 1], reihenfolge[i]);
}

void TForm1::Verbinden()
{
    const auto klick = [this](QPushButton *knopf, void (TForm1::*handler)(QObject *)) {
        connect(
            knopf, &QPushButton::clicked, this, [this, knopf, handler] { Ereignis([&] { (this->*handler)(knopf); }); });
    };
    klick(Berechnen, &TForm1::BerechnenClick);
    klick(Beenden, &TForm1::BeendenClick);
    // The preset buttons in the order of the form's presets.
    constexpr std::array<void (TForm1::*)(QObject *), AnzahlAufgaben> aufgabenklicks { &TForm1::Aufgabe1Click,
        &TForm1::Aufgabe2aClick, &TForm1::Aufgabe2bClick, &TForm1::Aufgabe2cClick };
    for (std::size_t i = 0; i < aufgabenklicks.size(); ++i)
        klick(Aufgabenknoepfe[i], aufgabenklicks[i]);
    klick(DatenDatei, &TForm1::DatenDateiClick);

    // The form holds the entry texts; only the weight's change runs a handler. Qt reports no change
    // for the same text, and none while the widgets are brought in line.
    for (int i = 0; i < AnzahlEingaben; ++i) {
        const auto feld = static_cast<Eingabe>(i);
        QLineEdit *edit = Eingabefelder[static_cast<std::size_t>(i)];
        connect(edit, &QLineEdit::textChanged, this, [this, feld, edit](const QString &text) {
            GezeigteEingaben[static_cast<std::size_t>(feld)] = text.toStdString();
            Ereignis([this, feld, edit] {
                if (feld == Eingabe::Edit3)
                    Edit3Change(edit);
                else
                    Form.EingabeSetzen(feld, GezeigteEingaben[static_cast<std::size_t>(feld)]);
            });
        });
    }

    // An option's handler runs once when the user selects it, by mouse or keyboard, after the
    // previous option's mark has been cleared. Clearing a mark runs nothing.
    const auto auswahl = [this](QButtonGroup *gruppe, void (TForm1::*handler)(QObject *)) {
        connect(gruppe, &QButtonGroup::buttonToggled, this, [this, gruppe, handler](QAbstractButton *option, bool an) {
            TabStopsAbgleichen(*gruppe);
            if (an)
                Ereignis([&] { (this->*handler)(option); });
        });
    };
    auswahl(GeschlechtOptionen, &TForm1::Geschlechtsbestimmung);
    auswahl(MagenOptionen, &TForm1::Mageninhalt);

    // The chart is opened from the context menus of the table and of the results.
    connect(
        StringGrid1, &TStringGrid::VerlaufVerlangt, this, [this] { Ereignis([this] { VerlaufZeigen(StringGrid1); }); });
    connect(StringGrid1, &TStringGrid::WerkstattVerlangt, this,
        [this] { Ereignis([this] { WerkstattZeigen(StringGrid1); }); });
    StringGrid1->setToolTip(QStringLiteral("Rechtsklick: Kopieren, Alles auswählen, Verlauf zeigen, Werkstatt öffnen"));
    if (auto *ergebnisse = Client->findChild<QGroupBox *>(QStringLiteral("Ergebnisse"))) {
        ergebnisse->setToolTip(QStringLiteral("Rechtsklick: Verlauf zeigen, Werkstatt öffnen"));
        ergebnisse->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(ergebnisse, &QWidget::customContextMenuRequested, this,
            [this, ergebnisse](const QPoint &ort) { Ergebnismenue(ergebnisse->mapToGlobal(ort)); });
    }
}

void TForm1::Ergebnismenue(const QPoint &ort)
{
    QMenu menue(this);
    menue.setObjectName(QStringLiteral("Ergebnismenue"));
    QAction *zeigen = menue.addAction(QStringLiteral("&Verlauf zeigen"));
    QAction *werkstatt = menue.addAction(QStringLiteral("&Werkstatt öffnen"));
    QAction *gewaehlt = menue.exec(ort);
    if (gewaehlt == zeigen)
        Ereignis([this, zeigen] { VerlaufZeigen(zeigen); });
    else if (gewaehlt == werkstatt)
        Ereignis([this, werkstatt] { WerkstattZeigen(werkstatt); });
}

void TForm1::Zeigen()
{
    move(Fenstermass::Links, Fenstermass::Oben);
    resize(Skaliert(Fenstermass::Breite, Skala), Skaliert(Fenstermass::Hoehe, Skala));
    show();
    // The frame's size is known only once the window is on the screen; then the outer size is set.
    if (QWindow *fenster = windowHandle())
        fenster->installEventFilter(this);
    activateWindow();
    QLineEdit *edit1 = Eingabefelder[static_cast<std::size_t>(Eingabe::Edit1)];
    edit1->setFocus(Qt::OtherFocusReason);
    edit1->selectAll();
}

bool TForm1::eventFilter(QObject *objekt, QEvent *ereignis)
{
    if (!AussenmassGesetzt && ereignis->type() == QEvent::Expose && objekt == windowHandle()
        && windowHandle()->isExposed()) {
        const QMargins rand = windowHandle()->frameMargins();
        if (!rand.isNull()) {
            AussenmassGesetzt = true;
            resize(Skaliert(Fenstermass::Breite, Skala) - rand.left() - rand.right(),
                Skaliert(Fenstermass::Hoehe, Skala) - rand.top() - rand.bottom());
        }
    }
    return QScrollArea::eventFilter(objekt, ereignis);
}

// Shows what the form holds. Only what differs is given to the widgets, with their signals blocked:
// an entry field set to its own text would lose its cursor and its undo history.
void TForm1::Abgleichen() noexcept
{
    for (int i = 0; i < AnzahlEingaben; ++i) {
        const std::string &text = Form.Eingabetext(static_cast<Eingabe>(i));
        std::string &gezeigt = GezeigteEingaben[static_cast<std::size_t>(i)];
        if (text != gezeigt) {
            QLineEdit *edit = Eingabefelder[static_cast<std::size_t>(i)];
            const QSignalBlocker stumm(edit);
            edit->setText(Qt8(text));
            gezeigt = text;
        }
    }
    for (int i = 0; i < AnzahlAnzeigen; ++i) {
        const std::string &text = Form.Text(static_cast<Anzeige>(i));
        std::string &gezeigt = GezeigteAnzeigen[static_cast<std::size_t>(i)];
        if (text != gezeigt) {
            QLabel *label = Anzeigefelder[static_cast<std::size_t>(i)];
            label->setText(Qt8(text));
            label->adjustSize(); // grows or shrinks to the right of its left edge
            gezeigt = text;
        }
    }
    if (Form.Tabellenstand() != GezeigterTabellenstand) {
        TStringGrid::Sammlung sammlung(*StringGrid1);
        for (int zeile = 0; zeile < TabellenZeilen; ++zeile)
            for (int spalte = 0; spalte < TabellenSpalten; ++spalte)
                StringGrid1->SetCells(spalte, zeile, Zelltext(Form.Zelle(spalte, zeile)));
        GezeigterTabellenstand = Form.Tabellenstand();
    }
    {
        const QSignalBlocker geschlecht(GeschlechtOptionen), magen(MagenOptionen);
        for (int i = 0; i < AnzahlOptionen; ++i) {
            const Optionsstand &stand = Form.Stand(static_cast<Option>(i));
            QRadioButton *option = Optionsfelder[static_cast<std::size_t>(i)];
            if (stand.Ausgewaehlt)
                option->setChecked(true); // the group clears the other mark
            option->setEnabled(stand.Aktiv);
        }
    }
    TabStopsAbgleichen(*GeschlechtOptionen);
    TabStopsAbgleichen(*MagenOptionen);
    try {
        Verlaeufe.Aufnehmen(Form.LetzteRechnung());
    } catch (...) {
        // Without memory for one more course the chart keeps what it compared.
    }
    if (Verlaufsfenster)
        Verlaufsfenster->Abgleichen();
}

Option TForm1::OptionVon(QObject *sender) const
{
    for (int i = 0; i < AnzahlOptionen; ++i)
        if (sender == Optionsfelder[static_cast<std::size_t>(i)])
            return static_cast<Option>(i);
    throw std::logic_error("keine Option");
}

void TForm1::FormCreate(QObject *)
{
    Form.FormCreate();
}

void TForm1::BerechnenClick(QObject *)
{
    Form.BerechnenClick();
}

void TForm1::Edit3Change(QObject *)
{
    Form.EingabeSetzen(Eingabe::Edit3, GezeigteEingaben[static_cast<std::size_t>(Eingabe::Edit3)]);
}

void TForm1::BeendenClick(QObject *)
{
    close();
}

void TForm1::Geschlechtsbestimmung(QObject *sender)
{
    Form.OptionKlicken(OptionVon(sender));
}

void TForm1::Mageninhalt(QObject *sender)
{
    Form.OptionKlicken(OptionVon(sender));
}

void TForm1::Aufgabe1Click(QObject *)
{
    Form.AufgabeClick(Aufgabe::Aufgabe1);
}

void TForm1::Aufgabe2aClick(QObject *)
{
    Form.AufgabeClick(Aufgabe::Aufgabe2a);
}

void TForm1::Aufgabe2bClick(QObject *)
{
    Form.AufgabeClick(Aufgabe::Aufgabe2b);
}

void TForm1::Aufgabe2cClick(QObject *)
{
    Form.AufgabeClick(Aufgabe::Aufgabe2c);
}

void TForm1::VerlaufZeigen(QObject *)
{
    if (!Verlaufsfenster) {
        Verlaufsanbindung anbindung;
        anbindung.Form = &Form;
        anbindung.Vergleich = &Verlaeufe;
        anbindung.Hauptfenster = this;
        anbindung.VergleichLeeren
            = [this](QObject *sender) { Ereignis([this, sender] { VergleichLeerenClick(sender); }); };
        anbindung.Melden
            = [](QWidget *fenster, const QString &text) { Fehlermeldung(fenster, Fehler(text.toStdString())); };
        anbindung.WerkstattOeffnen = [this](QObject *sender) { Ereignis([this, sender] { WerkstattZeigen(sender); }); };
        anbindung.Massstab = Skala;
        Verlaufsfenster.reset(VerlaufsfensterErzeugen(anbindung));
    }
    Verlaufsfenster->Abgleichen();
    Verlaufsfenster->Zeigen();
}

void TForm1::WerkstattZeigen(QObject *)
{
    if (!Werkstattfenster) {
        Werkstattanbindung anbindung;
        anbindung.Form = &Form;
        anbindung.Hauptfenster = this;
        anbindung.Melden
            = [](QWidget *fenster, const QString &text) { Fehlermeldung(fenster, Fehler(text.toStdString())); };
        anbindung.Massstab = Skala;
        Werkstattfenster.reset(WerkstattfensterErzeugen(anbindung));
    }
    Werkstattfenster->Zeigen();
}

void TForm1::VergleichLeerenClick(QObject *)
{
    Verlaeufe.Leeren();
}

void TForm1::DatenDateiClick(QObject *)
{
    if (!Form.DatenDateiClick()) {
        Abgleichen();
        DatenDateiFehlermeldung(this);
    }
}

} // namespace pegel
