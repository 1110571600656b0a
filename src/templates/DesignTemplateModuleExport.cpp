// The template page's "Export design…": the design as a picture, a document or its colours.
#include "templates/DesignTemplateModule.h"

#include "core/AtomicFileWriter.h"
#include "core/ErrorHandler.h"
#include "core/SettingsManager.h"
#include "core/ThemeManager.h"
#include "templates/DesignExport.h"
#include "templates/DesignRenderer.h"
#include "templates/TemplateEngine.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

namespace {

// The filters in the order of designFilters(): three picture scales, then HTML and CSS.
constexpr int HtmlFilter = 3;
constexpr int CssFilter = 4;

} // namespace

// The order is relied on: positions 0 to 2 become PNG scales 1 to 3 in onExportDesignClicked, and
// HtmlFilter and CssFilter must match the last two.
QStringList DesignTemplateModule::designFilters()
{
    return {tr("PNG 图片 1× (*.png)"), tr("PNG 图片 2× (*.png)"), tr("PNG 图片 3× (*.png)"),
            tr("HTML 网页 (*.html)"), tr("CSS 变量 (*.css)")};
}

// Qt expects the filters joined by two semicolons and returns an empty string when the dialog is
// cancelled, which the caller takes as "do nothing".
QString DesignTemplateModule::askDesignFile(const QString &proposal, const QStringList &filters,
                                            QString *selectedFilter)
{
    return QFileDialog::getSaveFileName(this, tr("导出设计"), proposal,
                                        filters.join(QStringLiteral(";;")), selectedFilter);
}

bool DesignTemplateModule::isExporting() const
{
    // The pending PNG path doubles as the busy flag. HTML and CSS exports never set it, because
    // they finish within exportDesign.
    return !m_renderTarget.isEmpty();
}

void DesignTemplateModule::onExportDesignClicked()
{
    if (m_currentId.isEmpty() || isExporting())
        return;
    const QStringList filters = designFilters();
    // Preselects the 2× PNG; the dialog may overwrite this with the user's choice.
    QString selected = filters.at(1);
    const QString lastDir = SettingsManager::instance().lastExportDir();
    const QString proposal = m_currentId + QStringLiteral(".png");
    // A remembered folder that no longer exists is ignored, and the bare file name is proposed
    // instead.
    const QString answer = askDesignFile(!lastDir.isEmpty() && QFileInfo(lastDir).isDir()
                                             ? QDir(lastDir).filePath(proposal)
                                             : proposal,
                                         filters, &selected);
    if (answer.isEmpty())
        return;
    // A filter text not found in the list gives -1, which is raised to 0, the 1× PNG.
    const int filter = std::max(0, int(filters.indexOf(selected)));
    QString path = answer;
    // A suffix typed into the name chooses what is written; without one the filter does.
    if (!DesignExport::formatForPath(path)) {
        // With the HTML filter, "card" becomes "card.html"; any of the three PNG filters makes it
        // "card.png".
        path += filter == HtmlFilter ? QStringLiteral(".html")
            : filter == CssFilter    ? QStringLiteral(".css")
                                     : QStringLiteral(".png");
    }
    // Remembered before the export runs, so the folder is kept even if writing fails.
    SettingsManager::instance().setLastExportDir(QFileInfo(path).absolutePath());
    // Filter 1 gives scale 2. The fixed 2 for the HTML and CSS filters matters when a typed .png
    // suffix overrides them: the picture is then drawn at 2×.
    exportDesign(path, filter < HtmlFilter ? filter + 1 : 2);
}

void DesignTemplateModule::exportDesign(const QString &path, int scale)
{
    const std::optional<DesignExport::Format> format = DesignExport::formatForPath(path);
    const TemplateEngine &engine = TemplateEngine::instance();
    const TemplateInfo *info = engine.findTemplate(m_currentId);
    if (!format || !info || isExporting()) {
        // The first matching reason is reported: no design, then busy, then an unsupported suffix.
        // A refusal while busy also covers HTML and CSS, and leaves m_renderTarget alone, so the
        // running PNG still completes under its own path.
        finishExport(path,
                     !info               ? tr("没有可导出的设计")
                         : isExporting() ? tr("上一个导出尚未完成")
                                         : tr("不支持的文件类型：请使用 .png、.html 或 .css"));
        return;
    }
    const bool dark = ThemeManager::instance().isDarkMode();
    if (*format == DesignExport::Format::Css || *format == DesignExport::Format::Html) {
        const QString text = *format == DesignExport::Format::Css
            ? DesignExport::css(engine, m_currentId, m_layerCount, m_roleColors)
            : DesignExport::html(engine, m_currentId, m_layerCount, m_roleColors, dark);
        QString error;
        // finishExport judges success by the error text alone, so the writer's message is passed
        // on and the returned value is not needed.
        AtomicFileWriter::write(path, text.toUtf8(), &error);
        finishExport(path, error);
        return;
    }

    // Created at the first PNG export and reused, so the signal is connected just once. The
    // handler therefore reads the path from m_renderTarget instead of capturing it, which would
    // fix it to the first export's file.
    if (!m_renderer) {
        m_renderer = new DesignRenderer({}, this);
        connect(m_renderer, &DesignRenderer::finished, this,
                [this](const QImage &image, const QString &renderError) {
                    // The path is copied before the flag is cleared, and the flag is cleared
                    // before finishExport emits designExported, so a slot connected to that signal
                    // can start another export.
                    const QString target = m_renderTarget;
                    m_renderTarget.clear();
                    m_exportButton->setEnabled(true);
                    QString error = renderError;
                    if (error.isEmpty()) {
                        const QByteArray bytes = DesignExport::encodePng(image);
                        // Empty bytes mean encoding failed; nothing is written then, and an
                        // existing file at the target stays as it was.
                        if (bytes.isEmpty())
                            error = tr("PNG 编码失败");
                        else
                            AtomicFileWriter::write(target, bytes, &error);
                    }
                    finishExport(target, error);
                });
    }
    // Set before render() so that the handler finds its path however soon the result arrives.
    m_renderTarget = path;
    m_exportButton->setEnabled(false);
    ErrorHandler::instance().report(ErrorHandler::Info,
                                    tr("正在绘制 %1…").arg(QFileInfo(path).fileName()));
    // The document is built from the colours and layer count of this moment, so edits made while
    // it is being drawn do not reach the picture.
    m_renderer->render(DesignExport::html(engine, m_currentId, m_layerCount, m_roleColors, dark),
                       DesignExport::cssSize(info->aspect), scale);
}

void DesignTemplateModule::finishExport(const QString &path, const QString &error)
{
    if (error.isEmpty())
        ErrorHandler::instance().report(ErrorHandler::Info,
                                        tr("已导出 %1").arg(QFileInfo(path).fileName()));
    else
        ErrorHandler::instance().report(ErrorHandler::Error, tr("设计导出失败: %1").arg(error));
    // Emitted last, after the message, for success, failure and refusal alike.
    emit designExported(path, error);
}
