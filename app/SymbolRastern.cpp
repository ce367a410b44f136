// Draws the program's symbol from its SVG at build time and writes its pixels as a C++ header. The
// window takes its symbol from there: reading an SVG, or any image file, would have Qt load its SVG
// modules and every image format plugin at each start of the program.
//   symbol_rastern <symbol.svg> <header> <size in pixels>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fputs("Aufruf: symbol_rastern <symbol.svg> <Kopfdatei> <Größe>\n", stderr);
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    const int groesse = std::atoi(argv[3]);
    if (!svg.isValid() || groesse <= 0) {
        std::fprintf(stderr, "symbol_rastern: %s ist kein gültiges SVG\n", argv[1]);
        return 1;
    }
    QImage bild(groesse, groesse, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p);
    }
    std::FILE *kopf = std::fopen(argv[2], "w");
    if (!kopf) {
        std::fprintf(stderr, "symbol_rastern: %s lässt sich nicht schreiben\n", argv[2]);
        return 1;
    }
    std::fprintf(kopf,
        "// Written by symbol_rastern from %s: its pixels, premultiplied ARGB, row by row.\n"
        "#pragma once\n\n"
        "inline constexpr int SymbolGroesse = %d;\n"
        "inline constexpr unsigned int SymbolPixel[] = {\n",
        argv[1], groesse);
    for (int y = 0; y < groesse; ++y) {
        const auto *zeile = reinterpret_cast<const QRgb *>(bild.constScanLine(y));
        for (int x = 0; x < groesse; ++x)
            std::fprintf(kopf, "0x%08x,%s", zeile[x], x % 8 == 7 ? "\n" : " ");
    }
    std::fputs("};\n", kopf);
    return std::fclose(kopf) == 0 ? 0 : 1;
}
