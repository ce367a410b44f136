/*
 * Shows a text grid whose row 0 and column 0 are fixed, and copies selections from it. SetCells
 * stores each text in GridZellen, which holds the whole grid but offers Qt only the inner cells as
 * its model, shifted by one, and the fixed ones as header data. Its change signals make the view
 * repaint through Kopfleiste and Zellmaler, while the corner cell, part of neither, is painted in
 * the event filter. In the other direction Auswahl turns the selected indexes back into grid
 * positions and feeds the clipboard formats.
 */
#include "ui/StringGrid.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace pegel {

namespace {

constexpr int TextAbstand = 2; // text offset from the cell's top-left corner, both directions

void ZellText(QPainter &p, const QRect &zelle, const QString &text)
{
    // The clip keeps long text inside its cell. Without the restore it would stay on the painter
    // and cut off what the caller draws next, such as the focus frame.
    p.save();
    p.setClipRect(zelle);
    p.drawText(zelle.adjusted(TextAbstand, TextAbstand, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    p.restore();
}

// A fixed cell: face colour, the text, and the grid lines at its right and bottom edges, which
// Qt's header sections contain just like the table's own cells.
void FesteZelle(QPainter &p, const QRect &abschnitt, const QString &text, const QPalette &palette, QColor linie)
{
    // The last pixel column and row of the section belong to the grid lines: a section 21 pixels
    // wide from x = 0 has its face at 0 to 19 and its line at 20.
    const QRect zelle = abschnitt.adjusted(0, 0, -1, -1);
    p.fillRect(zelle, palette.color(QPalette::Button));
    p.setPen(linie);
    p.drawLine(abschnitt.topRight(), abschnitt.bottomRight());
    p.drawLine(abschnitt.bottomLeft(), abschnitt.bottomRight());
    p.setPen(palette.color(QPalette::ButtonText));
    ZellText(p, zelle, text);
}

QColor Gitterfarbe(const QWidget &w)
{
    // The style hint delivers the colour packed into an int; the cast turns it back into the
    // unsigned QRgb, alpha included.
    return QColor::fromRgba(static_cast<QRgb>(w.style()->styleHint(QStyle::SH_Table_GridLineColor, nullptr, &w)));
}

class Kopfleiste : public QHeaderView {
public:
    Kopfleiste(Qt::Orientation richtung, QWidget *parent, int abschnitt)
        : QHeaderView(richtung, parent)
        , Abschnitt(abschnitt)
    { }

    // The fixed row or column is one section deep. Qt would measure every caption for it, at the
    // start and again after each calculation has written the 150 times.
    QSize sizeHint() const override
    {
        return orientation() == Qt::Horizontal ? QSize(length(), Abschnitt) : QSize(Abschnitt, length());
    }

protected:
    void paintSection(QPainter *p, const QRect &rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        const QString text = model()->headerData(logicalIndex, orientation()).toString();
        p->setFont(font());
        // The grid colour is asked for the table, not the header, so that both draw the same
        // lines. This needs a parent widget.
        FesteZelle(*p, rect, text, palette(), Gitterfarbe(*parentWidget()));
    }

private:
    int Abschnitt;
};

class Zellmaler : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Replaces the default painting altogether, so that the text sits at the same offset as in
        // the fixed cells, without the style's margins.
        const bool gewaehlt = option.state & QStyle::State_Selected;
        p->fillRect(option.rect, option.palette.color(gewaehlt ? QPalette::Highlight : QPalette::Base));
        p->setPen(option.palette.color(gewaehlt ? QPalette::HighlightedText : QPalette::Text));
        p->setFont(option.font);
        ZellText(*p, option.rect, index.data().toString());
        if (option.state & QStyle::State_HasFocus) {
            QPen punkte(option.palette.color(gewaehlt ? QPalette::HighlightedText : QPalette::Text));
            punkte.setStyle(Qt::DotLine);
            p->setPen(punkte);
            // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and
            // height; the shortening keeps the frame inside the cell.
            p->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }
};

} // namespace

char Dezimalzeichen()
{
    // The clipboard formats take a single char, so a locale with any separator other than the
    // comma gets the point.
    return QLocale().decimalPoint() == QLatin1String(",") ? ',' : '.';
}

int GridZellen::rowCount(const QModelIndex &parent) const
{
    // A valid parent would ask for children of a cell, and a table has none. The fixed row is not
    // counted.
    return parent.isValid() ? 0 : GridZeilen - 1;
}

int GridZellen::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : GridSpalten - 1;
}

// Assistive technology reads a cell's text without the blanks that place it in the cell.
QVariant GridZellen::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Texte is indexed row first and includes the fixed cells: model index (0, 0) is Texte[1][1].
    const QString &text = Texte[index.row() + 1][index.column() + 1];
    if (role == Qt::DisplayRole)
        return text;
    if (role == Qt::AccessibleTextRole)
        return text.trimmed();
    return {};
}

QVariant GridZellen::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Section 0 is Texte[0][1] in the horizontal header and Texte[1][0] in the vertical one.
    // Texte[0][0], the corner, is in neither.
    const QString &text = orientation == Qt::Horizontal ? Texte[0][section + 1] : Texte[section + 1][0];
    if (role == Qt::DisplayRole)
        return text;
    if (role == Qt::AccessibleTextRole)
        return text.trimmed();
    return {};
}

Qt::ItemFlags GridZellen::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void GridZellen::ZelleSetzen(int spalte, int zeile, const QString &text)
{
    // The text is stored at once even during a collection; only the signal waits. A collection
    // notes the rows touched, not the columns.
    Texte[zeile][spalte] = text;
    if (Sammeln > 0) {
        GesammeltVon = std::min(GesammeltVon, zeile);
        GesammeltBis = std::max(GesammeltBis, zeile);
    } else {
        Melden(spalte, zeile, spalte, zeile);
    }
}

void GridZellen::SammlungBeginnen()
{
    ++Sammeln;
}

void GridZellen::SammlungBeenden()
{
    // Collections may nest, and only the outermost end reports. Each end needs its beginning, or
    // the counter goes below zero. Changes in rows 3 and 7 become one report for rows 3 to 7 over
    // all columns; a GesammeltBis of -1 means that nothing was changed.
    if (--Sammeln > 0 || GesammeltBis < 0)
        return;
    Melden(0, GesammeltVon, GridSpalten - 1, GesammeltBis);
    // An empty range again, so that the next collection's min and max take its first row as it is.
    GesammeltVon = GridZeilen;
    GesammeltBis = -1;
}

void GridZellen::Melden(int spalteVon, int zeileVon, int spalteBis, int zeileBis)
{
    // Splits a range in grid coordinates into the two headers and the inner cells, each counted
    // from 0. Columns 0 to 2 and rows 0 to 3 give horizontal sections 0 to 1, vertical sections 0
    // to 2 and the cells (0, 0) to (2, 1), row first. The corner alone sends no signal.
    if (zeileVon == 0 && spalteBis > 0)
        emit headerDataChanged(Qt::Horizontal, std::max(spalteVon, 1) - 1, spalteBis - 1);
    if (spalteVon == 0 && zeileBis > 0)
        emit headerDataChanged(Qt::Vertical, std::max(zeileVon, 1) - 1, zeileBis - 1);
    if (spalteBis > 0 && zeileBis > 0)
        emit dataChanged(
            index(std::max(zeileVon, 1) - 1, std::max(spalteVon, 1) - 1), index(zeileBis - 1, spalteBis - 1));
}

TStringGrid::TStringGrid(QWidget *parent, int zellmass, const QFont &schrift)
    : QTableView(parent)
    , Zellen(this)
{
    const int abschnitt = zellmass + 1; // Qt draws the grid line inside the section
    setFont(schrift);
    setHorizontalHeader(new Kopfleiste(Qt::Horizontal, this, abschnitt));
    setVerticalHeader(new Kopfleiste(Qt::Vertical, this, abschnitt));
    setModel(&Zellen);
    setItemDelegate(new Zellmaler(this));

    for (QHeaderView *kopf : { horizontalHeader(), verticalHeader() }) {
        kopf->setFont(schrift);
        // Lifts the style's own minimum, which could be larger than the section size wanted here.
        kopf->setMinimumSectionSize(0);
        kopf->setDefaultSectionSize(abschnitt);
        kopf->setSectionResizeMode(QHeaderView::Fixed);
        kopf->setSectionsClickable(false);
        kopf->setSectionsMovable(false);
        kopf->setHighlightSections(false);
    }
    horizontalHeader()->setFixedHeight(abschnitt);
    verticalHeader()->setFixedWidth(abschnitt);

    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the table for the next control instead of moving from cell to cell.
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The table moves when the scroll box is released, not while it is dragged.
    horizontalScrollBar()->setTracking(false);
    verticalScrollBar()->setTracking(false);

    // QTableView has no accessor for its corner button, so it is looked up by type among the
    // children. Ecke may stay null, and the corner is then not painted here.
    Ecke = findChild<QAbstractButton *>();
    if (Ecke)
        Ecke->installEventFilter(this);
    setCurrentIndex(Zellen.index(0, 0));
}

void TStringGrid::SetCells(int spalte, int zeile, const QString &text)
{
    Zellen.ZelleSetzen(spalte, zeile, text);
    // No model signal covers the corner, so its repaint is requested directly.
    if (spalte == 0 && zeile == 0 && Ecke)
        Ecke->update();
}

Zahlentabelle TStringGrid::Auswahl() const
{
    QModelIndexList zellen = selectionModel()->selectedIndexes();
    // With nothing selected the current cell stands in, so that copying still yields a value.
    if (zellen.isEmpty() && currentIndex().isValid())
        zellen.append(currentIndex());
    if (zellen.isEmpty())
        return {};
    // Model rows and columns are the grid's minus the fixed row and column.
    int zeileVon = GridZeilen, zeileBis = -1, spalteVon = GridSpalten, spalteBis = -1;
    // Finds the rectangle around the selection in grid coordinates. The bounds start out reversed,
    // so the first cell sets all four.
    for (const QModelIndex &z : zellen) {
        zeileVon = std::min(zeileVon, z.row() + 1);
        zeileBis = std::max(zeileBis, z.row() + 1);
        spalteVon = std::min(spalteVon, z.column() + 1);
        spalteBis = std::max(spalteBis, z.column() + 1);
    }
    const auto text = [this](int spalte, int zeile) { return Zellen.Zelle(spalte, zeile).trimmed().toStdString(); };
    // The fixed row and column say what a number is: a spreadsheet gets them with it.
    const bool beschriftet = zeileVon != zeileBis || spalteVon != spalteBis;
    Zahlentabelle tabelle;
    if (beschriftet) {
        tabelle.Kopf.push_back(text(0, 0));
        for (int spalte = spalteVon; spalte <= spalteBis; ++spalte)
            tabelle.Kopf.push_back(text(spalte, 0));
    }
    for (int zeile = zeileVon; zeile <= zeileBis; ++zeile) {
        std::vector<std::string> reihe;
        if (beschriftet)
            reihe.push_back(text(0, zeile));
        for (int spalte = spalteVon; spalte <= spalteBis; ++spalte)
            reihe.push_back(zellen.contains(Zellen.index(zeile - 1, spalte - 1)) ? text(spalte, zeile) : std::string());
        tabelle.Zeilen.push_back(std::move(reihe));
    }
    return tabelle;
}

QString TStringGrid::Auswahltext() const
{
    return QString::fromStdString(Tabellentext(Auswahl(), Dezimalzeichen()));
}

void TStringGrid::Kopieren() const
{
    const Zahlentabelle auswahl = Auswahl();
    const char dezimalzeichen = Dezimalzeichen();
    // Both formats come from the same selection, and the receiving program picks one. The
    // clipboard takes ownership of the object, so it is not deleted here.
    auto *daten = new QMimeData;
    daten->setText(QString::fromStdString(Tabellentext(auswahl, dezimalzeichen)));
    daten->setHtml(QString::fromStdString(TabellenHtml(auswahl, dezimalzeichen)));
    QGuiApplication::clipboard()->setMimeData(daten);
}

void TStringGrid::keyPressEvent(QKeyEvent *ereignis)
{
    // Caught before the base class, whose own copy command would take only the current cell's
    // text.
    if (ereignis == QKeySequence::Copy) {
        Kopieren();
        ereignis->accept();
        return;
    }
    // Qt's table selects all cells on Ctrl+A itself.
    QTableView::keyPressEvent(ereignis);
}

void TStringGrid::contextMenuEvent(QContextMenuEvent *ereignis)
{
    QMenu menue(this);
    menue.setObjectName(QStringLiteral("Tabellenmenue"));
    // The part after the tab is only displayed as the shortcut; the keys themselves arrive in
    // keyPressEvent.
    connect(menue.addAction(QStringLiteral("&Kopieren\tStrg+C")), &QAction::triggered, this, [this] { Kopieren(); });
    connect(menue.addAction(QStringLiteral("&Alles auswählen\tStrg+A")), &QAction::triggered, this,
        [this] { selectAll(); });
    menue.addSeparator();
    // The table knows neither window; it only emits a signal for its owner to act on.
    connect(menue.addAction(QStringLiteral("&Verlauf zeigen")), &QAction::triggered, this,
        [this] { emit VerlaufVerlangt(); });
    connect(menue.addAction(QStringLiteral("&Werkstatt öffnen")), &QAction::triggered, this,
        [this] { emit WerkstattVerlangt(); });
    menue.exec(ereignis->globalPos());
    ereignis->accept();
}

bool TStringGrid::eventFilter(QObject *objekt, QEvent *ereignis)
{
    if (ereignis->type() == QEvent::Paint) {
        if (objekt == Ecke) {
            QPainter p(Ecke);
            p.setFont(horizontalHeader()->font());
            FesteZelle(p, Ecke->rect(), Zellen.Zelle(0, 0), palette(), Gitterfarbe(*this));
            // Returning true keeps the button from painting itself over the cell just drawn.
            // Everything else goes on to the base class.
            return true;
        }
    }
    return QTableView::eventFilter(objekt, ereignis);
}

} // namespace pegel
