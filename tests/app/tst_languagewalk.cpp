#include "app/MainWindow.h"
#include "app/ModuleNavigator.h"
#include "core/TranslationManager.h"
#include "core/UndoManager.h"
#include "photo/PhotoColorModule.h"
#include "tools/SegmentedToggle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QRegularExpression>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QXmlStreamReader>

#include <memory>

// Switches the window to each language, walks every page's widgets, and fails on any text a
// user sees that the language's catalogue does not hold.

namespace {

// Texts that are the same in every language: colour values, channel letters, numbers, units,
// the product's name, the language buttons, file names.
const char *const LanguageNeutral[] = {
    "^#[0-9A-Fa-f]{6}$", // HEX values
    "^#RRGGBB$", // the HEX fields' placeholder
    "^RGBA?\\(\\d+,\\d+,\\d+(,[\\d.]+)?\\)$", // a template layer's colour
    "^(rgba?|RGBA?)\\(.*\\)$", // CSS colour texts of layers
    "^[-+]?\\d+([.,]\\d+)?\\s*(%|px|°)?$", // numbers and measures
    "^(H|S|B|R|G|HEX|RGB)$", // channel names
    "^OKLab$", // a colour space's name
    "^Tinzel V2$", // the product
    "^(中|EN|日)$", // the language buttons name their own language
    "^/?([^/\\n]+/)*[^/\\s]+\\.(png|jpe?g|ase|gpl|json|css|js)$", // file names and paths
    "^[+−-]$",
    "^\\d+\\.\\d\\d:1$", // contrast ratios
};

struct Catalogue
{
    QList<QRegularExpression> patterns;

    void add(const QString &text)
    {
        if (text.trimmed().isEmpty())
            return;
        // Placeholders stand for any text; the rest must match as it is.
        QString pattern = QRegularExpression::escape(text.trimmed());
        pattern.replace(QRegularExpression(QStringLiteral("\\\\?%[\\dn]")), QStringLiteral(".+"));
        patterns.append(QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$')));
    }

    bool holds(const QString &text) const
    {
        for (const QRegularExpression &p : patterns) {
            if (p.match(text).hasMatch())
                return true;
        }
        return false;
    }
};

// The source texts (for the source language) or the renderings of one catalogue file.
Catalogue readCatalogue(const QString &file, bool sources)
{
    Catalogue catalogue;
    QFile ts(QStringLiteral(TINZEL_SOURCE_DIR "/resources/i18n/") + file);
    if (!ts.open(QIODevice::ReadOnly))
        return catalogue;
    QXmlStreamReader xml(&ts);
    bool plural = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // A plural message is rendered in one of its forms.
        if (xml.name() == QLatin1String("message"))
            plural = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        const bool rendering = !sources
            && (xml.name() == QLatin1String("numerusform")
                || (xml.name() == QLatin1String("translation") && !plural));
        if (rendering || (sources && xml.name() == QLatin1String("source"))) {
            // A filter list shows as its separate filters.
            for (const QString &part : xml.readElementText().split(QStringLiteral(";;")))
                catalogue.add(part);
        }
    }
    for (const char *neutral : LanguageNeutral)
        catalogue.patterns.append(QRegularExpression(QString::fromUtf8(neutral)));
    return catalogue;
}

// Composed texts: a layer row reads "3. Name" with an optional " (Role)" suffix; a list item
// is indented with spaces. Each part must come from the catalogue.
bool accepted(const Catalogue &catalogue, QString text)
{
    text = text.trimmed();
    text.remove(QLatin1Char('&'));
    if (text.isEmpty() || catalogue.holds(text))
        return true;
    static const QRegularExpression numbered(QStringLiteral("^\\d+\\.\\s+(.*)$"));
    const QRegularExpressionMatch m = numbered.match(text);
    if (m.hasMatch())
        return accepted(catalogue, m.captured(1));
    static const QRegularExpression suffix(QStringLiteral("^(.*\\S)\\s*(\\([^()]*\\))$"));
    const QRegularExpressionMatch s = suffix.match(text);
    if (s.hasMatch())
        return catalogue.holds(s.captured(1)) && catalogue.holds(s.captured(2));
    // Several lines, each its own text (a tool tip built from parts).
    if (text.contains(QLatin1Char('\n'))) {
        const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return std::all_of(lines.cbegin(), lines.cend(),
                           [&](const QString &line) { return accepted(catalogue, line); });
    }
    return false;
}

QString plain(const QString &text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// What each visible widget shows, with where it is, for the failure message.
QList<QPair<QString, QString>> visibleTexts(QWidget *window)
{
    QList<QPair<QString, QString>> texts;
    const auto add = [&texts](QWidget *w, const QString &what, const QString &text) {
        if (!text.trimmed().isEmpty())
            texts.append({plain(text),
                          QStringLiteral("%1 %2 (%3)")
                              .arg(QString::fromLatin1(w->metaObject()->className()),
                                   w->objectName(), what)});
    };
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!w->isVisibleTo(window))
            continue;
        add(w, QStringLiteral("tool tip"), w->toolTip());
        if (auto *label = qobject_cast<QLabel *>(w))
            add(w, QStringLiteral("text"), label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            add(w, QStringLiteral("text"), button->text());
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            add(w, QStringLiteral("placeholder"), edit->placeholderText());
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            add(w, QStringLiteral("title"), group->title());
        else if (auto *toggle = qobject_cast<SegmentedToggle *>(w)) {
            for (int i = 0; i < toggle->count(); ++i)
                add(w, QStringLiteral("option"), toggle->optionText(i));
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(w, QStringLiteral("tab"), tabs->tabText(i));
        } else if (auto *status = qobject_cast<QStatusBar *>(w))
            add(w, QStringLiteral("message"), status->currentMessage());
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                add(w, QStringLiteral("item"), combo->itemText(i));
        }
        if (auto *list = qobject_cast<QListWidget *>(w)) {
            for (int i = 0; i < list->count(); ++i) {
                add(w, QStringLiteral("item"), list->item(i)->text());
                add(w, QStringLiteral("item tool tip"), list->item(i)->toolTip());
            }
        }
    }
    return texts;
}

void dropImages(PhotoColorModule *page, const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint at = page->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &drop);
}

} // namespace

class tst_LanguageWalk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyVisibleTextIsTranslated_data();
    void everyVisibleTextIsTranslated();
    void composedTextsAreSplit();

private:
    std::unique_ptr<MainWindow> m_window;
    QTemporaryDir m_photos;
};

void tst_LanguageWalk::initTestCase()
{
    QSettings().clear();
    QVERIFY(m_photos.isValid());
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Photos bring the cards, the export row and their texts.
    QStringList paths;
    for (const QColor &c : {QColor(200, 40, 40), QColor(40, 90, 200)}) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(c);
        paths.append(m_photos.filePath(c.name().mid(1) + QStringLiteral(".png")));
        QVERIFY(image.save(paths.last()));
    }
    dropImages(m_window->photoModule(), paths);
    QTRY_VERIFY(m_window->photoModule()->findChildren<QWidget *>().size() > 20);
}

void tst_LanguageWalk::cleanupTestCase()
{
    m_window.reset();
    UndoManager::instance().clear();
    TranslationManager::instance().switchLanguage(TranslationManager::SourceLanguage);
}

void tst_LanguageWalk::everyVisibleTextIsTranslated_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("page");
    const QStringList pages = {"photo page", "color tools page", "template page"};
    for (const QString &locale : QStringList {"zh_CN", "en", "ja"}) {
        for (int page = 0; page < 3; ++page)
            QTest::addRow("%s", qPrintable(locale + QStringLiteral(", ") + pages.at(page)))
                << locale << page;
    }
}

void tst_LanguageWalk::everyVisibleTextIsTranslated()
{
    QFETCH(QString, locale);
    QFETCH(int, page);
    TranslationManager::instance().switchLanguage(locale);
    QCOMPARE(TranslationManager::instance().currentLanguage(), locale);
    m_window->navigator()->selectModule(page);
    QTRY_COMPARE(m_window->currentPage(), page);
    QCoreApplication::processEvents();

    const bool source = locale == QLatin1String("zh_CN");
    const Catalogue catalogue = readCatalogue(
        source ? QStringLiteral("app_en.ts") : QStringLiteral("app_%1.ts").arg(locale), source);
    QVERIFY(catalogue.patterns.size() > 400);

    const QList<QPair<QString, QString>> texts = visibleTexts(m_window.get());
    QVERIFY(texts.size() > 20);
    QStringList foreign;
    for (const auto &[text, where] : texts) {
        if (!accepted(catalogue, text))
            foreign.append(QStringLiteral("\"%1\" in %2").arg(text, where));
    }
    foreign.removeDuplicates();
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(QStringLiteral("\n"))));
}

// The walk's own rules, so that a failure above means an untranslated text.
void tst_LanguageWalk::composedTextsAreSplit()
{
    Catalogue catalogue;
    for (const char *text : {"Main Text", " (Base)", "Progress: %1/%2", "Base Background"})
        catalogue.add(QString::fromUtf8(text));
    QVERIFY(accepted(catalogue, QStringLiteral("3. Main Text")));
    QVERIFY(accepted(catalogue, QStringLiteral("1. Base Background (Base)")));
    QVERIFY(accepted(catalogue, QStringLiteral("Progress: 3/7")));
    QVERIFY(accepted(catalogue, QStringLiteral("  Main Text")));
    QVERIFY(!accepted(catalogue, QStringLiteral("1. 基础背景 (Base)")));
    QVERIFY(!accepted(catalogue, QStringLiteral("Main Text (底色)")));
    QVERIFY(!accepted(catalogue, QStringLiteral("Ready")));
}

QTEST_MAIN(tst_LanguageWalk)
#include "tst_languagewalk.moc"
