#pragma once

#include "core/ColorScience.h"
#include "templates/TemplateWebView.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QVBoxLayout;

// Shows a template document in a web view and recolours it in place by setting the CSS
// variables of "tpl-wrap" from a script. The web view (and with it Chromium, from a plugin) is
// created only by createView(); until then documents are kept and shown once it exists.
class TemplatePreview : public QWidget
{
    Q_OBJECT
public:
    // Makes the web view; null with *error saying why when it cannot.
    using ViewFactory = std::function<TemplateWebView *(
        QWidget *parent, const TemplateWebView::Handlers &handlers, QString *error)>;

    // factory defaults to the web-engine plugin, loaded on the first view.
    explicit TemplatePreview(QWidget *parent = nullptr, ViewFactory factory = {});
    ~TemplatePreview() override;

    // Creates the web view and loads the last document given; later calls do nothing. When
    // the view cannot be made, the preview says so and stays inert.
    void createView();
    TemplateWebView *view() const { return m_view.get(); }
    bool isUnavailable() const { return m_unavailable != nullptr; }

    // True once the current document has finished loading successfully.
    bool isLoaded() const { return m_loaded; }
    bool isShowingPlaceholder() const { return m_placeholder; }
    QColor pageBackground() const { return m_background; }

    void setTemplateHtml(const QString &html, bool dark);
    using QWidget::setPalette;
    // Stores the palette and applies it by script when a document is loaded.
    void setPalette(const QList<QColor> &colors, const QStringList &names);
    void setPaletteQuietly(const QList<QColor> &colors, const QStringList &names);
    QList<QColor> paletteColors() const { return m_colors; }
    QStringList paletteNames() const { return m_names; }

    void applyColors(const QList<QColor> &colors);
    // Colours given as ready CSS texts, already folded onto layers.
    void applyCss(const QStringList &cssColors);

    static QString placeholderDocument(bool dark);
    // Sets --c1 ... --c15 of "tpl-wrap"; a document without it is left alone.
    static QString recolorScript(const QStringList &cssColors);
    // The feColorMatrix values that draw the page as seen with the deficiency: the colour
    // science's linear-light matrix, as the filter applies it in linearRGB.
    static QString visionMatrixValues(Vision vision, double severity);
    // Puts the simulation's filter on the document's root element, or takes it off for
    // typical vision.
    static QString visionScript(Vision vision, double severity);

signals:
    // A document finished loading; `ok` is false when it failed.
    void documentLoaded(bool ok);
    void requestBlocked(const QUrl &url);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void loadCurrentDocument();
    void applyVision();
    void showUnavailable();
    void retranslateUi();

    QVBoxLayout *m_layout = nullptr;
    ViewFactory m_factory;
    std::unique_ptr<TemplateWebView> m_view;
    QLabel *m_unavailable = nullptr;

    QString m_html;
    bool m_placeholder = true;
    QColor m_background {17, 17, 17};
    bool m_loaded = false;
    QList<QColor> m_colors;
    QStringList m_names;
};
