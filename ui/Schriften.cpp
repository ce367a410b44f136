#include "ui/Schriften.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

#include <cmath>

namespace pegel {

namespace {

constexpr int BitmapGroesse = 11;

// Registers the bitmap font once where fontconfig does not offer it: Debian puts it with the
// other Windows fonts of its emulator, on no font path (and fontconfig rejects bitmap fonts).
bool BitmapSchriftVorhanden()
{
    static const bool vorhanden = [] {
        if (QFontDatabase::families().contains(QStringLiteral("MS Sans Serif")))
            return true;
        const QString datei
            = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("wine/fonts/ms_sans_serif.ttf"));
        return !datei.isEmpty() && QFontDatabase::addApplicationFont(datei) >= 0;
    }();
    return vorhanden;
}

bool Geraeteskaliert()
{
    const QScreen *bildschirm = QGuiApplication::primaryScreen();
    return bildschirm && bildschirm->devicePixelRatio() != 1.0;
}

} // namespace

QFont Schrift(int pixel, double massstab)
{
    QFont f;
    if (pixel == BitmapGroesse && massstab == 1.0 && !Geraeteskaliert() && BitmapSchriftVorhanden()) {
        f.setFamilies({ QStringLiteral("MS Sans Serif") });
        f.setStretch(QFont::Unstretched); // not the narrowing of a container's font
    } else {
        // Carlito's widths come closest to the bitmap font's: measured on every label of the layout,
        // at its normal width it needs between 0.92 and 1.03 times the room of the bitmap font (at
        // 14 pixels, of the stored rectangle), 0.96 on average, where DejaVu Sans needs 1.15 to
        // 1.30. Narrowed to 95 % its widest text, "wird.", fills 98 % of its room.
        f.setFamilies({ QString::fromLatin1(Ersatzfamilie) });
        f.setStyleHint(QFont::SansSerif);
        f.setStretch(Ersatzbreite);
    }
    f.setPixelSize(static_cast<int>(std::lround(pixel * massstab)));
    f.setBold(false);
    f.setItalic(false);
    // Letters side by side by their advance widths, as on the bitmap font: no kerning, and so no
    // text shaping for this Latin text, which costs more than anything else in drawing it.
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

double LayoutMassstab()
{
    const QScreen *bildschirm = QGuiApplication::primaryScreen();
    const double dichte = bildschirm ? bildschirm->logicalDotsPerInchY() : 0;
    if (dichte <= 0)
        return 1.0;
    // The window font follows the density in whole pixels, like every font on the screen; the
    // layout follows the window font, so that the texts keep their room.
    return static_cast<double>(std::lround(BitmapGroesse * dichte / 96.0)) / BitmapGroesse;
}

} // namespace pegel
