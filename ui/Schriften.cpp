#include "ui/Schriften.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

#include <cmath>

namespace pegel {

namespace {

constexpr int BitmapGroesse = 11;

// Registers the bitmap font once; it does not lie on fontconfig's path.
bool BitmapSchriftVorhanden()
{
    static const bool vorhanden = [] {
        if (QFontDatabase::families().contains(QStringLiteral("MS Sans Serif")))
            return true;
        const QString datei = QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf");
        return QFileInfo::exists(datei) && QFontDatabase::addApplicationFont(datei) >= 0;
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
    } else {
        f.setFamilies({ QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans") });
        f.setStyleHint(QFont::SansSerif);
    }
    f.setPixelSize(static_cast<int>(std::lround(pixel * massstab)));
    f.setBold(false);
    f.setItalic(false);
    return f;
}

double LayoutMassstab()
{
    const QScreen *bildschirm = QGuiApplication::primaryScreen();
    if (!bildschirm)
        return 1.0;
    const double dichte = bildschirm->logicalDotsPerInchY();
    return dichte > 0 ? dichte / 96.0 : 1.0;
}

} // namespace pegel
