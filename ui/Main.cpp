#include "ui/Main.h"

#include "model/Auswertung.h"
#include "model/Fehler.h"
#include "model/GanzzahlAusText.h"
#include "model/Simulationslauf.h"
#include "output/DatenDatei.h"
#include "output/Ergebnistexte.h"
#include "ui/Fehlermeldung.h"
#include "ui/Geometrie.h"
#include "ui/Optionsfeld.h"
#include "ui/Schriften.h"
#include "ui/StringGrid.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include <limits>
#include <map>
#include <stdexcept>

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

std::string Eingabetext(const QLineEdit *feld)
{
    return feld->text().toStdString();
}

} // namespace

// Runs a handler bound to an event. No failure may leave it into Qt's event loop: a failure of the
// handler that the event started is shown with Fehlermeldung; a failure of a handler that the
// program started itself by changing a control is handed to the handler that changed the control
// (Verschachtelt), which then ends as if the failure had been its own.
template <class Handler> void TForm1::Ereignis(Handler &&handler) noexcept
{
    std::exception_ptr fehler;
    ++Handlertiefe;
    try {
        handler();
    } catch (...) {
        fehler = std::current_exception();
    }
    --Handlertiefe;
    if (!fehler)
        return;
    if (Handlertiefe > 0) {
        InnererFehler = fehler;
        return;
    }
    try {
        std::rethrow_exception(fehler);
    } catch (const std::exception &e) {
        Fehlermeldung(this, e);
    } catch (...) {
        Fehlermeldung(this, Fehler("Unbekannter Fehler"));
    }
}

// Changes controls whose events run handlers at once, inside this call; a failure of such a
// handler continues here.
template <class Setzen> void TForm1::Verschachtelt(Setzen &&setzen)
{
    ++Handlertiefe;
    setzen();
    --Handlertiefe;
    if (InnererFehler)
        std::rethrow_exception(std::exchange(InnererFehler, nullptr));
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
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Der Pegelrechner"));
    setFont(Schrift(Fenstermass::Schrift, Skala));
    // The window's own area: it has no frame and no focus, shows scroll bars exactly when the
    // client area is smaller than the controls' area, and keeps the controls where they are.
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Button);

    Client = new QWidget;
    Client->setObjectName(QStringLiteral("Client"));
    Client->setFixedSize(Skaliert(Fenstermass::ClientBreite, Skala), Skaliert(Fenstermass::ClientHoehe, Skala));
    Client->setBackgroundRole(QPalette::Button);
    Client->setAutoFillBackground(true);

    std::map<std::string_view, QWidget *> behaelter { { "", Client } };
    for (const Steuerelement &e : Steuerelemente()) {
        QWidget *eltern = behaelter.at(e.Behaelter);
        const QString text = Qt8(e.Text);
        QWidget *w = nullptr;
        switch (e.Typ) {
        case Art::Beschriftung: {
            auto *label = new QLabel(text, eltern);
            label->setTextFormat(Qt::PlainText);
            w = label;
            break;
        }
        case Art::Gruppe:
        case Art::Rahmen: {
            auto *gruppe = new QGroupBox(text, eltern);
            gruppe->setFocusPolicy(Qt::NoFocus);
            behaelter[e.Name] = gruppe;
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
        w->setObjectName(Qt8(e.Name));
        w->setFont(Schrift(e.Schrift, Skala));
        w->setGeometry(Rechteck(e, Skala));
        // A label with a stored text is as large as that text.
        if (e.Typ == Art::Beschriftung && !e.Text.empty())
            w->adjustSize();
    }
    setWidget(Client);

    const auto steuer = [this]<class T>(T *&zeiger, const char *name) {
        zeiger = Client->findChild<T *>(QString::fromLatin1(name));
        if (!zeiger)
            throw std::logic_error(std::string("Steuerelement fehlt: ") + name);
    };
    steuer(LUeberschrift, "LUeberschrift");
    steuer(Startwerte, "Startwerte");
    steuer(Ergebnisse, "Ergebnisse");
    steuer(Programmauswahl, "Programmauswahl");
    steuer(Magenfuellung, "Magenfuellung");
    steuer(Geschlecht, "Geschlecht");
    steuer(Edit1, "Edit1");
    steuer(Edit2, "Edit2");
    steuer(Edit3, "Edit3");
    steuer(TRBmaennlich, "TRBmaennlich");
    steuer(TRBweiblich, "TRBweiblich");
    steuer(TRBleer, "TRBleer");
    steuer(TRBviertel, "TRBviertel");
    steuer(TRBhalb, "TRBhalb");
    steuer(TRBdreiviertel, "TRBdreiviertel");
    steuer(TRBvoll, "TRBvoll");
    steuer(Berechnen, "Berechnen");
    steuer(Beenden, "Beenden");
    steuer(LTEnde, "LTEnde");
    steuer(LPEnde, "LPEnde");
    steuer(LTmax, "LTmax");
    steuer(LPmax, "LPmax");
    steuer(LT029, "LT029");
    steuer(LT000, "LT000");
    steuer(StringGrid1, "StringGrid1");
    steuer(Aufgabe1, "Aufgabe1");
    steuer(Aufgabe2a, "Aufgabe2a");
    steuer(Aufgabe2b, "Aufgabe2b");
    steuer(Aufgabe2c, "Aufgabe2c");
    steuer(DatenDatei, "DatenDatei");
    steuer(Label1, "Label1");
    steuer(Label2, "Label2");
    steuer(Label3, "Label3");
    steuer(Label27, "Label27");

    // One exclusive group per container: Qt's own grouping by parent would let the stomach options,
    // which lie directly in the window, also clear the sex options inside Startwerte. The stomach
    // options carry their absorption deficit in percent as their id.
    GeschlechtOptionen = new QButtonGroup(this);
    GeschlechtOptionen->addButton(TRBmaennlich, 0);
    GeschlechtOptionen->addButton(TRBweiblich, 1);
    MagenOptionen = new QButtonGroup(this);
    MagenOptionen->addButton(TRBleer, 10);
    MagenOptionen->addButton(TRBviertel, 15);
    MagenOptionen->addButton(TRBhalb, 20);
    MagenOptionen->addButton(TRBdreiviertel, 25);
    MagenOptionen->addButton(TRBvoll, 30);
    TRBmaennlich->setChecked(true);
    TRBleer->setChecked(true);
    TabStopsAbgleichen(*GeschlechtOptionen);
    TabStopsAbgleichen(*MagenOptionen);

    // Keyboard order: the window's controls by tab order, a group box standing for its contents.
    QWidget *reihenfolge[]
        = { Edit1, Edit2, Edit3, TRBmaennlich, TRBweiblich, TRBleer, TRBviertel, TRBhalb, TRBdreiviertel, TRBvoll,
              Berechnen, StringGrid1, Aufgabe1, Aufgabe2a, Aufgabe2b, Aufgabe2c, DatenDatei, Beenden };
    for (std::size_t i = 1; i < std::size(reihenfolge); ++i)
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
    klick(Aufgabe1, &TForm1::Aufgabe1Click);
    klick(Aufgabe2a, &TForm1::Aufgabe2aClick);
    klick(Aufgabe2b, &TForm1::Aufgabe2bClick);
    klick(Aufgabe2c, &TForm1::Aufgabe2cClick);
    klick(DatenDatei, &TForm1::DatenDateiClick);

    // Every change of the text, by the user or by the program; Qt reports none for the same text.
    connect(Edit3, &QLineEdit::textChanged, this, [this] { Ereignis([this] { Edit3Change(Edit3); }); });

    // An option's handler runs once when it becomes selected, by mouse, keyboard or program, after
    // the previous option's mark has been cleared. Clearing a mark runs nothing.
    const auto auswahl = [this](QButtonGroup *gruppe, void (TForm1::*handler)(QObject *)) {
        connect(gruppe, &QButtonGroup::buttonToggled, this, [this, gruppe, handler](QAbstractButton *option, bool an) {
            TabStopsAbgleichen(*gruppe);
            if (an)
                Ereignis([&] { (this->*handler)(option); });
        });
    };
    auswahl(GeschlechtOptionen, &TForm1::Geschlechtsbestimmung);
    auswahl(MagenOptionen, &TForm1::Mageninhalt);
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
    Edit1->setFocus(Qt::OtherFocusReason);
    Edit1->selectAll();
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

void TForm1::Beschriften(QLabel *label, std::string_view text)
{
    label->setText(Qt8(text));
    label->adjustSize(); // grows or shrinks to the right of its left edge
}

void TForm1::FormCreate(QObject *)
{
    Edit1->setText(QStringLiteral("120"));
    Edit2->setText(QStringLiteral("100"));
    // Runs Edit3Change at once, while the model's constants are still zero: Gewicht becomes 70 and
    // My becomes MyBasis, still 0.
    Verschachtelt([this] { Edit3->setText(QStringLiteral("70")); });

    Beschriften(LTEnde, " 2 : 00");
    Beschriften(LPEnde, "   0.00");
    Beschriften(LTmax, " 0 : 00");
    Beschriften(LPmax, "   0.00");
    Beschriften(LT029, " 0 : 00");
    Beschriften(LT000, " 0 : 00");

    for (int spalte = 0; spalte < 4; ++spalte)
        StringGrid1->SetCells(spalte, 0, Qt8(Texte::TabellenKopf[spalte]));

    KonstantenSetzen(Z);
    Beschriften(Label1, Label1Text(Z.MyBasis));
    Beschriften(Label2, Label2Text(Z.Fluessigkeitsfaktor));
    Beschriften(Label3, Label3Text(Z.Resorbtionsdefizit));

    Z.DatenDateiName.assign(1, ' '); // one blank
    Beschriften(Label27, Z.DatenDateiName);
}

void TForm1::BerechnenClick(QObject *)
{
    Z.BlutVerlauf[0] = 0;
    Z.MagenVerlauf[0] = 0;
    Z.PromilleVerlauf[0] = 0;
    // Read and stored one after the other, so that a failure keeps the fields read before it.
    Z.Trinkdauer = GanzzahlAusText(Eingabetext(Edit1));
    Z.Gewicht = GanzzahlAusText(Eingabetext(Edit3));
    Z.Alkoholmenge = GanzzahlAusText(Eingabetext(Edit2));

    Laufvorbereitung(Z);
    Beschriften(Label1, Label1Text(Z.My));
    Beschriften(Label2, Label2Text(Z.Fluessigkeitsfaktor));
    Beschriften(Label3, Label3Text(Z.Resorbtionsdefizit));

    {
        // The rows reached before a failure stay written and are shown with the failure.
        TStringGrid::Sammlung sammlung(*StringGrid1);
        Simulationslauf(Z, [this](int zeile, double magen, double blut, double promille) {
            StringGrid1->SetCells(0, zeile, Zelltext(ZeitZelle(zeile)));
            StringGrid1->SetCells(1, zeile, Zelltext(WertZelle(magen)));
            StringGrid1->SetCells(2, zeile, Zelltext(WertZelle(blut)));
            StringGrid1->SetCells(3, zeile, Zelltext(WertZelle(promille)));
        });
    }

    const Ergebnistexte texte = ErgebnistexteBilden(Auswerten(Z));
    Beschriften(LTEnde, texte.LTEnde);
    Beschriften(LPEnde, texte.LPEnde);
    Beschriften(LTmax, texte.LTmax);
    Beschriften(LPmax, texte.LPmax);
    Beschriften(LT029, texte.LT029);
    Beschriften(LT000, texte.LT000);

    Z.DatenDateiName = DatenDateiNameBilden(Z);
    Beschriften(Label27, Z.DatenDateiName);
}

void TForm1::Edit3Change(QObject *)
{
    Z.Gewicht = GanzzahlAusText(Eingabetext(Edit3));
    MyBestimmen(Z);
    Beschriften(Label1, Label1Text(Z.My));
}

void TForm1::BeendenClick(QObject *)
{
    close();
}

void TForm1::Geschlechtsbestimmung(QObject *sender)
{
    if (sender == TRBmaennlich) {
        Z.Fluessigkeitsfaktor = Konstante::FaktorMaennlich;
        Z.Maennlich = true;
    } else if (sender == TRBweiblich) {
        Z.Fluessigkeitsfaktor = Konstante::FaktorWeiblich;
        Z.Maennlich = false;
    }
    Beschriften(Label2, Label2Text(Z.Fluessigkeitsfaktor));
}

void TForm1::Mageninhalt(QObject *sender)
{
    const int defizit = MagenOptionen->id(qobject_cast<QAbstractButton *>(sender));
    if (defizit >= 0)
        Z.Resorbtionsdefizit = defizit;
    Beschriften(Label3, Label3Text(Z.Resorbtionsdefizit));
}

// The presets' outcome depends on the selection before: selecting "männlich" or "leer" runs its
// handler only when that option was not selected yet, and "leer"'s handler then replaces the
// deficit written in the third step by 10.
void TForm1::VoreinstellungAnwenden(const Voreinstellung &v)
{
    Z.MyGewichtsabhaengig = v.MyGewichtsabhaengig;
    Z.Fluessigkeitsfaktor = Konstante::FaktorMaennlich;
    Z.Resorbtionsdefizit = v.Resorbtionsdefizit;
    Verschachtelt([this] { TRBmaennlich->setChecked(true); });
    TRBweiblich->setChecked(false);
    TRBmaennlich->setEnabled(v.GeschlechtWaehlbar);
    TRBweiblich->setEnabled(v.GeschlechtWaehlbar);
    Verschachtelt([this] { TRBleer->setChecked(true); });
    for (QRadioButton *option : { TRBviertel, TRBhalb, TRBdreiviertel, TRBvoll })
        option->setChecked(false);
    for (QRadioButton *option : { TRBleer, TRBviertel, TRBhalb, TRBdreiviertel, TRBvoll })
        option->setEnabled(v.MagenWaehlbar);
}

void TForm1::Aufgabe1Click(QObject *)
{
    VoreinstellungAnwenden({ false, 0, false, false });
}
void TForm1::Aufgabe2aClick(QObject *)
{
    VoreinstellungAnwenden({ true, 0, false, false });
}
void TForm1::Aufgabe2bClick(QObject *)
{
    VoreinstellungAnwenden({ true, 0, true, false });
}
void TForm1::Aufgabe2cClick(QObject *)
{
    VoreinstellungAnwenden({ true, 10, true, true });
}

void TForm1::DatenDateiClick(QObject *)
{
    Beschriften(Label27, Z.DatenDateiName);
    if (!DatenDateiSchreiben(Z.DatenDateiName, Z.MagenVerlauf, Z.BlutVerlauf, Z.PromilleVerlauf))
        DatenDateiFehlermeldung(this);
}

} // namespace pegel
