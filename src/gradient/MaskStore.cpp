/*
 * Holds the masks as matrices beside a cache of their raw bytes for undo. initMasks sizes both
 * lists together, and undoState fills a cache entry the first time it is asked for. A stroke calls
 * detachForPainting, writes through paintTarget and then calls markEdited, which drops the cached
 * bytes; detaching alone keeps them, as the copy has the same pixels.
 */
#include "gradient/MaskStore.h"

#include <algorithm>
#include <cstring>

namespace {

const QString KeyMask = QStringLiteral("mask");
const QString KeyChannel = QStringLiteral("maskCh");
const QString KeyWidth = QStringLiteral("maskW");
const QString KeyHeight = QStringLiteral("maskH");

cv::Mat fullMask(int width, int height)
{
    return cv::Mat(height, width, CV_8UC1, cv::Scalar(255));
}

} // namespace

void MaskStore::initMasks(int width, int height)
{
    m_masks.clear();
    m_undoBytes.clear();
    // A zero or negative side ends with empty lists, so hasChannel fails for any channel and
    // isValid is false.
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    if (m_width == 0 || m_height == 0)
        return;
    for (int i = 0; i < MaskCount; ++i)
        m_masks.append(fullMask(m_width, m_height));
    // The new entries are null arrays, which undoState takes as "not built yet".
    m_undoBytes.resize(MaskCount);
}

bool MaskStore::isValid() const
{
    return m_masks.size() == MaskCount && m_width > 0 && m_height > 0;
}

bool MaskStore::hasChannel(int channel) const
{
    return channel >= 0 && channel < m_masks.size();
}

cv::Mat MaskStore::maskCopy(int channel) const
{
    return hasChannel(channel) ? m_masks.at(channel).clone() : cv::Mat();
}

void MaskStore::resetMask(int channel)
{
    if (!hasChannel(channel))
        return;
    // A new buffer rather than setTo: a render may still be reading the old one.
    m_masks[channel] = fullMask(m_width, m_height);
    markEdited(channel);
}

void MaskStore::resetAllMasks()
{
    for (int i = 0; i < m_masks.size(); ++i)
        resetMask(i);
}

void MaskStore::setMask(int channel, const cv::Mat &mask)
{
    if (!hasChannel(channel) || mask.type() != CV_8UC1 || mask.cols != m_width
        || mask.rows != m_height)
        return;
    m_masks[channel] = mask;
    markEdited(channel);
}

cv::Mat MaskStore::detachForPainting(int channel)
{
    if (!hasChannel(channel) || m_masks.at(channel).empty())
        return {};
    // This header holds a reference, so the old pixels outlive their replacement in the list.
    cv::Mat old = m_masks.at(channel);
    m_masks[channel] = old.clone();
    return old;
}

cv::Mat MaskStore::paintTarget(int channel) const
{
    return hasChannel(channel) ? m_masks.at(channel) : cv::Mat();
}

void MaskStore::markEdited(int channel)
{
    if (channel >= 0 && channel < m_undoBytes.size())
        m_undoBytes[channel] = QByteArray();
}

QVariantMap MaskStore::undoState(int channel) const
{
    if (!isValid() || !hasChannel(channel))
        return {};
    const cv::Mat &mask = m_masks.at(channel);
    if (mask.empty())
        return {};
    QByteArray &bytes = m_undoBytes[channel];
    if (bytes.isNull()) {
        const qsizetype rowBytes = mask.cols;
        bytes.resize(rowBytes * mask.rows);
        // Row by row, because a matrix taken by setMask may have padding: with 5 columns and a
        // step of 8, row 2 starts at byte 16 there but at byte 10 here.
        for (int y = 0; y < mask.rows; ++y)
            std::memcpy(bytes.data() + y * rowBytes, mask.ptr(y), size_t(rowBytes));
    }
    return {{KeyMask, bytes}, {KeyChannel, channel}, {KeyWidth, mask.cols}, {KeyHeight, mask.rows}};
}

bool MaskStore::restoreUndoState(const QVariantMap &state)
{
    if (!isValid() || !state.contains(KeyMask))
        return false;
    const QByteArray bytes = state.value(KeyMask).toByteArray();
    // A state without a channel yields -1, which hasChannel rejects.
    const int channel = state.value(KeyChannel, -1).toInt();
    const int width = state.value(KeyWidth).toInt();
    const int height = state.value(KeyHeight).toInt();
    // A state taken for an earlier image of another size would not fit this one.
    if (!hasChannel(channel) || width != m_width || height != m_height
        || bytes.size() != qsizetype(width) * height)
        return false;
    // A newly allocated matrix has no gaps between rows, so one memcpy fills it.
    cv::Mat mask(height, width, CV_8UC1);
    std::memcpy(mask.data, bytes.constData(), size_t(bytes.size()));
    m_masks[channel] = mask;
    // The restored bytes are exactly the state's: keep sharing them.
    m_undoBytes[channel] = bytes;
    return true;
}
