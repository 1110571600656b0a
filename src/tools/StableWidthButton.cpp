/*
 * Sizes a button for the largest of a given set of texts by asking the style for each one's size
 * and taking the maximum.
 */
#include "tools/StableWidthButton.h"

#include <QStyle>
#include <QStyleOptionButton>

StableWidthButton::StableWidthButton(QWidget *parent)
    : QPushButton(parent)
{ }

void StableWidthButton::setTexts(const QStringList &texts)
{
    m_texts = texts;
    updateGeometry();
}

QSize StableWidthButton::sizeFor(const QString &text) const
{
    // As QPushButton::sizeHint measures its own text, through the style, so that style sheet
    // padding and borders count.
    QStyleOptionButton option;
    // Copies the button's present state and features into the option; only the text is then
    // swapped for the one being measured.
    initStyleOption(&option);
    option.text = text;
    const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text);
    QSize content(textSize.width(), textSize.height());
    if (!icon().isNull()) {
        content.rwidth() += iconSize().width() + 4;
        content.setHeight(std::max(content.height(), iconSize().height()));
    }
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, content, this);
}

QSize StableWidthButton::sizeHint() const
{
    // Starting from the base hint keeps the current text fitting even if it is not in m_texts.
    QSize size = QPushButton::sizeHint();
    for (const QString &text : m_texts)
        size = size.expandedTo(sizeFor(text));
    return size;
}

QSize StableWidthButton::minimumSizeHint() const
{
    // A smaller minimum would let a tight layout squeeze the button below its widest text.
    return sizeHint();
}
