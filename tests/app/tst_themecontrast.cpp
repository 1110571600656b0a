/*
 * Measures the contrast of colour pairs and fails where one falls below its minimum. Sheet parses
 * a theme's style sheet into rules and resolves text, background and border colours along
 * cascade(); the _data functions turn the selectors of both themes into rows of pairs. Colours
 * chosen in C++ are tested apart from the sheets, by calling the widgets' own colour functions or
 * by sampling a painted card. Verdicts against a minimum pass through checkRatio(), which looks in
 * Exceptions first, so a listed pair is held to its recorded ratio instead.
 */
#include "app/LanguageSwitcher.h"
#include "core/ColorScience.h"
#include "gradient/GradientColorPreview.h"
#include "photo/ImageCard.h"
#include "tools/ColorPreviewWidget.h"
#include "tools/SegmentedToggle.h"
#include "tools/SwatchWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

// Both themes' style sheets, and the colours the program paints or styles in code, against
// WCAG AA: text 4.5:1 (3:1 from 18 px, or bold from 14 px); focus and selection marks 3:1
// against what surrounds them.

namespace {

double contrast(const QColor &a, const QColor &b)
{
    return ColorScience::contrastRatio(a, b);
}

double luminance(const QColor &color)
{
    return ColorScience::relativeLuminance(color);
}

// Blends top onto bottom by top's alpha. The bottom is taken as opaque and its alpha is ignored;
// the result is always opaque. White at alpha 0.25 over black gives 0.25 in each channel.
QColor over(const QColor &top, const QColor &bottom)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

constexpr double TextRatio = 4.5;
constexpr double LargeTextRatio = 3.0;
constexpr double MarkRatio = 3.0;

// A colour value of a declaration: "#rgb", "#rrggbb", a named colour, "rgba(…)"; the last
// colour word of a shorthand ("2px solid #fff"). Invalid for "none" and the like.
QColor colorValue(const QString &value)
{
    static const QRegularExpression rgba(QStringLiteral(
        "rgba?\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)\\s*(?:,\\s*([\\d.]+))?\\)"));
    // Tried before the value is split into words, because the spaces allowed inside "rgba(1, 2, 3,
    // 0.5)" would tear it apart.
    const QRegularExpressionMatch m = rgba.match(value);
    if (m.hasMatch()) {
        QColor c(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!m.captured(4).isEmpty()) {
            const double a = m.captured(4).toDouble();
            // An alpha above 1 is read on the 0 to 255 scale: 128 becomes about 0.50, while 0.5
            // and 1 are taken as they stand.
            c.setAlphaF(float(a > 1 ? a / 255 : a));
        }
        return c;
    }
    const QStringList words = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Searched from the end, so "2px solid #fff" is settled by its last word before "solid" or
    // "2px" is tried.
    for (auto it = words.crbegin(); it != words.crend(); ++it) {
        // Fully transparent is still a valid colour. background() depends on this to tell "see
        // through to what lies behind" from "nothing declared".
        if (*it == QLatin1String("transparent"))
            return QColor(0, 0, 0, 0);
        const QColor c = QColor::fromString(*it);
        if (c.isValid())
            return c;
    }
    return {};
}

// One style sheet, read as rules of selectors and declarations. Properties are looked up the
// way the cascade reaches a widget in a given state: the selector itself, then with fewer
// pseudo-states, then without its ancestors, then its plain class, and at last the QWidget rule
// every widget matches.
class Sheet
{
public:
    explicit Sheet(const QString &text)
    {
        QString clean = text;
        // Comments go first: a brace, comma or semicolon inside one would otherwise split the
        // rules in the wrong place.
        clean.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"),
                                        QRegularExpression::DotMatchesEverythingOption));
        static const QRegularExpression block(QStringLiteral("([^{}]+)\\{([^{}]*)\\}"));
        for (const QRegularExpressionMatch &m : block.globalMatch(clean)) {
            QHash<QString, QString> declarations;
            for (const QString &d : m.captured(2).split(QLatin1Char(';'))) {
                // Only the first colon separates name from value, so a value with colons of its
                // own, such as url(:/icons/a.png), stays whole. Blank pieces, like the one after
                // the last semicolon, have no colon and are dropped.
                const int colon = d.indexOf(QLatin1Char(':'));
                if (colon > 0)
                    declarations.insert(d.left(colon).trimmed(), d.mid(colon + 1).trimmed());
            }
            // Each selector of a comma list receives its own copy of the declarations.
            // simplified() reduces line breaks and runs of spaces to one space, which matters
            // because rules are later found by exact string.
            for (const QString &s : m.captured(1).split(QLatin1Char(','))) {
                const QString selector = s.simplified();
                // A hash has no order of its own, so the order of the file is kept beside it and
                // the test rows come out in that order.
                if (!m_rules.contains(selector))
                    m_order.append(selector);
                // A later rule for the same selector overrides single properties and leaves the
                // others standing, as in a real style sheet.
                for (auto it = declarations.cbegin(); it != declarations.cend(); ++it)
                    m_rules[selector].insert(it.key(), it.value());
            }
        }
    }

    QStringList selectors() const { return m_order; }
    bool isEmpty() const { return m_order.isEmpty(); }

    // Looks at this exact selector, without the cascade. An unknown selector or property gives an
    // empty string, and value() adds no entry for it.
    QString own(const QString &selector, const QString &property) const
    {
        return m_rules.value(selector).value(property);
    }

    // The selectors a widget matching `selector` also matches, most specific first.
    static QStringList cascade(const QString &selector)
    {
        QStringList chain;
        const auto addWithFewerStates = [&chain](QString s) {
            // Matches one trailing pseudo-state. The look-behind spares sub-controls with their
            // double colon: "QTabBar::tab:selected:hover" is shortened to "QTabBar::tab:selected"
            // and then "QTabBar::tab", where it stops.
            static const QRegularExpression lastState(QStringLiteral("(?<!:):[a-z-]+$"));
            chain.append(s);
            while (lastState.match(s).hasMatch()) {
                s.remove(lastState);
                chain.append(s);
            }
        };
        // The order of these steps is the order of precedence in lookup(). "QDialog
        // QPushButton#ok:hover" gives itself, "QDialog QPushButton#ok", "QPushButton#ok:hover",
        // "QPushButton#ok", "QPushButton:hover", "QPushButton" and "QWidget".
        addWithFewerStates(selector);
        const QString last = selector.section(QLatin1Char(' '), -1);
        if (last != selector)
            addWithFewerStates(last);
        static const QRegularExpression name(QStringLiteral("#[A-Za-z0-9_]+"));
        QString plain = last;
        plain.remove(name);
        if (plain != last)
            addWithFewerStates(plain);
        chain.append(QStringLiteral("QWidget"));
        // A selector that is itself a QWidget rule would appear twice; the first, more specific
        // place is kept.
        chain.removeDuplicates();
        return chain;
    }

    QString lookup(const QString &selector, const QString &property) const
    {
        // The first selector with a non-empty value wins, so a :hover rule without a colour falls
        // back to the colour of the plain widget.
        for (const QString &s : cascade(selector)) {
            const QString value = own(s, property);
            if (!value.isEmpty())
                return value;
        }
        return {};
    }

    QColor color(const QString &selector) const
    {
        return colorValue(lookup(selector, QStringLiteral("color")));
    }

    QColor ownBackground(const QString &selector) const
    {
        // Within one rule background-color is preferred to the background shorthand, whichever was
        // written last. A transparent value is valid and is returned as such.
        QColor c = colorValue(own(selector, QStringLiteral("background-color")));
        if (!c.isValid())
            c = colorValue(own(selector, QStringLiteral("background")));
        return c;
    }

    // What shows behind the selector's text: its own opaque background, or what it is
    // transparent over (the ancestor in the selector, else the page).
    QColor background(const QString &selector) const
    {
        for (const QString &s : cascade(selector)) {
            const QColor c = ownBackground(s);
            if (!c.isValid())
                continue;
            if (c.alpha() == 255)
                return c;
            // Uses the selector asked about, not the shorter one whose rule matched, since the
            // ancestor is lost in the shorter forms. The recursion ends because surroundings()
            // drops the last part each time: "A B C" looks behind itself to "A B", then "A", then
            // the page.
            const QString outside = surroundings(selector);
            const QColor under = outside.isEmpty() ? page() : background(outside);
            return c.alpha() == 0 ? under : over(c, under);
        }
        return page();
    }

    // The ancestor part of a descendant selector, or the rule a sub-control belongs to.
    static QString surroundings(const QString &selector)
    {
        // Drops the last part: "QComboBox QAbstractItemView" gives "QComboBox". A selector of one
        // part gives an empty string, which callers take to mean that it lies on the page.
        if (selector.contains(QLatin1Char(' ')))
            return selector.section(QLatin1Char(' '), 0, -2);
        return {};
    }

    // The end of every search for what lies behind. sheetsParse() checks that this colour is
    // opaque, as over() needs.
    QColor page() const { return ownBackground(QStringLiteral("QWidget")); }

    bool isLargeText(const QString &selector) const
    {
        // A missing size, or one in another unit such as "10pt", turns into 0 and so counts as
        // normal text, which is held to the stricter ratio.
        const int px
            = lookup(selector, QStringLiteral("font-size")).remove(QStringLiteral("px")).toInt();
        const QString weight = lookup(selector, QStringLiteral("font-weight"));
        // Weights come as a word or a number; toInt() gives 0 for a word. 14px at 700 is large
        // text, 14px at 600 is not.
        const bool bold = weight == QLatin1String("bold") || weight.toInt() >= 700;
        return px >= 18 || (bold && px >= 14);
    }

private:
    QHash<QString, QHash<QString, QString>> m_rules;
    QStringList m_order;
};

QString readTheme(const QString &name)
{
    QFile file(QStringLiteral(TINZEL_SOURCE_DIR "/resources/themes/") + name
               + QStringLiteral(".qss"));
    // An unreadable file gives an empty sheet, which sheetsParse() reports through its minimum
    // number of selectors.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Selectors that paint no text: their colours are checked as marks, if at all.
bool paintsText(const QString &selector)
{
    // The first sub-control in the selector decides: "QTabBar::tab" goes on to the checks below,
    // "QComboBox::drop-down" is ruled out at once.
    static const QRegularExpression subControl(QStringLiteral("::([a-z-]+)"));
    const QRegularExpressionMatch m = subControl.match(selector);
    if (m.hasMatch()) {
        static const QStringList textual
            = {QStringLiteral("item"), QStringLiteral("tab"), QStringLiteral("title")};
        if (!textual.contains(m.captured(1)))
            return false;
    }
    static const QStringList graphical
        = {QStringLiteral("QSlider"),       QStringLiteral("QScrollBar"),
           QStringLiteral("QScrollArea"),   QStringLiteral("QAbstractScrollArea"),
           QStringLiteral("QFrame#"),       QStringLiteral("QWidget#gradientChannelButtons"),
           QStringLiteral("QStackedWidget")};
    // Excludes a selector whose last part starts with one of these, and also what lies inside such
    // a widget. "QFrame#" ends in the hash so that named frames are excluded while a plain QFrame
    // rule is still checked.
    return std::none_of(graphical.cbegin(), graphical.cend(), [&](const QString &g) {
        return selector.section(QLatin1Char(' '), -1).startsWith(g)
            || selector.startsWith(g + QLatin1Char(' '));
    });
}

bool isDisabledState(const QString &selector)
{
    // Inactive controls are exempt from the contrast minimum.
    return selector.contains(QLatin1String(":disabled"));
}

// The pseudo-states that mark focus or a selection.
bool marksFocusOrSelection(const QString &selector)
{
    // The look-ahead demands a complete state name, so ":on" is not found at the start of
    // ":only-one".
    static const QRegularExpression states(
        QStringLiteral(":(focus|on|checked|selected)(?![a-z-])"));
    return states.match(selector).hasMatch();
}

QString withoutMarkStates(QString selector)
{
    // Hover goes as well, to get back to the widget at rest: "QPushButton:checked:hover" becomes
    // "QPushButton", whose background the mark is compared with.
    static const QRegularExpression states(
        QStringLiteral(":(focus|on|checked|selected|hover)(?![a-z-])"));
    return selector.remove(states);
}

// The border a state shows, its own or that of the same state without hover.
QColor borderColor(const Sheet &sheet, const QString &selector)
{
    for (const QString &s : Sheet::cascade(selector)) {
        // From here on the selector no longer carries the state, and a border the widget has at
        // rest marks nothing. For "QPushButton:checked:hover" the search covers that selector and
        // "QPushButton:checked", then stops before "QPushButton".
        if (!marksFocusOrSelection(s))
            break;
        // The first visible colour in this order stands for the whole border. "none" and fully
        // transparent values are passed over, so a rule that removes one side can still show its
        // mark on another.
        for (const char *property : {"border-color", "border", "border-left", "border-bottom",
                                     "border-top", "border-right"}) {
            const QColor c = colorValue(sheet.own(s, QString::fromLatin1(property)));
            if (c.isValid() && c.alpha() > 0)
                return c;
        }
    }
    return {};
}

// A pair that fails on purpose: a colour another part of the design fixes.
struct Exception
{
    // "both" matches whichever theme is being checked.
    const char *theme;
    // Must equal the name given to checkRatio() letter for letter; for the painted labels that is
    // the row name in paintedLabels_data().
    const char *pair;
    double measured; // the ratio today, which must not drop
    const char *reason;
};

const Exception Exceptions[] = {
    // Two fixed text colours, the more legible one chosen: on mid-tones neither reaches 4.5:1.
    {"both", "swatch copy label", 3.92,
     "the design fixes the label colours white and (32, 35, 59); only white and black reach "
     "4.5:1 on every colour"},
    {"both", "colour preview label", 3.92,
     "the design fixes the readout colours white and (32, 35, 59)"},
    {"both", "card readout", 3.37,
     "the design fixes the readout colours (202, 224, 255) and (32, 35, 59)"},
    {"both", "gradient preview readout", 3.37,
     "the design fixes the readout colours (202, 224, 255) and (32, 35, 59)"},
};

const Exception *exceptionFor(const QString &theme, const QString &pair)
{
    for (const Exception &e : Exceptions) {
        if ((QLatin1String(e.theme) == theme || qstrcmp(e.theme, "both") == 0)
            && QLatin1String(e.pair) == pair)
            return &e;
    }
    // Without an entry, the pair has to reach the full minimum.
    return nullptr;
}

// A failing QVERIFY2 returns from this function only, not from the caller. A test that calls it
// several times therefore still reports its later pairs.
void checkRatio(const QString &theme, const QString &pair, double ratio, double required)
{
    const QByteArray what = (theme + QStringLiteral(": ") + pair + QStringLiteral(" ")
                             + QString::number(ratio, 'f', 2))
                                .toUtf8();
    // An excepted ratio is bounded on both sides. With 3.92 recorded and 4.5 required, 3.91 to
    // just under 4.5 passes; the 0.01 allows for the rounding of the recorded number.
    if (const Exception *e = exceptionFor(theme, pair)) {
        // An exception that passes is stale; one that got worse is a new fault.
        QVERIFY2(ratio < required, (what + " passes now: drop it from the exceptions").constData());
        QVERIFY2(ratio >= e->measured - 0.01, (what + " is worse than excepted").constData());
        return;
    }
    QVERIFY2(ratio >= required, what.constData());
}

// The worst contrast a "text colour for this background" rule gives over the RGB cube.
double worstOverCube(const std::function<QColor(const QColor &)> &textFor, QColor *where)
{
    // 21 is the highest ratio there is, black on white, so any lower one replaces it. The location
    // is written only when that happens.
    double worst = 21;
    // Steps of 15, 5 and 15 all divide 255, so both ends of each channel are included: 18 x 52 x
    // 18, or 16848 colours. Green is sampled finest, as it weighs most in luminance.
    for (int r = 0; r <= 255; r += 15) {
        for (int g = 0; g <= 255; g += 5) {
            for (int b = 0; b <= 255; b += 15) {
                const QColor background(r, g, b);
                const double ratio = contrast(textFor(background), background);
                if (ratio < worst) {
                    worst = ratio;
                    *where = background;
                }
            }
        }
    }
    return worst;
}

} // namespace

class tst_ThemeContrast : public QObject
{
    Q_OBJECT
private slots:
    void formula_data();
    void formula();
    void sheetsParse_data();
    void sheetsParse();
    void textPairs_data();
    void textPairs();
    void focusAndSelectionMarks_data();
    void focusAndSelectionMarks();
    void paintedLabels_data();
    void paintedLabels();
    void cardInformationStrip();
    void segmentedToggle_data();
    void segmentedToggle();
    void languageSwitcher();
};

void tst_ThemeContrast::formula_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    // These two neighbouring greys lie on either side of 4.5, so a small error in the formula
    // would show where it matters for the text checks.
    QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    QTest::newRow("#777777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    QTest::newRow("white on blue") << QColor(Qt::white) << QColor(Qt::blue) << 8.59;
}

void tst_ThemeContrast::formula()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY(std::abs(contrast(a, b) - ratio) < 0.01);
}

void tst_ThemeContrast::sheetsParse_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("light") << "light";
    QTest::newRow("dark") << "dark";
}

// The cascade the checks below rely on, on rules of the real sheets.
void tst_ThemeContrast::sheetsParse()
{
    QFETCH(QString, theme);
    const Sheet sheet(readTheme(theme));
    // Guards the tests that build their rows from the sheets: a file that was not found or not
    // parsed would give them hardly any rows, and so hardly any failures.
    QVERIFY(sheet.selectors().size() > 50);
    const QColor page = sheet.page();
    QVERIFY(page.isValid() && page.alpha() == 255);
    // A hover rule that only changes the background keeps the button's text colour.
    QCOMPARE(sheet.color(QStringLiteral("QPushButton:hover")),
             sheet.color(QStringLiteral("QPushButton")));
    // A transparent label shows the page.
    QCOMPARE(sheet.background(QStringLiteral("QCheckBox")), page);
    // The drop-down list has a background of its own, not the combo box's.
    QVERIFY(sheet.background(QStringLiteral("QComboBox QAbstractItemView")).isValid());
    // Covers the alpha value and a colour behind other words at once. The tolerance is needed
    // because QColor stores alpha as an integer.
    QVERIFY(std::abs(colorValue(QStringLiteral("2px solid rgba(255,255,255,0.5)")).alphaF() - 0.5)
            < 0.01);
}

void tst_ThemeContrast::textPairs_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("large");
    for (const QString &theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        const Sheet sheet(readTheme(theme));
        for (const QString &selector : sheet.selectors()) {
            if (isDisabledState(selector) || !paintsText(selector))
                continue;
            // A rule that sets either half of the pair gets a row, and the cascade supplies the
            // other half. A rule that sets neither would only repeat a pair checked elsewhere.
            const bool declaresText = !sheet.own(selector, QStringLiteral("color")).isEmpty();
            const bool declaresBackground = sheet.ownBackground(selector).isValid();
            if (declaresText || declaresBackground) {
                QTest::addRow("%s: %s", qPrintable(theme), qPrintable(selector))
                    << theme << sheet.color(selector) << sheet.background(selector)
                    << sheet.isLargeText(selector);
            }
            // The text colour may be inherited, but only a rule with a selection background of its
            // own makes a row. The selection is held to the ratio for normal text whatever its
            // font size.
            const QColor selectedText
                = colorValue(sheet.lookup(selector, QStringLiteral("selection-color")));
            const QColor selected
                = colorValue(sheet.own(selector, QStringLiteral("selection-background-color")));
            if (selected.isValid()) {
                QTest::addRow("%s: %s selection", qPrintable(theme), qPrintable(selector))
                    << theme << selectedText << selected << false;
            }
        }
        // The drop zone paints its hint in the sheet's text colour on the fill it is given.
        QTest::addRow("%s: DropZone hint on its fill", qPrintable(theme))
            << theme << sheet.color(QStringLiteral("DropZone"))
            << colorValue(
                   sheet.own(QStringLiteral("DropZone"), QStringLiteral("qproperty-fillColor")))
            << sheet.isLargeText(QStringLiteral("DropZone"));
    }
}

void tst_ThemeContrast::textPairs()
{
    QFETCH(QString, theme);
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QFETCH(bool, large);
    // An unresolved colour has to fail here, since a ratio computed from an invalid QColor would
    // look like a real result.
    QVERIFY(text.isValid() && background.isValid());
    // The row name is cut after its first ": ", so "dark: QPushButton:hover" gives
    // "QPushButton:hover". The theme is passed separately, which lets the exception table be
    // searched by pair.
    checkRatio(theme, QString::fromUtf8(QTest::currentDataTag()).section(QStringLiteral(": "), 1),
               contrast(text, background), large ? LargeTextRatio : TextRatio);
}

void tst_ThemeContrast::focusAndSelectionMarks_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QColor>("mark");
    QTest::addColumn<QColor>("around");
    for (const QString &theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        const Sheet sheet(readTheme(theme));
        for (const QString &selector : sheet.selectors()) {
            if (isDisabledState(selector) || !marksFocusOrSelection(selector))
                continue;
            // A border marks the state against what lies outside the widget; a fill against
            // the widget as it looks without the state.
            QColor mark = borderColor(sheet, selector);
            QString outside = Sheet::surroundings(selector);
            // With no visible border the fill must carry the mark, and the comparison moves from
            // what surrounds the widget to the same widget without the state.
            if (!mark.isValid()) {
                mark = sheet.ownBackground(selector);
                outside = withoutMarkStates(selector);
            }
            if (!mark.isValid())
                continue; // a text colour change only, checked as text
            const QColor around = outside.isEmpty() ? sheet.page() : sheet.background(outside);
            // The mark may be translucent, so it is blended onto its surroundings first; the
            // contrast is then that of the colour seen on screen.
            QTest::addRow("%s: %s", qPrintable(theme), qPrintable(selector))
                << theme << over(mark, around) << around;
        }
        const QColor selected = colorValue(
            sheet.own(QStringLiteral("QWidget"), QStringLiteral("selection-background-color")));
        QTest::addRow("%s: selected text in a field", qPrintable(theme))
            << theme << selected << sheet.background(QStringLiteral("QLineEdit"));
        const QString popup = QStringLiteral("QComboBox QAbstractItemView");
        QTest::addRow("%s: drop-down list's current item", qPrintable(theme))
            << theme << colorValue(sheet.own(popup, QStringLiteral("selection-background-color")))
            << sheet.background(popup);
        // The qproperty- entries set properties of the DropZone widget itself. They are read with
        // own(), so a sheet that stops setting one gives an invalid colour and fails the row.
        QTest::addRow("%s: drop zone outline", qPrintable(theme))
            << theme
            << colorValue(
                   sheet.own(QStringLiteral("DropZone"), QStringLiteral("qproperty-outlineColor")))
            << sheet.page();
        QTest::addRow("%s: drop zone under the pointer", qPrintable(theme))
            << theme
            << colorValue(
                   sheet.own(QStringLiteral("DropZone"), QStringLiteral("qproperty-accentColor")))
            << sheet.page();
    }
}

void tst_ThemeContrast::focusAndSelectionMarks()
{
    QFETCH(QString, theme);
    QFETCH(QColor, mark);
    QFETCH(QColor, around);
    QVERIFY(mark.isValid() && around.isValid());
    checkRatio(theme, QString::fromUtf8(QTest::currentDataTag()).section(QStringLiteral(": "), 1),
               contrast(mark, around), MarkRatio);
}

void tst_ThemeContrast::paintedLabels_data()
{
    // An index into the rules array of paintedLabels(); the rows here and the entries there must
    // stay in the same order.
    QTest::addColumn<int>("label");
    QTest::newRow("swatch copy label") << 0;
    QTest::newRow("colour preview label") << 1;
    QTest::newRow("card readout") << 2;
    QTest::newRow("gradient preview readout") << 3;
}

// Labels drawn over any colour the user picks choose their own text colour: light or dark,
// whichever reads, over the whole colour cube.
void tst_ThemeContrast::paintedLabels()
{
    QFETCH(int, label);
    // infoTextColor() takes a ColorInfo instead of a QColor, so a lambda adapts it to the
    // signature the others share.
    const std::function<QColor(const QColor &)> rules[]
        = {&SwatchWidget::textColorFor, &ColorPreviewWidget::textColorFor,
           [](const QColor &c) {
               return ImageCard::infoTextColor(ColorInfo::fromRgb(c.red(), c.green(), c.blue(), 1));
           },
           &GradientColorPreview::textColorFor};
    QColor where;
    const double worst = worstOverCube(rules[label], &where);
    // These functions are given only the background, not a theme, so the result is filed under
    // "both", where their exceptions are listed too.
    checkRatio(QStringLiteral("both"), QString::fromUtf8(QTest::currentDataTag()), worst,
               TextRatio);
    Q_UNUSED(where);
}

// The hint on the card's white strip, measured on a painted card.
void tst_ThemeContrast::cardInformationStrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("grey.png"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(90, 90, 90));
    QVERIFY(image.save(path));

    ImageCard card;
    card.resize(1000, ImageCard::CardHeight);
    card.setImage(path, 3);
    // The result is handed to the card directly, with the same path as the image, so the test need
    // not wait for an extraction.
    card.onExtractionComplete(path, {ColorInfo::fromRgb(200, 0, 0, 1.0)});
    const QImage shot = card.grab().toImage();
    const QRect strip = ImageCard::infoStrip(card.width());
    // Two pixels in from the corner, where the strip is expected to be bare of text.
    const QColor background = shot.pixelColor(strip.topLeft() + QPoint(2, 2));
    // Smoothed glyph edges are lighter than the text colour itself, so the darkest pixel of the
    // strip comes closest to it.
    QColor darkest = background;
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
        for (int x = strip.left(); x <= strip.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (luminance(c) < luminance(darkest))
                darkest = c;
        }
    }
    // If no pixel is darker than the background, there is no text to measure, and this says so
    // more clearly than a ratio of 1.
    QVERIFY2(darkest != background, "no hint painted");
    checkRatio(QStringLiteral("both"), QStringLiteral("card hint on the white information strip"),
               contrast(darkest, background), TextRatio);
}

void tst_ThemeContrast::segmentedToggle_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("light") << "light";
    QTest::newRow("dark") << "dark";
}

void tst_ThemeContrast::segmentedToggle()
{
    QFETCH(QString, theme);
    const Sheet sheet(readTheme(theme));
    const SegmentedToggle::Colors colors = SegmentedToggle::colors(theme == QLatin1String("dark"));
    // The track colour may be translucent, so it is compared as it looks on the page of the same
    // theme.
    const QColor track = over(colors.track, sheet.page());
    // Bold 10 pt labels: normal-size text.
    checkRatio(theme, QStringLiteral("toggle label on the thumb"),
               contrast(colors.current, colors.thumb), TextRatio);
    checkRatio(theme, QStringLiteral("toggle label on the track"), contrast(colors.idle, track),
               TextRatio);
    // The thumb shows which side is chosen, so it is held to the ratio for marks, not to that for
    // text.
    checkRatio(theme, QStringLiteral("toggle thumb on the track"), contrast(colors.thumb, track),
               MarkRatio);
}

void tst_ThemeContrast::languageSwitcher()
{
    LanguageSwitcher switcher;
    const QList<QAbstractButton *> buttons = switcher.findChildren<QAbstractButton *>();
    QCOMPARE(buttons.size(), 3);
    for (QAbstractButton *button : buttons) {
        // Each button carries a style sheet of its own, which is parsed like a theme. A :checked
        // rule without a text colour falls back to the plain QPushButton rule of that same sheet.
        const Sheet own(button->styleSheet());
        const QString checked = QStringLiteral("QPushButton:checked");
        QVERIFY(own.ownBackground(checked).isValid());
        // The theme sheets are not consulted here, hence "both".
        checkRatio(QStringLiteral("both"), QStringLiteral("language button checked"),
                   contrast(own.color(checked), own.ownBackground(checked)), TextRatio);
    }
}

// Widgets are created and painted here, so a full QApplication is needed.
QTEST_MAIN(tst_ThemeContrast)
#include "tst_themecontrast.moc"
