/*
 * Turns text typed, pasted or loaded from a file into measurements and converts each kind of
 * measurement to whole blood promille. The reader works row by row: it trims and splits a row into
 * cells, settles the kind first because the kind picks the range for the number, then reads time
 * and value. A bad row adds a message and reading goes on, so one pass reports the problems of
 * many rows. Cells stay views into the caller's text until the end, which lets a question about a
 * row's day carry the byte position of its clock time, and a later replacement edits exactly that
 * spot.
 */
#include "werkstatt/Messwerte.h"

#include "model/Fehler.h"
#include "werkstatt/Textdatei.h"

#include <algorithm>

namespace pegel {

namespace {

// Narrows the view without copying, so the result still points into the text passed in;
// MesswerteLesen needs this to work out byte positions.
std::string_view OhneRand(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Changes ASCII letters only. The bytes of a UTF-8 character such as "‰" lie outside A to Z and
// pass through unchanged, so MessartLesen can compare them directly.
std::string Klein(std::string_view text)
{
    std::string s(text);
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A cell in double quotes, as a spreadsheet writes text when told to quote it, is its content.
std::string_view OhneAnfuehrung(std::string_view zelle)
{
    // The length check keeps a cell that is a single quote mark from counting as both its opening
    // and its closing one.
    if (zelle.size() >= 2 && zelle.front() == '"' && zelle.back() == '"')
        return OhneRand(zelle.substr(1, zelle.size() - 2));
    return zelle;
}

// Yields at least one cell, and an empty cell after a trailing separator: "20:30;" gives "20:30"
// and "".
std::vector<std::string_view> Spalten(std::string_view zeile, char trenner)
{
    std::vector<std::string_view> spalten;
    while (true) {
        const std::size_t i = zeile.find(trenner);
        spalten.push_back(OhneAnfuehrung(OhneRand(zeile.substr(0, i))));
        if (i == std::string_view::npos)
            return spalten;
        zeile.remove_prefix(i + 1);
    }
}

bool HatZiffer(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "20:30:00" as a spreadsheet copies a time cell is "20:30"; other seconds are refused, since the
// evening is reckoned in whole minutes.
std::optional<std::string> OhneSekunden(std::string_view zeit, std::string &meldung)
{
    const std::size_t erster = zeit.find(':');
    const std::size_t zweiter = erster == std::string_view::npos ? erster : zeit.find(':', erster + 1);
    if (zweiter == std::string_view::npos)
        return std::string(zeit);
    // Exactly two characters are compared, so "20:30:" and "20:30:5" are refused too, and the cut
    // after the seconds below stays inside the text.
    const std::string_view sekunden = zeit.substr(zweiter + 1, 2);
    if (sekunden != "00") {
        meldung = "„" + MitteGekuerzt(zeit, 20) + "“ nennt Sekunden; Messzeiten werden in ganzen Minuten angegeben.";
        return std::nullopt;
    }
    // Keeps what follows the seconds: "00:30:00 (+1)" becomes "00:30 (+1)".
    return std::string(zeit.substr(0, zweiter)) + std::string(zeit.substr(zweiter + 3));
}

} // namespace

double BlutPromille(const Messwert &m)
{
    switch (m.Art) {
    case Messart::Blut:
        return m.Wert;
    case Messart::Serum:
        return m.Wert / SerumJeBlutpromille;
    case Messart::Atem:
        return m.Wert * BlutpromilleJeAtem;
    }
    return m.Wert;
}

std::string_view MessartName(Messart art)
{
    switch (art) {
    case Messart::Blut:
        return "blut";
    case Messart::Serum:
        return "serum";
    case Messart::Atem:
        return "atem";
    }
    return "blut";
}

std::string_view MessartEinheit(Messart art)
{
    switch (art) {
    case Messart::Blut:
        return "‰";
    case Messart::Serum:
        return "g/L";
    case Messart::Atem:
        return "mg/L";
    }
    return "‰";
}

// The three upper bounds are one blood value in different units: 12 g/L / 1.2 and 5 mg/L × 2 both
// give 10 ‰. Change them together, and with the conversion factors. The rules are static because a
// reference to them is returned.
const Feldregel &MesswertRegel(Messart art)
{
    static constexpr Feldregel blut { "Messwert in ‰ (Blut)", 0, false, 10 };
    static constexpr Feldregel serum { "Messwert in g/L (Serum)", 0, false, 12 };
    static constexpr Feldregel atem { "Messwert in mg/L (Atem)", 0, false, 5 };
    switch (art) {
    case Messart::Blut:
        return blut;
    case Messart::Serum:
        return serum;
    case Messart::Atem:
        return atem;
    }
    return blut;
}

std::optional<Messart> MessartLesen(std::string_view text)
{
    const std::string t = Klein(OhneRand(text));
    if (t == "blut" || t == "‰" || t == "promille")
        return Messart::Blut;
    if (t == "serum" || t == "g/l")
        return Messart::Serum;
    if (t == "atem" || t == "mg/l")
        return Messart::Atem;
    return std::nullopt;
}

Messwertlesung MesswerteLesen(std::string_view text, Messart vorgabe)
{
    Messwertlesung l;
    // Keeps the start of the text including a byte order mark, since positions in questions count
    // from there while `text` shrinks.
    const std::string_view ganz = text;
    std::size_t vorherZeile = 0;
    // A UTF-8 byte order mark, as some spreadsheets write it before the first row.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    bool ersteZeile = true;
    std::size_t nummer = 0;
    std::size_t datenzeilen = 0;
    while (!text.empty()) {
        // A line ends in LF, CR LF, or CR alone (as spreadsheets write "CSV (Macintosh)").
        const std::size_t ende = text.find_first_of("\r\n");
        const std::string_view zeile = OhneRand(text.substr(0, ende));
        if (ende == std::string_view::npos)
            text = {};
        else
            text.remove_prefix(text.substr(ende).starts_with("\r\n") ? ende + 2 : ende + 1);
        ++nummer;
        if (zeile.empty() || zeile.starts_with('#'))
            continue;
        // Only the first row that is neither empty nor a "#" line can be a header; a later row
        // without digits is reported as bad.
        const bool kopf = ersteZeile && !HatZiffer(zeile);
        ersteZeile = false;
        if (kopf)
            continue;

        const std::string ort = "Zeile " + std::to_string(nummer) + ": ";
        // Every row that should hold a value counts, a bad one too, so that neither the values nor the
        // messages grow beyond the bound.
        if (++datenzeilen > Grenzen::Messwerte) {
            l.Fehler.push_back(ort + "mehr als " + std::to_string(Grenzen::Messwerte)
                + " Messwerte; erlaubt sind höchstens " + std::to_string(Grenzen::Messwerte) + ".");
            break;
        }
        const auto fehler = [&](const std::string &grund) { l.Fehler.push_back(ort + grund); };
        // Chosen anew for each row. In "20:30;0,85" the semicolon wins, which leaves the comma
        // free as decimal separator.
        const char trenner = zeile.find('\t') != std::string_view::npos ? '\t'
            : zeile.find(';') != std::string_view::npos                 ? ';'
                                                                        : ',';
        const std::vector<std::string_view> spalten = Spalten(zeile, trenner);
        if (spalten.size() < 2) {
            fehler("„" + MitteGekuerzt(zeile, 20)
                + "“ hat nur eine Spalte; erwartet werden Uhrzeit und Wert, getrennt durch Tabulator, „;“ oder „,“.");
            continue;
        }
        // "20:30,0,85" splits into "20:30", "0" and "85"; without this test the row would fail
        // with a misleading message about an unknown kind. It comes before the column count so
        // that "20:30,0,85,blut", with four cells, gets the same explanation.
        if (trenner == ',' && spalten.size() >= 3 && !MessartLesen(spalten[2]) && HatZiffer(spalten[2])) {
            fehler("„" + MitteGekuerzt(zeile, 20)
                + "“ ist mehrdeutig: das Komma trennt die Spalten und wäre zugleich Dezimalzeichen. Bitte „;“ oder "
                  "einen Tabulator zwischen die Spalten setzen oder den Dezimalpunkt verwenden.");
            continue;
        }
        if (spalten.size() > 3) {
            fehler("„" + MitteGekuerzt(zeile, 20) + "“ hat " + std::to_string(spalten.size())
                + " Spalten; erwartet werden Uhrzeit, Wert und wahlweise die Art (blut, serum, atem).");
            continue;
        }
        Messwert m;
        m.Art = vorgabe;
        if (spalten.size() == 3) {
            const std::optional<Messart> art = MessartLesen(spalten[2]);
            if (!art) {
                fehler("„" + MitteGekuerzt(spalten[2], 20)
                    + "“ ist keine Art eines Messwerts; erlaubt: blut oder ‰, serum oder g/L, atem oder mg/L.");
                continue;
            }
            m.Art = *art;
        }
        std::string meldung;
        const std::optional<std::string> zeit = OhneSekunden(spalten[0], meldung);
        if (!zeit) {
            fehler("Uhrzeit: " + meldung);
            continue;
        }
        const Gelesen<std::int32_t> uhr = UhrzeitLesen(*zeit);
        if (!uhr.Wert) {
            fehler("Uhrzeit: " + uhr.Meldung);
            continue;
        }
        m.Uhrzeit = *uhr.Wert;
        const Feldregel &regel = MesswertRegel(m.Art);
        const Gelesen<double> wert = ZahlLesen(regel, spalten[1]);
        if (!wert.Wert) {
            fehler(Feldmeldung(regel.Name, wert.Meldung));
            continue;
        }
        m.Wert = *wert.Wert;
        // Compares with the last accepted row, so bad rows in between do not matter, and
        // `vorherZeile` names that row. The value is stored even when a question is raised.
        // Position and length come from the cell, not from `zeit`, which is a copy and may have
        // lost its seconds.
        if (!l.Werte.empty()) {
            if (std::optional<Tagesfrage> f
                = TagFragen(m.Uhrzeit, l.Werte.back().Uhrzeit, "Zeile " + std::to_string(vorherZeile)))
                l.Fragen.push_back({ ort + f->Text, f->Gemeint,
                    static_cast<std::size_t>(spalten[0].data() - ganz.data()), spalten[0].size() });
        }
        vorherZeile = nummer;
        l.Werte.push_back(m);
    }
    return l;
}

// `frage` must come from reading this same text. A replacement of another length shifts everything
// behind it, so read the text again before answering a further question. A position beyond the end
// leaves the text unchanged.
std::string MesswertFolgetag(std::string_view text, const Messwertfrage &frage)
{
    std::string neu(text);
    if (frage.Anfang + frage.Laenge <= neu.size())
        neu.replace(frage.Anfang, frage.Laenge, Uhrzeit(frage.Gemeint));
    return neu;
}

std::string MesswertdateiLesen(const std::string &datei, std::string &inhalt)
{
    if (const std::string grund = TextdateiLesen(datei, inhalt); !grund.empty())
        return "Die Messwerte „" + datei + "“ können nicht gelesen werden: " + grund + ".";
    return {};
}

// Messages and questions get the file name in front, as in "„a.csv“, Zeile 3: …". The positions in
// the questions refer to the file's content, which is not returned; a caller that wants to use
// MesswertFolgetag loads the content with MesswertdateiLesen and passes it to MesswerteLesen.
Messwertlesung MesswerteOeffnen(const std::string &datei, Messart vorgabe)
{
    std::string inhalt;
    if (std::string meldung = MesswertdateiLesen(datei, inhalt); !meldung.empty())
        return { {}, { std::move(meldung) }, {} };
    Messwertlesung l = MesswerteLesen(inhalt, vorgabe);
    for (std::string &f : l.Fehler)
        f = "„" + datei + "“, " + f;
    for (Messwertfrage &f : l.Fragen)
        f.Text = "„" + datei + "“, " + f.Text;
    return l;
}

} // namespace pegel
