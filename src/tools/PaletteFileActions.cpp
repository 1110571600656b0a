/*
 * Runs palette export and import from the file dialog to the message at the end. Export asks for a
 * name, checks that the format can take the palette, then writes; import reads and checks the file
 * before the caller's callback sees a palette. Both report through showWarning or showInformation,
 * and a cancelled dialog ends the run silently. The dialogs and messages are virtual, so a
 * subclass can answer them without a window.
 */
#include "tools/PaletteFileActions.h"

#include "core/ErrorHandler.h"
#include "tools/PaletteTransfer.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

// The texts belong to the wheel the user sees them from, and keep its translation context.

PaletteFileActions::PaletteFileActions(QWidget *dialogParent)
    : m_dialogParent(dialogParent)
{ }

PaletteFileActions::~PaletteFileActions() = default;

void PaletteFileActions::exportPalette(const Palette &palette)
{
    // Json applies if an override of askExportFileName returns a name without setting the format.
    PaletteFormats::Format format = PaletteFormats::Format::Json;
    const QString fileName = askExportFileName(&format);
    if (fileName.isEmpty())
        return;
    // Checked before writeFile, so a refused palette leaves a file already at that path untouched.
    if (const QString refused = PaletteFormats::encodeError({palette}, format);
        !refused.isEmpty()) {
        showWarning(QCoreApplication::translate("ColorWheelDraft", "导出失败"), refused);
        return;
    }
    if (PaletteFormats::writeFile(fileName, PaletteFormats::encode(palette, format)))
        showInformation(QCoreApplication::translate("ColorWheelDraft", "导出成功"),
                        QCoreApplication::translate("ColorWheelDraft", "配色方案已导出"));
    else
        showWarning(QCoreApplication::translate("ColorWheelDraft", "导出失败"),
                    QCoreApplication::translate("ColorWheelDraft", "无法写入文件"));
}

void PaletteFileActions::importPalettes(const AddPalettes &add)
{
    const QString fileName = askImportFileName();
    if (fileName.isEmpty())
        return;
    const PaletteTransfer::Import import
        = PaletteTransfer::prepareImport(PaletteFormats::readFile(fileName));
    if (!import.error.isEmpty()) {
        showWarning(QCoreApplication::translate("ColorWheelDraft", "导入失败"), import.error);
        return;
    }
    // The callback may keep fewer palettes than it was given, so the report waits for its count.
    const int added = add(import.palettes, import.names);
    const PaletteTransfer::Report report = PaletteTransfer::importReport(added, import.notes);
    showInformation(QCoreApplication::translate("ColorWheelDraft", "导入色组"), report.text,
                    report.details);
}

void PaletteFileActions::showWarning(const QString &title, const QString &text)
{
    // m_dialogParent is a QPointer: once the widget is gone it reads as null, and the box opens
    // without a parent.
    QMessageBox::warning(m_dialogParent, title, text);
}

void PaletteFileActions::showInformation(const QString &title, const QString &text,
                                         const QString &details)
{
    // Without details the text becomes one status bar line, its line breaks turned into dots and
    // empty lines left out.
    if (!details.isEmpty()) {
        // A long list of notes is worth a look: it scrolls behind the box's details button.
        QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, m_dialogParent);
        box.setDetailedText(details);
        box.exec();
        return;
    }
    // A routine success interrupts nothing: it is said in the status bar.
    ErrorHandler::instance().report(
        ErrorHandler::Info,
        text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QStringLiteral(" · ")));
}

QString PaletteFileActions::askExportFileName(PaletteFormats::Format *format)
{
    const QStringList filters = PaletteFormats::exportFilters();
    // Goes in as the preselected filter and comes back as the one the user picked. Indexing by the
    // enum value needs exportFilters to list its filters in the order of Format.
    QString selected = filters.at(int(PaletteFormats::Format::Json));
    const QString fileName = QFileDialog::getSaveFileName(
        m_dialogParent, QCoreApplication::translate("ColorWheelDraft", "导出色组"), QString(),
        filters.join(QStringLiteral(";;")), &selected);
    // A cancelled dialog leaves *format as the caller set it.
    if (fileName.isEmpty())
        return {};
    *format = PaletteFormats::chosenFormat(
        fileName, PaletteFormats::formatForFilter(selected).value_or(PaletteFormats::Format::Json));
    return PaletteFormats::withSuffix(fileName, *format);
}

QString PaletteFileActions::askImportFileName()
{
    return QFileDialog::getOpenFileName(m_dialogParent,
                                        QCoreApplication::translate("ColorWheelDraft", "导入色组"),
                                        QString(), PaletteFormats::importFilter());
}
