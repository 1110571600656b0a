#pragma once

#include <QString>

// Where the colour panel's edits go. The panel remembers a context (an image path for a photo
// colour, or the name of another page's element) and an index; these rules decide, without any
// widget, which element an edit changes, which page's history records it, and whether the
// context survives a change of page. Only the visible page's elements are ever edited.
class PanelRouting
{
public:
    enum Page { PhotoPage = 0, ColorToolsPage = 1, TemplatePage = 2 };
    enum class Target { None, PhotoColor, GradientStop, GradientExtracted, TemplateLayer };

    static const QString TemplateLayerContext;
    static const QString GradientStopContext;
    static const QString GradientExtractedContext;

    static Target targetOf(const QString &context);
    // The page the context's element lives on; -1 for no context.
    static int pageOf(const QString &context);

    // An edit as it is to be applied: the element, and the history that records it (empty when
    // the edit changes only the panel).
    struct Edit
    {
        Target target = Target::None;
        int index = -1;
        QString history;
    };
    // photoColorCount: how many colours the photo of a photo context has now.
    static Edit editFor(const QString &context, int index, int photoColorCount);

    // True when the panel may keep editing the context's element once page is shown.
    static bool keepsContextOn(const QString &context, int page);
};
