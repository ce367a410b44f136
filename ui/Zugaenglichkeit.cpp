#include "ui/Zugaenglichkeit.h"

#include <QAccessibleWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <array>

namespace pegel {

namespace {

constexpr std::array Namen {
    Zugangsname { "Edit1", "Trinkdauer in Min." },
    Zugangsname { "Edit2", "Alkoholmenge in g" },
    Zugangsname { "Edit3", "Gewicht in kg" },
    Zugangsname { "LTEnde", "Trinkende, Zeit" },
    Zugangsname { "LPEnde", "Trinkende, Blutalkoholkonzentration" },
    Zugangsname { "LTmax", "max. Blutalkoholkonzentration, Zeit" },
    Zugangsname { "LPmax", "max. Blutalkoholkonzentration, Blutalkoholkonzentration" },
    Zugangsname { "LT029", "Fahrtüchtigkeit, Zeit" },
    Zugangsname { "LP029", "Fahrtüchtigkeit, Blutalkoholkonzentration" },
    Zugangsname { "LT000", "Ernüchterung, Zeit" },
    Zugangsname { "LPNuechtern", "Ernüchterung, Blutalkoholkonzentration" },
    Zugangsname { "Label1", "my in g/h" },
    Zugangsname { "Label2", "Flüssigkeitshaushaltsfaktor" },
    Zugangsname { "Label3", "Resorbtionsdefizit in %" },
    Zugangsname { "Label27", "Dateiname" },
};

// The caption beside each entry field.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> Beschriftet {
    { { "LTrinkdauer", "Edit1" }, { "LAlkoholmenge", "Edit2" }, { "LGewicht", "Edit3" } }
};

QString Qt8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A label as assistive technology sees it: static text whose name is its text, or, where it has a
// name of its own, whose value is its text. Its text is also offered as text content, read-only.
class Beschriftungszugang : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit Beschriftungszugang(QLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    { }

    QString text(QAccessible::Text art) const override
    {
        const QString eigenerName = widget()->accessibleName();
        if (art == QAccessible::Name)
            return eigenerName.isEmpty() ? Label()->text() : eigenerName;
        if (art == QAccessible::Value)
            return eigenerName.isEmpty() ? QString() : Label()->text();
        return QAccessibleWidget::text(art);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>> relations(
        QAccessible::Relation art) const override
    {
        auto r = QAccessibleWidget::relations(art);
        if ((art & QAccessible::Labelled) && Label()->buddy())
            r.append({ QAccessible::queryAccessibleInterface(Label()->buddy()), QAccessible::Labelled });
        return r;
    }

    void *interface_cast(QAccessible::InterfaceType art) override
    {
        if (art == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(art);
    }

    QString text(int von, int bis) const override { return Label()->text().mid(von, bis - von); }
    int characterCount() const override { return static_cast<int>(Label()->text().size()); }

    QRect characterRect(int stelle) const override
    {
        const QString t = Label()->text();
        if (stelle < 0 || stelle >= t.size())
            return {};
        const QFontMetrics m(Label()->font());
        const QRect inhalt = Label()->contentsRect();
        const QRect zeichen(inhalt.left() + m.horizontalAdvance(t.left(stelle)),
            inhalt.top() + (inhalt.height() - m.height()) / 2, m.horizontalAdvance(t.at(stelle)), m.height());
        return { Label()->mapToGlobal(zeichen.topLeft()), zeichen.size() };
    }

    int offsetAtPoint(const QPoint &punkt) const override
    {
        for (int i = 0; i < characterCount(); ++i)
            if (characterRect(i).contains(punkt))
                return i;
        return -1;
    }

    QString attributes(int, int *von, int *bis) const override
    {
        *von = 0;
        *bis = characterCount();
        return {};
    }

    // Nothing to select, no cursor, nothing to scroll.
    void selection(int, int *von, int *bis) const override { *von = *bis = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    void scrollToSubstring(int, int) override { }

private:
    QLabel *Label() const { return static_cast<QLabel *>(widget()); }
};

QAccessibleInterface *Zugangsfabrik(const QString &klasse, QObject *objekt)
{
    if (klasse == QLatin1String("QLabel"))
        if (auto *label = qobject_cast<QLabel *>(objekt))
            return new Beschriftungszugang(label);
    // The program's one window; as a scroll area Qt would show it as a mere part of a window.
    if (klasse == QLatin1String("pegel::TForm1"))
        return new QAccessibleWidget(static_cast<QWidget *>(objekt), QAccessible::Window);
    return nullptr;
}

} // namespace

std::span<const Zugangsname> Zugangsnamen()
{
    return Namen;
}

void ZugangVorbereiten()
{
    static const bool angemeldet = [] {
        QAccessible::installFactory(Zugangsfabrik);
        return true;
    }();
    (void)angemeldet;
}

void ZugangBenennen(QWidget &client)
{
    // Qt would name a group box inside another after the outer one's caption.
    for (QGroupBox *gruppe : client.findChildren<QGroupBox *>())
        gruppe->setAccessibleName(gruppe->title());
    for (const Zugangsname &n : Namen)
        if (QWidget *w = client.findChild<QWidget *>(Qt8(n.Steuerelement)))
            w->setAccessibleName(Qt8(n.Name));
    for (const auto &[beschriftung, feld] : Beschriftet) {
        auto *label = client.findChild<QLabel *>(Qt8(beschriftung));
        auto *eingabe = client.findChild<QLineEdit *>(Qt8(feld));
        if (label && eingabe)
            label->setBuddy(eingabe);
    }
}

} // namespace pegel
