/*
 * Sorts the panel's context string into a target and derives the page, the history and the
 * survival of a context from that. pageOf() and editFor() both go through targetOf(), so a new
 * kind of context starts there and then needs a case in each of their switches.
 */
#include "app/PanelRouting.h"

const QString PanelRouting::TemplateLayerContext = QStringLiteral("templatelayer");
const QString PanelRouting::GradientStopContext = QStringLiteral("gradientstop");
const QString PanelRouting::GradientExtractedContext = QStringLiteral("gradientextracted");

PanelRouting::Target PanelRouting::targetOf(const QString &context)
{
    if (context.isEmpty())
        return Target::None;
    if (context == TemplateLayerContext)
        return Target::TemplateLayer;
    if (context == GradientStopContext)
        return Target::GradientStop;
    if (context == GradientExtractedContext)
        return Target::GradientExtracted;
    // Whatever is not empty and not a reserved name counts as an image path, a misspelt name
    // included.
    return Target::PhotoColor;
}

int PanelRouting::pageOf(const QString &context)
{
    switch (targetOf(context)) {
    case Target::PhotoColor:
        return PhotoPage;
    case Target::GradientStop:
    case Target::GradientExtracted:
        return ColorToolsPage;
    case Target::TemplateLayer:
        return TemplatePage;
    case Target::None:
        break;
    }
    return -1;
}

PanelRouting::Edit PanelRouting::editFor(const QString &context, int index, int photoColorCount)
{
    const Target target = targetOf(context);
    if (index < 0)
        return {};
    switch (target) {
    // With five colours, indexes 0 to 4 pass and 5 yields an Edit whose target is None.
    case Target::PhotoColor:
        // A photo that has been deleted, or a block its palette no longer has.
        if (index >= photoColorCount)
            return {};
        return {target, index, QStringLiteral("photo")};
    case Target::GradientStop:
        return {target, index, QStringLiteral("gradient")};
    case Target::TemplateLayer:
        return {target, index, QStringLiteral("template")};
    case Target::GradientExtracted: // a colour read from the image: nothing to write back to
    case Target::None:
        break;
    }
    return {};
}

bool PanelRouting::keepsContextOn(const QString &context, int page)
{
    // An empty context gives -1, which equals no Page value, so it is not kept on any of them.
    return pageOf(context) == page;
}
