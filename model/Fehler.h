#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace pegel {

// The texts the program shows, in UTF-8, exactly as the user reads them. Message-box texts of
// failures are stored without the final "." that MeldungsText adds.
namespace Texte {
inline constexpr std::string_view DivisionDurchNull = "Gleitkommadivision durch Null";
inline constexpr std::string_view UngueltigeOperation = "Ungültige Gleitkommaoperation";
inline constexpr std::string_view Ueberlauf = "Gleitkommaüberlauf";
// "'%s' ist kein gültiger Integerwert", split around the text that was read.
inline constexpr std::string_view KeinIntegerwertVor = "'";
inline constexpr std::string_view KeinIntegerwertNach = "' ist kein gültiger Integerwert";
inline constexpr std::string_view DateiNichtGefunden = "Datei nicht gefunden";
inline constexpr std::string_view UngueltigerDateiname = "Ungültiger Dateiname";
inline constexpr std::string_view ZuVieleDateien = "Zu viele geöffnete Dateien";
inline constexpr std::string_view ZugriffVerweigert = "Dateizugriff verweigert";
inline constexpr std::string_view EAFehlerVor = "E/A-Fehler ";
// Why an output file was not created, where the name denotes something else than a file.
inline constexpr std::string_view IstVerzeichnis = "Ist ein Verzeichnis";
inline constexpr std::string_view KeineGewoehnlicheDatei = "Keine gewöhnliche Datei";
// Why a file that the user names could not be written, where the system gives only a number.
inline constexpr std::string_view DatentraegerVoll = "Der Datenträger ist voll";
inline constexpr std::string_view KontingentErschoepft = "Der erlaubte Speicherplatz ist aufgebraucht";
inline constexpr std::string_view DateiZuGross = "Die Datei wird größer, als erlaubt ist";
inline constexpr std::string_view NurLesbaresDateisystem = "Das Dateisystem ist schreibgeschützt";
inline constexpr std::string_view VerweisSchleife = "Die symbolischen Verweise bilden eine Schleife";
inline constexpr std::string_view DateiBestehtSchon = "Die Datei besteht schon";
inline constexpr std::string_view GeraetFehler = "Der Datenträger meldet einen Lese- oder Schreibfehler";
inline constexpr std::string_view ZuWenigSpeicher = "Zu wenig Arbeitsspeicher";
inline constexpr std::string_view DateiInBenutzung = "Die Datei wird gerade benutzt";
inline constexpr std::string_view DateisystemLehntAb = "Das Dateisystem nimmt diese Datei nicht an";
inline constexpr std::string_view VerweisInsLeere = "Der symbolische Verweis führt zu keiner Datei";
inline constexpr std::string_view FremderVerweis
    = "Dateizugriff verweigert: ein Verweis eines anderen Benutzers in einem gemeinsamen Ordner";
inline constexpr std::string_view StaendigErsetzt
    = "Ein anderes Programm ersetzt die Datei fortwährend, während sie geschrieben wird";
// Shown as it stands, without a "." added.
inline constexpr std::string_view DatenDateiNichtErzeugt = "Fehler beim Erzeugen der DatenDatei!";
// A failure that carries no text of its own.
inline constexpr std::string_view UnbekannterFehler = "Unbekannter Fehler";
} // namespace Texte

// The program's one failure type: what() is the German text of the message box, without its
// final "." (see MeldungsText).
class Fehler : public std::exception {
public:
    explicit Fehler(std::string text)
        : Text(std::move(text))
    { }
    const char *what() const noexcept override { return Text.c_str(); }

private:
    std::string Text;
};

// The failure that GanzzahlAusText raises for a text that holds no whole number. A long text is
// quoted shortened in the middle (MitteGekuerzt), so that the message box fits on the screen
// whatever was pasted into the field.
Fehler KeinIntegerwert(std::string_view text);

// A text of more than 2 × zeichenJeSeite + 1 characters keeps its first and last zeichenJeSeite
// characters with "…" between them; a shorter one stays as it is. Characters are counted as UTF-8
// has them: one starts at the first byte and at every byte that does not continue a sequence
// (10xxxxxx), so the text is never cut inside a valid character, and other bytes count one each.
std::string MitteGekuerzt(std::string_view text, std::size_t zeichenJeSeite);

// The text of the message box for a failure: a "." is added when the text is not empty and its
// last character has a code above that of "." (46), so a text ending in ".", "!" or a blank stays
// as it is. Works on UTF-8: a multi-byte character always ends in a byte above 46.
std::string MeldungsText(std::string_view fehlertext);

} // namespace pegel
