#pragma once

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>

#include <array>

namespace pegel {

inline constexpr int GridSpalten = 4;
inline constexpr int GridZeilen = 151;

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

    // The selected cells as tab-separated lines, one per row, each cell's text without its blanks;
    // with the column captions in front when the selection spans all rows. Without a selection,
    // the current cell. Kopieren puts the text on the clipboard (Ctrl+C).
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

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;
    void keyPressEvent(QKeyEvent *ereignis) override;
    // "Kopieren", "Alles auswählen" (Ctrl+A) and "Verlauf zeigen".
    void contextMenuEvent(QContextMenuEvent *ereignis) override;

private:
    GridZellen Zellen;
    QWidget *Ecke = nullptr; // Qt's corner button shows cell (0, 0)
};

} // namespace pegel
