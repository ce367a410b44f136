#pragma once

#include "verlauf/Abendszene.h"
#include "werkstatt/Werkstatt.h"
#include "werkstatt/fenster/Werkstattansicht.h"

#include <QAbstractTableModel>
#include <QMainWindow>
#include <QTableView>

#include <array>
#include <cstdint>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace pegel {

// The table's rows as Qt's view reads them, straight from the workshop's table.
class Werkstatttabelle : public QAbstractTableModel {
public:
    explicit Werkstatttabelle(const Werkstatt &logik, QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void Neu();

private:
    const Werkstatt &Logik;
};

// The table view: cells can be selected and copied as the main window's table copies them.
class Werkstattgitter : public QTableView {
public:
    Werkstattgitter(const Werkstatt &logik, QWidget *parent);

    // The selected cells as they are copied; without a selection the current cell.
    Zahlentabelle Auswahl() const;
    void Kopieren() const;

protected:
    void keyPressEvent(QKeyEvent *ereignis) override;
    void contextMenuEvent(QContextMenuEvent *ereignis) override;

private:
    const Werkstatt &Logik;
};

class WerkstattFenster;

// The chart of the evenings compared: draws the scene at its size and, under the mouse, the reading.
class Werkstattflaeche : public QWidget {
public:
    Werkstattflaeche(WerkstattFenster &fenster, QWidget *parent);

    void AblesungLoeschen() { Gelesen = -1; }
    int Probe() const { return Gelesen; }

protected:
    void paintEvent(QPaintEvent *ereignis) override;
    void mouseMoveEvent(QMouseEvent *ereignis) override;
    void leaveEvent(QEvent *ereignis) override;

private:
    WerkstattFenster &Fenster;
    int Gelesen = -1;
};

class WerkstattFenster : public QMainWindow, public Werkstattansicht {
public:
    explicit WerkstattFenster(const Werkstattanbindung &anbindung);

    QWidget &Fenster() override { return *this; }
    void Zeigen() override;
    const Werkstatt &Logik() const override { return Werk; }
    QString Speichern(const QString &datei) override;
    QString Oeffnen(const QString &datei) override;
    QString MesswerteOeffnen(const QString &datei) override;
    QString Exportieren(const QString &datei, CsvForm csv, double faktor = 0) override;

    // What the chart shows, laid out for the screen; laid out anew after a new course or a new size.
    const Szene &Gezeigt() const;
    // What the chart shows under the mouse: the time, then each course's value; empty elsewhere.
    QStringList Ablesezeilen() const;
    // The chart shows measured against predicted: asked for, and there are measured values.
    bool GegenueberGezeigt() const;

private:
    Abendszenenauftrag Auftrag(Aufloesung art) const;
    Szene Voll() const; // what is shown, laid out for a file
    // One entry field with the message line below it.
    struct Feld {
        QLineEdit *Eingabe = nullptr;
        QLabel *Meldung = nullptr;
    };
    struct Getraenkezeile {
        QComboBox *Art = nullptr;
        std::array<Feld, AnzahlGetraenkefelder> Felder;
        QComboBox *Mengenart = nullptr;
        QToolButton *Entfernen = nullptr;
        QWidget *Meldungen = nullptr; // the fields' messages, in the line below the row
    };

    QWidget *Eingabenbauen();
    QWidget *Ergebnissebauen();
    void Knopfleistebauen(QVBoxLayout *spalte);
    Feld Feldbauen(QWidget *eltern, const QString &name);
    void GetraenkezeilenAnpassen();
    void GetraenkezeileBauen(std::size_t j);
    void Abgleichen() noexcept;
    void FeldZeigen(Feld &feld, const std::string &text, const std::string &meldung, std::string_view name,
        const std::string &frage = {});
    // The answer "yes" to the question about a clock time at the field or text `feld` (see TagFragen):
    // by the link beside the question or Strg++ in the field. False when it asks none.
    bool FolgetagFuer(const QObject *feld);
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;

    // Runs a user's action on the workshop, then shows what it left; a failure goes to a message box.
    template <class Handlung> void Ereignis(Handlung &&handlung) noexcept;

    void SpeichernClick();
    void OeffnenClick();
    void MesswerteOeffnenClick();
    void ExportierenClick();
    // A file dialog in German, in the working folder or the home folder; empty when cancelled.
    QString Dateiwahl(const QString &titel, const QStringList &filter, bool speichern, const QString &vorschlag,
        QString *gewaehlterFilter = nullptr);
    void Melden(const QString &text);

    Werkstattanbindung Anbindung;
    Werkstatt Werk;
    std::uint64_t GezeigterStand = ~std::uint64_t { 0 };
    bool GezeigtUngunstig = true; // the band's text shows the unfavourable case
    bool Platziert = false;
    mutable Szene Bildschirm;
    mutable bool BildschirmAlt = true;

    QWidget *Inhalt = nullptr;
    QScrollArea *Eingabenrolle = nullptr;
    std::array<Feld, AnzahlWerkstattfelder> Felder;
    QRadioButton *Mann = nullptr;
    QRadioButton *Frau = nullptr;
    QCheckBox *Gewichtsabhaengig = nullptr;
    QGridLayout *Getraenkeraster = nullptr;
    QWidget *Getraenkeflaeche = nullptr;
    std::vector<Getraenkezeile> Zeilen;
    QComboBox *NeueArt = nullptr;
    QPushButton *Hinzufuegen = nullptr;
    QLabel *Getraenkegrenze = nullptr;
    QLabel *Szenariomeldung = nullptr;

    QWidget *Messwertebauen(QWidget *eltern);
    std::vector<FreieKonstante> FreieKonstanten() const;
    QComboBox *Messartwahl = nullptr;
    QPlainTextEdit *Messwerte = nullptr;
    QLabel *Messwertmeldung = nullptr;
    std::array<QCheckBox *, Konstantenangaben.size()> Frei {};
    QPushButton *Anpassen = nullptr;
    QPushButton *Uebernehmen = nullptr;
    QPushButton *Zurueck = nullptr;
    QPlainTextEdit *Anpassungsergebnis = nullptr;

    // The band's settings and the back-calculation of a blood sample.
    QWidget *Bandeinstellungenbauen(QWidget *eltern);
    QWidget *Rueckrechnungbauen(QWidget *eltern);
    std::array<Feld, AnzahlBandfelder> Bandfelder;
    std::array<Feld, AnzahlRueckfelder> Rueckfeldzeilen;
    QComboBox *Probenartwahl = nullptr;
    QLabel *Rueckergebnis = nullptr;

    std::array<QLabel *, 5> Anzeigen {};
    QCheckBox *Streuung = nullptr;
    QCheckBox *Ungunstig = nullptr;
    QCheckBox *Gegenueber = nullptr; // measured against predicted instead of the courses
    QLabel *Bandanzeige = nullptr;
    Werkstattflaeche *Flaeche = nullptr;
    Werkstatttabelle *Tabellenmodell = nullptr;
    Werkstattgitter *Gitter = nullptr;
    QPushButton *Behalten = nullptr;
    QPushButton *Leeren = nullptr;
    QLabel *Status = nullptr;
};

} // namespace pegel
