#pragma once

#include <QByteArray>
#include <QList>
#include <QVariantMap>

#include <opencv2/core.hpp>

// The nine brush masks of the gradient page, one per page channel (0 = global, 1-8 = hue
// channels), each an 8-bit single-channel image of the loaded image's size; 255 lets the
// channel act fully, 0 not at all.
//
// A buffer handed out through masks() may be read by a render on a worker thread, so the store
// never writes into a buffer it has handed out: resets and undo install new matrices, and a
// stroke paints into a fresh copy it takes when it begins (see MaskStroke).
class MaskStore
{
public:
    static constexpr int MaskCount = 9;

    void initMasks(int width, int height);
    bool isValid() const;
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Deep copy; empty for a channel outside 0-8 or beyond the list.
    cv::Mat maskCopy(int channel) const;
    void resetMask(int channel);
    void resetAllMasks();
    // Replaces one mask; ignored unless the matrix is 8-bit single-channel of the store's size.
    // The store takes the buffer as it is: the caller must not write into it afterwards.
    void setMask(int channel, const cv::Mat &mask);
    // The list as a render takes it: entry 0 global, entries 1-8 the hue channels.
    const QList<cv::Mat> &masks() const { return m_masks; }

    // The mask a stroke paints into: replaced by a private copy first, so that a render still
    // reading the old buffer never sees half a stroke. Returns the old buffer, which nobody
    // writes any more (the stroke's snapshot). Empty when there is no such mask.
    cv::Mat detachForPainting(int channel);
    // A header on the mask's buffer, for the stroke that detached it to write through; empty
    // when there is no such mask.
    cv::Mat paintTarget(int channel) const;
    // Called after pixels of a mask changed in place.
    void markEdited(int channel);

    // What the page's undo state keeps of a mask: "mask" (raw bytes, row by row), "maskCh",
    // "maskW", "maskH". Empty while the store is invalid or the channel is unknown. The bytes
    // are shared between states as long as the mask does not change, so undo steps that leave
    // the masks alone cost no copy.
    QVariantMap undoState(int channel) const;
    // Puts back a mask from undoState; false (and nothing changed) when the state holds no
    // mask, its channel is unknown or its size does not match the store.
    bool restoreUndoState(const QVariantMap &state);

private:
    bool hasChannel(int channel) const;

    QList<cv::Mat> m_masks;
    int m_width = 0;
    int m_height = 0;
    // Per channel the undo bytes of the mask as it is now; null once the mask changes.
    mutable QList<QByteArray> m_undoBytes;
};
