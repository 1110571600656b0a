/*
 * Builds a wrapping row of export controls from a Setup and turns their state into an
 * ExportOptions value. The constructor creates and connects the controls, then fills in their
 * texts and enables those the starting mode uses. A change to a control ends in emitOptions, which
 * reads all of them afresh through options(). A mode change runs applyExportMode first, because
 * options() decides whether a bar length applies by asking if its box is enabled. Texts are set
 * only in retranslate, which runs again when the language changes.
 */
#include "photo/ExportOptionsPanel.h"

#include "core/ThemeManager.h"
#include "tools/FlowLayout.h"
#include "tools/SegmentedToggle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

const QString ExportOptionsPanel::ImageOnly = QStringLiteral("imageOnly");
const QString ExportOptionsPanel::WithImage = QStringLiteral("withImage");
const QString ExportOptionsPanel::ColorBarOnly = QStringLiteral("colorBarOnly");

namespace {

// "barPositionCombo", or with a prefix "gradientBarPositionCombo".
QString controlName(const QString &prefix, const char *name)
{
    QString text = QLatin1String(name);
    if (prefix.isEmpty())
        return text;
    // Only the first letter is raised, so the joined name stays in camel case. name must hold at
    // least one character.
    text[0] = text.at(0).toUpper();
    return prefix + text;
}

QIcon exportIcon(const QString &file)
{
    const QString icons = ThemeManager::iconsDirectory(
        ThemeManager::themesDirectory(QCoreApplication::applicationDirPath()));
    const QString path = icons + QLatin1Char('/') + file;
    // A missing icon leaves a text-only option rather than a warning on every repaint.
    return QFileInfo::exists(path) ? QIcon(path) : QIcon();
}

// Wide enough for its longest text ("4000 px"), never narrower than the usual 80 pixels.
void setUpSpinBox(QSpinBox *box, const QString &name, int low, int high, int value)
{
    box->setObjectName(name);
    // The range comes before the value because QSpinBox clamps to the range in force: under its
    // default of 0 to 99, a length of 600 would be stored as 99.
    box->setRange(low, high);
    box->setValue(value);
    box->setSuffix(QStringLiteral(" px"));
    box->setMinimumWidth(80);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace

ExportOptionsPanel::ExportOptionsPanel(QWidget *parent)
    : ExportOptionsPanel(Setup(), parent)
{ }

// The setup is kept because retranslate() needs it again later. Its context is a bare pointer, so
// the text it points to must outlive the panel, as a string literal does.
ExportOptionsPanel::ExportOptionsPanel(const Setup &setup, QWidget *parent)
    : QWidget(parent)
    , m_setup(setup)
{
    setObjectName(setup.objectName);
    m_row = new FlowLayout(this, 0, 16, setup.lineSpacing);
    m_row->setContentsMargins(setup.margins);

    m_modeToggle = new SegmentedToggle(this);
    if (!setup.toggleName.isEmpty())
        m_modeToggle->setObjectName(setup.toggleName);
    m_modeToggle->setFixedHeight(36);
    if (setup.offersImageOnly)
        m_modeToggle->addOption(ImageOnly, QString(),
                                exportIcon(QStringLiteral("export-image-only.svg")));
    // The options get their texts in retranslate(), which finds them again by these same values.
    m_modeToggle->addOption(WithImage, QString(),
                            exportIcon(QStringLiteral("export-with-image.svg")));
    m_modeToggle->addOption(ColorBarOnly, QString(),
                            exportIcon(QStringLiteral("export-colorbar-only.svg")));
    {
        // The starting mode is set quietly and before valueChanged is connected: applyExportMode()
        // would reach for labels and boxes that are still null at this point.
        const QSignalBlocker blocker(m_modeToggle);
        m_modeToggle->setCurrentValue(WithImage);
    }
    m_modeToggle->setDarkMode(ThemeManager::instance().isDarkMode());
    connect(&ThemeManager::instance(), &ThemeManager::themeChanged, m_modeToggle,
            &SegmentedToggle::setDarkMode);
    // The order matters: the boxes are enabled for the new mode before options() reads them, and
    // listeners hear of the mode before they receive the options that go with it.
    connect(m_modeToggle, &SegmentedToggle::valueChanged, this, [this](const QVariant &mode) {
        applyExportMode();
        emit exportModeChanged(mode);
        emitOptions();
    });
    addToRow(m_modeToggle);

    m_barPositionLabel = new QLabel(this);
    m_barPositionCombo = new QComboBox(this);
    m_barPositionCombo->setObjectName(controlName(setup.namePrefix, "barPositionCombo"));
    // Each item carries its number, 0 to 3, as data. options() reads that number, so the
    // translated text never affects the result.
    for (int position = 0; position < 4; ++position)
        m_barPositionCombo->addItem(QString(), position);
    m_barPositionCombo->setCurrentIndex(1);
    addToRow(labelled(m_barPositionLabel, m_barPositionCombo));

    m_barThicknessLabel = new QLabel(this);
    m_barThicknessSpinBox = new QSpinBox(this);
    setUpSpinBox(m_barThicknessSpinBox, controlName(setup.namePrefix, "barThicknessSpinBox"), 10,
                 200, 50);
    addToRow(labelled(m_barThicknessLabel, m_barThicknessSpinBox));

    m_barLengthLabel = new QLabel(this);
    m_barLengthSpinBox = new QSpinBox(this);
    setUpSpinBox(m_barLengthSpinBox, controlName(setup.namePrefix, "barLengthSpinBox"), 100, 4000,
                 600);
    addToRow(labelled(m_barLengthLabel, m_barLengthSpinBox));

    // Without the box m_showHexCheck stays null, which retranslate() and options() both check for.
    if (setup.hasHexBox) {
        m_showHexCheck = new QCheckBox(this);
        m_showHexCheck->setObjectName(controlName(setup.namePrefix, "showHexCheck"));
        m_showHexCheck->setChecked(true);
        addToRow(m_showHexCheck);
        connect(m_showHexCheck, &QCheckBox::toggled, this, &ExportOptionsPanel::emitOptions);
    }
    connect(m_barPositionCombo, &QComboBox::currentIndexChanged, this,
            &ExportOptionsPanel::emitOptions);
    connect(m_barThicknessSpinBox, &QSpinBox::valueChanged, this, &ExportOptionsPanel::emitOptions);
    connect(m_barLengthSpinBox, &QSpinBox::valueChanged, this, &ExportOptionsPanel::emitOptions);

    // Virtual calls do not reach a subclass while its base is being constructed, so a subclass has
    // to set its own texts once this constructor is done.
    ExportOptionsPanel::retranslate();
    applyExportMode();
}

void ExportOptionsPanel::addToRow(QWidget *widget)
{
    m_row->addWidget(widget);
}

// Moves both widgets from the panel into a new group that the panel owns. The group is not in the
// row until the caller hands it to addToRow().
QWidget *ExportOptionsPanel::labelled(QLabel *label, QWidget *control)
{
    // A label and its control stay together when the row wraps.
    auto *group = new QWidget(this);
    auto *layout = new QHBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    label->setParent(group);
    control->setParent(group);
    layout->addWidget(label);
    layout->addWidget(control);
    return group;
}

// When the context has no translation for source, Qt returns source itself, so the Chinese texts
// double as the fallback.
QString ExportOptionsPanel::translated(const char *source) const
{
    // Each page's panel keeps its texts in that page's catalogue context.
    return QCoreApplication::translate(m_setup.context, source);
}

void ExportOptionsPanel::retranslate()
{
    if (m_setup.offersImageOnly)
        m_modeToggle->setOptionText(ImageOnly, translated("仅图"));
    m_modeToggle->setOptionText(WithImage, translated("带图"));
    m_modeToggle->setOptionText(ColorBarOnly, translated("仅色条"));
    m_barPositionLabel->setText(translated("色条位置:"));
    // The order must match the item numbers given in the constructor: 0 is above, 1 below, 2 left
    // and 3 right.
    const char *positions[] = {"上方", "下方", "左侧", "右侧"};
    for (int i = 0; i < 4; ++i)
        m_barPositionCombo->setItemText(i, translated(positions[i]));
    m_barThicknessLabel->setText(translated("色条宽度:"));
    m_barLengthLabel->setText(translated("色条长度:"));
    // This changes only what the box shows at its minimum; value() still returns 100 there.
    if (m_setup.autoLengthText)
        m_barLengthSpinBox->setSpecialValueText(translated("自动"));
    if (m_showHexCheck)
        m_showHexCheck->setText(translated("带HEX"));
}

void ExportOptionsPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

QString ExportOptionsPanel::mode() const
{
    return m_modeToggle->currentValue().toString();
}

void ExportOptionsPanel::setMode(const QString &mode)
{
    m_modeToggle->setCurrentValue(mode);
}

// In ImageOnly both flags are false, so all six widgets are disabled. The hex box is left as it is
// in every mode.
void ExportOptionsPanel::applyExportMode()
{
    const QString current = mode();
    const bool withImage = current == WithImage;
    const bool barOnly = current == ColorBarOnly;
    m_barPositionLabel->setEnabled(withImage);
    m_barPositionCombo->setEnabled(withImage);
    m_barThicknessLabel->setEnabled(withImage || barOnly);
    m_barThicknessSpinBox->setEnabled(withImage || barOnly);
    m_barLengthLabel->setEnabled(barOnly);
    m_barLengthSpinBox->setEnabled(barOnly);
}

ExportOptions ExportOptionsPanel::options() const
{
    const QString current = mode();
    ExportOptions options;
    options.imageOnly = current == ImageOnly;
    options.withImage = current == WithImage;
    options.colorBarOnly = current == ColorBarOnly;
    options.barPosition = m_barPositionCombo->currentData().toInt();
    options.barThickness = m_barThicknessSpinBox->value();
    // A disabled length box means that no length applies: with 600 in the box, ColorBarOnly gives
    // 600 and WithImage gives -1.
    options.barLength = m_barLengthSpinBox->isEnabled() ? m_barLengthSpinBox->value() : -1;
    options.showHex = !m_showHexCheck || m_showHexCheck->isChecked();
    return options;
}

void ExportOptionsPanel::emitOptions()
{
    emit optionsChanged(options());
}
