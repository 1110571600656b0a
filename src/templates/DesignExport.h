#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class TemplateEngine;

// A design as it leaves the program: its colours as CSS custom properties named after the
// roles, a self-contained HTML document, and the size a picture of it is drawn at.
namespace DesignExport {

enum class Format { Png, Html, Css };

// From the name's suffix (.png, .html or .htm, .css); nullopt for any other.
std::optional<Format> formatForPath(const QString &path);

// The design's size in CSS pixels: the largest whole multiple of its exact aspect ratio that
// fits 1280 × 720, so that the picture has no sliver of page beside the design.
QSize cssSize(const QString &aspect);

// "1. Base Background" -> "base-background", "Outline/Border" -> "outline-border".
QString propertyName(const QString &roleName);

// One editable layer of the design as a custom property, and the roles (0-based) that take
// their colour from it.
struct Property
{
    QString name; // without the leading "--"
    QString value; // "#020617", or "rgba(…)" for a translucent colour
    QList<int> roles;
};

// The layers of design `id` with `layerCount` layers that the body uses, in role order, with
// unique names. colors holds the fifteen role colours as the template page keeps them.
QList<Property> properties(const TemplateEngine &engine, const QString &id, int layerCount,
                           const QList<QColor> &colors);

// A style sheet with the properties on :root, headed by the design's name.
QString css(const TemplateEngine &engine, const QString &id, int layerCount,
            const QList<QColor> &colors);

// The whole document, needing nothing outside itself: the properties on :root, and each of the
// body's --cN taken from its property. Empty for an unknown id.
QString html(const TemplateEngine &engine, const QString &id, int layerCount,
             const QList<QColor> &colors, bool dark);

// The picture as PNG bytes; empty when it cannot be encoded.
QByteArray encodePng(const QImage &image);

} // namespace DesignExport
