#pragma once

#include "verlauf/Szene.h"
#include "verlauf/Verlaufsansicht.h"
#include "verlauf/Verlaufszeichnung.h"

#include <QMainWindow>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <utility>

class QCheckBox;
class QLabel;
class QPushButton;

namespace pegel {

class VerlaufFenster;

// The chart itself: draws the scene at its size and, under the mouse, the reading. A drag over the
// plotting area or the mouse wheel shows a part of the time; a click on an earlier course's entry
// in the legend hides it or shows it again.
class Verlaufsflaeche : public QWidget {
public:
    Verlaufsflaeche(VerlaufFenster &fenster, QWidget *parent);

    void AblesenBei(double x);
    void AblesungLoeschen() { Gelesen = -1; }
    int Probe() const { return Gelesen; }

protected:
    void paintEvent(QPaintEvent *ereignis) override;
    void mouseMoveEvent(QMouseEvent *ereignis) override;
    void mousePressEvent(QMouseEvent *ereignis) override;
    void mouseReleaseEvent(QMouseEvent *ereignis) override;
    void wheelEvent(QWheelEvent *ereignis) override;
    void leaveEvent(QEvent *ereignis) override;
    // "Werkstatt öffnen", where the main window offers it.
    void contextMenuEvent(QContextMenuEvent *ereignis) override;

private:
    VerlaufFenster &Fenster;
    int Gelesen = -1;
    double ZiehenAb = -1; // x where a drag began, -1 without one
    double ZiehenBis = -1;
};

class VerlaufFenster : public QMainWindow, public Verlaufsansicht {
public:
    explicit VerlaufFenster(const Verlaufsanbindung &anbindung);

    QWidget &Fenster() override { return *this; }
    void Zeigen() override;
    void Abgleichen() noexcept override;
    const Verlaufsbild &Bild() const override { return Kurven; }
    const Szene &Gezeigt() const override;
    QStringList Ablesezeilen() const override;
    QString Exportieren(const QString &datei, CsvForm csv, double faktor = 0) override;

    // The minutes shown; von ≥ bis, or the whole span, shows all 15 hours.
    void Zeitspanne(double von, double bis);
    void Umschalten(std::uint64_t nummer);

private:
    void Neu();
    void BandAbgleichen();
    Szenenauftrag Auftrag(Aufloesung art) const;
    void ExportierenClick();
    QString Statustext() const;
    void WerkstattOeffnen(QObject *sender);

    Verlaufsanbindung Anbindung;
    Verlaufsbild Kurven;
    // The band of the last calculation while "Streuung zeigen" is on: computed once for it.
    std::shared_ptr<const Rechnung> BandRechnung;
    std::shared_ptr<const Streuungsergebnis> Band;
    std::vector<std::string> Bandzeilen;
    std::string Bandfehler;
    mutable Szene Bildschirm; // laid out for the chart's size
    mutable bool BildschirmAlt = true;
    std::pair<std::uint64_t, std::uint64_t> GezeigterStand { ~std::uint64_t { 0 }, 0 };
    double Von = 0;
    double Bis = AnzahlSchritte / 10.0;
    bool Platziert = false;

    Verlaufsflaeche *Flaeche = nullptr;
    QCheckBox *Mengen = nullptr;
    QCheckBox *Streuung = nullptr;
    QPushButton *Ganz = nullptr;
    QPushButton *Leeren = nullptr;
    QPushButton *Export = nullptr;
    QLabel *Status = nullptr;

    friend class Verlaufsflaeche;
};

} // namespace pegel
