#pragma once

#include "verlauf/Verlaufsansicht.h"
#include "verlauf/Verlaufszeichnung.h"

#include <QMainWindow>

#include <cstdint>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;

namespace pegel {

struct Rechnung;

// The chart itself: draws the picture at its size and, under the mouse, the time and the values of
// every course drawn there.
class Verlaufsflaeche : public QWidget {
public:
    explicit Verlaufsflaeche(QWidget *parent);

    void Setzen(const Verlaufsbild *bild, std::vector<const Rechnung *> rechnungen);
    // The sample under the mouse, or -1.
    int Ablesestelle() const { return Probe; }
    void AblesenBei(double x);
    QStringList Ablesezeilen() const;

protected:
    void paintEvent(QPaintEvent *ereignis) override;
    void mouseMoveEvent(QMouseEvent *ereignis) override;
    void leaveEvent(QEvent *ereignis) override;

private:
    const Verlaufsbild *Bild = nullptr;
    std::vector<const Rechnung *> Rechnungen; // in the order of Bild->Kurven
    QRectF Feld; // the plotting area of the last drawing
    int Probe = -1;
};

class VerlaufFenster : public QMainWindow, public Verlaufsansicht {
public:
    explicit VerlaufFenster(const Verlaufsanbindung &anbindung);

    QWidget &Fenster() override { return *this; }
    void Zeigen() override;
    void Abgleichen() noexcept override;
    const Verlaufsbild &Bild() const override { return Gezeigt; }
    QStringList Ablesezeilen() const override { return Flaeche->Ablesezeilen(); }
    QString Exportieren(const QString &datei, CsvForm csv) override;

private:
    void Neu();
    void ExportierenClick();
    QString Statustext() const;

    Verlaufsanbindung Anbindung;
    Verlaufsbild Gezeigt;
    std::uint64_t GezeigterStand = ~std::uint64_t { 0 };

    Verlaufsflaeche *Flaeche = nullptr;
    QCheckBox *Mengen = nullptr;
    QPushButton *Leeren = nullptr;
    QPushButton *Export = nullptr;
    QLabel *Status = nullptr;
};

} // namespace pegel
