# The figure of docs/modell.md: model courses as lines, published peaks as points with their
# spread as bars. scripts/modellvergleich.py writes the data and calls this with
# verzeichnis (the data folder) and bild (the PNG to write).
set terminal pngcairo size 960,600 font "DejaVu Sans,10" enhanced
set output bild
set encoding utf8

set xlabel "Zeit ab Trinkbeginn in h"
set ylabel "Blutalkoholkonzentration in ‰"
set decimalsign ","
set xrange [0:6]
set yrange [0:1.6]
set xtics 1
set mxtics 2
set ytics 0.2
set grid xtics ytics lc rgb "#dddddd"
set key top right box opaque samplen 3 spacing 1.2
set title "Modellverläufe (Linien) und veröffentlichte Spitzen (Punkte, Balken: Streuung)"

# Colours that readers with a red-green deficiency can tell apart too: the two
# beer studies in orange and blue, different in hue and in lightness.
set linetype 1 lc rgb "#000000" lw 2 dt 1 pt 7 ps 1.1
set linetype 2 lc rgb "#d55e00" lw 2 dt 2 pt 7 ps 1.1
set linetype 3 lc rgb "#d55e00" lw 2 dt 1 pt 7 ps 1.1
set linetype 4 lc rgb "#0072b2" lw 2 dt 2 pt 5 ps 1.1
set linetype 5 lc rgb "#0072b2" lw 2 dt 1 pt 5 ps 1.1
set linetype 6 lc rgb "#cc79a7" lw 2 dt 1 pt 7 ps 1.1
set errorbars small

laeufe = "R1 R6 R7 R8 R9 R10"
titel = "'R1: 38 g in 20 min, leer, 75 kg (A1–A3)' \
'R6: 20 g Bier in 25 min, leer (A7)' \
'R7: 24 g Bier in 25 min, leer (A7)' \
'R8: 20 g Bier in 25 min, voll (A8)' \
'R9: 24 g Bier in 25 min, voll (A8)' \
'R10: 114 g in 90 min, voll, 80 kg (A9)'"
datei(i) = verzeichnis . "/" . word(laeufe, i) . ".dat"
punkte(i) = verzeichnis . "/punkte-" . word(laeufe, i) . ".dat"

plot for [i=1:6] datei(i) using 1:2 with lines lt i title word(titel, i), \
     for [i=1:6] punkte(i) using 1:2:3:4:5:6 with xyerrorbars lt i dt 1 lw 1.5 notitle, \
     for [i=1:6] punkte(i) using 8:9:7 with labels tc lt i notitle
