/*
 * Lets QPushButton paint itself, then lays a 24-pixel line icon and a bold caption over the
 * result. The icons are constant SVG documents that name currentColor where a colour belongs;
 * iconSvg() picks one by module index and fills the colour in, and paintEvent() parses and renders
 * the outcome afresh each time. The colour is read from the palette while painting, so a theme
 * change needs a repaint and no cached picture has to be dropped.
 */
#include "app/NavButton.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {

const char *const PaletteIcon
    = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">)"
      R"(<path d="M12 22a1 1 0 0 1 0-20 10 9 0 0 1 10 9 5 5 0 0 1-5 5h-2.25a1.75 1.75 0 0 0-1.4 2.8l.3.4a1.75 1.75 0 0 1-1.4 2.8z"/>)"
      R"(<circle cx="13.5" cy="6.5" r=".5" fill="currentColor"/>)"
      R"(<circle cx="17.5" cy="10.5" r=".5" fill="currentColor"/>)"
      R"(<circle cx="6.5" cy="12.5" r=".5" fill="currentColor"/>)"
      R"(<circle cx="8.5" cy="7.5" r=".5" fill="currentColor"/>)"
      R"(</svg>)";

const char *const PipetteIcon
    = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">)"
      R"(<path d="m12 9-8.414 8.414A2 2 0 0 0 3 18.828v1.344a2 2 0 0 1-.586 1.414A2 2 0 0 1 3.828 21h1.344a2 2 0 0 0 1.414-.586L15 12"/>)"
      R"(<path d="m18 9 .4.4a1 1 0 1 1-3 3l-3.8-3.8a1 1 0 1 1 3-3l.4.4 3.4-3.4a1 1 0 1 1 3 3z"/>)"
      R"(<path d="m2 22 .414-.414"/>)"
      R"(</svg>)";

const char *const LayoutIcon
    = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">)"
      R"(<rect x="3" y="3" width="18" height="18" rx="2"/>)"
      R"(<path d="M3 9h18"/>)"
      R"(<path d="M9 21V9"/>)"
      R"(</svg>)";

} // namespace

NavButton::NavButton(int moduleIndex, const QString &label, QWidget *parent)
    : QPushButton(parent)
    , m_moduleIndex(moduleIndex)
    , m_label(label)
{
    setFocusPolicy(Qt::NoFocus);
}

void NavButton::setLabel(const QString &label)
{
    m_label = label;
    update();
}

QByteArray NavButton::iconSvg(int moduleIndex, const QColor &color)
{
    // Ordered by module index. The bound 2 in the check below belongs to this array and has to
    // change with its length.
    const char *icons[] = {PaletteIcon, PipetteIcon, LayoutIcon};
    if (moduleIndex < 0 || moduleIndex > 2)
        return QByteArray();
    QByteArray svg(icons[moduleIndex]);
    // HexRgb gives #rrggbb without alpha, so a half-transparent red goes in as #ff0000.
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    return svg;
}

void NavButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor color = palette().color(QPalette::ButtonText);

    const QByteArray svg = iconSvg(m_moduleIndex, color);
    if (!svg.isEmpty()) {
        QSvgRenderer renderer(svg);
        // At a width of 90 the icon starts at 45 - 12 = 33. It ends at y = 40, four pixels above
        // the caption.
        if (renderer.isValid())
            renderer.render(&p, QRectF(width() / 2 - 12, 16, 24, 24));
    }

    // Makes the caption opaque like the icon, whose colour lost its alpha in iconSvg().
    color.setAlpha(255);
    p.setPen(color);
    p.setBrush(Qt::NoBrush);
    QFont captionFont = font();
    captionFont.setPixelSize(13);
    captionFont.setWeight(QFont::Bold);
    captionFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    p.setFont(captionFont);
    p.drawText(QRect(0, 44, width(), 20), Qt::AlignHCenter | Qt::AlignTop, m_label);
}
