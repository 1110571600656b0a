/*
 * Keeps two lists for each image path, the colours as extracted and the same colours as edited,
 * behind one reader-writer lock. Edits touch only the second list, and resets copy from the first.
 * Writers hold the lock in an inner scope and emit after it ends, so a directly connected slot can
 * read the store without waiting for a lock its own thread holds. Both lists of an entry must keep
 * the same length, because an index stands for the same colour in each.
 */
#include "core/ColorDataStore.h"

#include <QVariantList>
#include <QVariantMap>

#include <mutex>

ColorDataStore &ColorDataStore::instance()
{
    static ColorDataStore store;
    return store;
}

ColorDataStore::ColorDataStore()
{
    registerColorInfoMetaTypes();
}

void ColorDataStore::setColors(const QString &imagePath, const QList<ColorInfo> &colors)
{
    {
        std::unique_lock locker(m_lock);
        // operator[] creates the entry for a new path; the edit and reset methods use find instead
        // and ignore unknown paths.
        ImageColorEntry &entry = m_entries[imagePath];
        entry.extractedColors = colors;
        entry.editedColors = colors;
    }
    emit colorsChanged(imagePath);
}

void ColorDataStore::setColorsKeepingEdits(const QString &imagePath, const QList<ColorInfo> &colors)
{
    {
        std::unique_lock locker(m_lock);
        ImageColorEntry &entry = m_entries[imagePath];
        // Must run before extractedColors is overwritten below, since it compares the new
        // extraction with the previous one. Edits survive only if the two are equal; a new entry
        // starts with empty lists and so takes the colours as they are.
        if (entry.extractedColors != colors || entry.editedColors.size() != colors.size())
            entry.editedColors = colors;
        entry.extractedColors = colors;
    }
    emit colorsChanged(imagePath);
}

bool ColorDataStore::isEdited(const QString &imagePath) const
{
    std::shared_lock locker(m_lock);
    const auto it = m_entries.constFind(imagePath);
    // No edited flag is kept: the lists are compared, so resetting the last changed colour makes
    // the image unedited again.
    return it != m_entries.constEnd() && it->editedColors != it->extractedColors;
}

QList<ColorInfo> ColorDataStore::colors(const QString &imagePath) const
{
    std::shared_lock locker(m_lock);
    const auto it = m_entries.constFind(imagePath);
    if (it == m_entries.constEnd())
        return {};
    // A buffer of the caller's own, not a shared one: readers on other threads must not see
    // the table's list being edited in place once their copy has gone.
    return QList<ColorInfo>(it->editedColors.cbegin(), it->editedColors.cend());
}

QList<ColorInfo> ColorDataStore::extractedColors(const QString &imagePath) const
{
    std::shared_lock locker(m_lock);
    const auto it = m_entries.constFind(imagePath);
    if (it == m_entries.constEnd())
        return {};
    // Copied element by element for the same reason as in colors().
    return QList<ColorInfo>(it->extractedColors.cbegin(), it->extractedColors.cend());
}

void ColorDataStore::setColor(const QString &imagePath, int index, const QColor &color)
{
    {
        std::unique_lock locker(m_lock);
        const auto it = m_entries.find(imagePath);
        // An unknown path or an index out of range returns here, before the signal, so listeners
        // hear only of edits that were applied.
        if (it == m_entries.end() || index < 0 || index >= it->editedColors.size())
            return;
        ColorInfo &target = it->editedColors[index];
        // The new colour takes over the old entry's ratio; the alpha of the given colour is
        // dropped.
        target = ColorInfo::fromRgb(color.red(), color.green(), color.blue(), target.ratio);
    }
    emit colorsChanged(imagePath);
}

void ColorDataStore::resetColor(const QString &imagePath, int index)
{
    {
        std::unique_lock locker(m_lock);
        const auto it = m_entries.find(imagePath);
        // The bound comes from the extracted list but also covers the write to the edited one,
        // which relies on both having the same length.
        if (it == m_entries.end() || index < 0 || index >= it->extractedColors.size())
            return;
        it->editedColors[index] = it->extractedColors[index];
    }
    emit colorsChanged(imagePath);
}

void ColorDataStore::resetAllColors(const QString &imagePath)
{
    {
        std::unique_lock locker(m_lock);
        const auto it = m_entries.find(imagePath);
        if (it == m_entries.end())
            return;
        it->editedColors = it->extractedColors;
    }
    emit colorsChanged(imagePath);
}

QVariant ColorDataStore::snapshot() const
{
    std::shared_lock locker(m_lock);
    // Maps each path to its edited colours only. The extracted ones are left out, so a snapshot
    // can be restored only onto entries that still exist.
    QVariantMap state;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        QVariantList palette;
        palette.reserve(it->editedColors.size());
        for (const ColorInfo &c : it->editedColors) {
            palette.append(QVariantMap {
                {QStringLiteral("r"), c.r},
                {QStringLiteral("g"), c.g},
                {QStringLiteral("b"), c.b},
                {QStringLiteral("hex"), c.hex},
                {QStringLiteral("pct"), c.ratio},
            });
        }
        state.insert(it.key(), palette);
    }
    return state;
}

void ColorDataStore::restoreSnapshot(const QVariant &state)
{
    const QVariantMap map = state.toMap();
    {
        std::unique_lock locker(m_lock);
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            const auto entry = m_entries.find(it.key());
            // Paths no longer in the table are skipped rather than created, and entries the
            // snapshot does not mention keep their current edits.
            if (entry == m_entries.end())
                continue;
            const QVariantList palette = it.value().toList();
            QList<ColorInfo> colors;
            colors.reserve(palette.size());
            for (const QVariant &item : palette) {
                const QVariantMap c = item.toMap();
                // The keys must match those written by snapshot(), and the values are positional,
                // so their order has to follow ColorInfo's members.
                colors.append({c.value(QStringLiteral("hex")).toString(),
                               c.value(QStringLiteral("r")).toInt(),
                               c.value(QStringLiteral("g")).toInt(),
                               c.value(QStringLiteral("b")).toInt(),
                               c.value(QStringLiteral("pct")).toDouble()});
            }
            // Keeps the two lists equally long: if the image has since been extracted again with 6
            // colours, a saved palette of 5 is dropped and the current edits stay.
            if (colors.size() == entry->editedColors.size())
                entry->editedColors = colors;
        }
    }
    // Sent once for the whole table, even if no entry was changed.
    emit allDataChanged();
}

void ColorDataStore::clear()
{
    {
        std::unique_lock locker(m_lock);
        // Drops the extracted lists as well, so a snapshot taken earlier restores nothing until
        // the images have entries again.
        m_entries.clear();
    }
    emit allDataChanged();
}
