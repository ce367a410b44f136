#pragma once

#include "verlauf/Exportformate.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>

#include <array>

namespace pegel {

inline constexpr int GridSpalten = 4;
inline constexpr int GridZeilen = 151;

// The decimal separator of the user's settings, "," or ".", for numbers that go to a spreadsheet.
char Dezimalzeichen();

// The cell texts of a string grid. Row 0 and column 0 are the fixed cells; Qt shows them as the
// headers, the other cells as the model's items.
class GridZellen : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    const QString &Zelle(int spalte, int zeile) const { return Texte[zeile][spalte]; }
    // Stores the text; the views learn of it at once, or at the end of a collection (Sammlung).
    void ZelleSetzen(int spalte, int zeile, const QString &text);

    void SammlungBeginnen();
    void SammlungBeenden();

private:
    void Melden(int spalteVon, int zeileVon, int spalteBis, int zeileBis);

    std::array<std::array<QString, GridSpalten>, GridZeilen> Texte;
    int Sammeln = 0;
    int GesammeltVon = GridZeilen, GesammeltBis = -1;
};

// A read-only table of 4 × 151 text cells with a fixed first row and column. Every cell is
// `Zellmass` pixels square plus a 1-pixel grid line; texts are drawn 2 pixels right of and below
// the cell's corner with their leading blanks, clipped to the cell. Cells can be selected singly
// or as a rectangle; Tab leaves the table.
class TStringGrid : public QTableView {
    Q_OBJECT

public:
    TStringGrid(QWidget *parent, int zellmass, const QFont &schrift);

    const QString &Cells(int spalte, int zeile) const { return Zellen.Zelle(spalte, zeile); }
    void SetCells(int spalte, int zeile, const QString &text);

    // The selected cells, each cell's text without its blanks: more than one cell with the
    // captions above and the time of each row in front, one cell alone. Without a selection, the
    // current cell. Kopieren puts it on the clipboard (Ctrl+C) as plain text and as an HTML table,
    // the numbers with the decimal separator of the user's settings (Auswahltext is the plain text).
    Zahlentabelle Auswahl() const;
    QString Auswahltext() const;
    void Kopieren() const;

    // While one exists, cell changes are announced together when it ends, so that filling many
    // cells costs one repaint; it ends also when a failure leaves the scope.
    class Sammlung {
    public:
        explicit Sammlung(TStringGrid &g)
            : Grid(g)
        {
            Grid.Zellen.SammlungBeginnen();
        }
        ~Sammlung() { Grid.Zellen.SammlungBeenden(); }
        Sammlung(const Sammlung &) = delete;
        Sammlung &operator=(const Sammlung &) = delete;

    private:
        TStringGrid &Grid;
    };

signals:
    // "Verlauf zeigen" was chosen in the table's context menu.
    void VerlaufVerlangt();
    // "Werkstatt öffnen" was chosen there.
    void WerkstattVerlangt();

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;
    void keyPressEvent(QKeyEvent *ereignis) override;
    // "Kopieren", "Alles auswählen" (Ctrl+A), "Verlauf zeigen" and "Werkstatt öffnen".
    void contextMenuEvent(QContextMenuEvent *ereignis) override;

private:
    GridZellen Zellen;
    QWidget *Ecke = nullptr; // Qt's corner button shows cell (0, 0)
};

} // namespace pegel
