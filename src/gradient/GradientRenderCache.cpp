/*
 * Keeps the intermediates of image renders between calls, in one process-wide cache and one lock
 * for each render kind. A render takes the lock from mutexForKind, gets the cache from forKind and
 * calls rekey, which empties it when path, size or fingerprint differ; only then may workingMasks
 * and resultBuffer reuse what is left. The mask edit counter and the source stamp live outside the
 * caches and are shared by both kinds: the counter is atomic and the stamp has its own mutex, so
 * neither needs a render lock.
 */
#include "gradient/GradientRenderCache.h"

#include "gradient/GradientMath.h"

#include <QMutexLocker>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <atomic>

namespace {

std::atomic<quint64> &maskEditCounter()
{
    // Starts at 1 because a new ScaledMask has editRevision 0: a fresh entry can then not pass for
    // one already checked.
    static std::atomic<quint64> counter {1};
    return counter;
}

struct SourceStamp
{
    QMutex mutex;
    QString path;
    quint64 hash = 0;
};

// The caches, their locks and the stamp are never destroyed: a render still running on its
// thread when the process ends must not find them gone.
SourceStamp &sourceStamp()
{
    static auto *stamp = new SourceStamp;
    return *stamp;
}

// Working masks of a preview: full-size masks are downscaled once and reused while their
// content is unchanged (masks are painted in place, so the buffer address alone proves nothing).
QList<cv::Mat> previewMasks(const QList<cv::Mat> &masks, const cv::Size &size,
                            GradientRenderCache &cache)
{
    QList<cv::Mat> out(masks.size());
    auto &scaled = cache.scaledMasks;
    scaled.resize(masks.size());
    // Read before any mask is hashed: an edit announced during the hashing raises the counter past
    // this value, so the next preview checks again instead of missing it.
    const quint64 revision = GradientRenderCache::maskEditRevision();
    // The size of the downscaled copy is not compared here. The entries are right only because
    // rekey drops them when the working size changes, so it must run first with the same size.
    const auto sameBuffer = [](const GradientRenderCache::ScaledMask &entry, const cv::Mat &m) {
        return !entry.scaled.empty() && entry.source.data == m.data && entry.source.size == m.size
            && entry.source.type() == m.type();
    };
    // Only masks that may have changed are read again: a new buffer, or an in-place edit
    // announced since the last check. Their fingerprints tell which ones really changed.
    std::vector<int> toCheck;
    for (int i = 0; i < masks.size(); ++i) {
        const cv::Mat &m = masks[i];
        if (!m.empty() && m.size() != size
            && !(sameBuffer(scaled[i], m) && scaled[i].editRevision == revision))
            toCheck.push_back(i);
    }
    std::vector<quint64> hashes(masks.size(), 0);
    // Each index in toCheck is distinct, so the threads write separate elements of hashes and need
    // no lock.
    cv::parallel_for_(cv::Range(0, int(toCheck.size())), [&](const cv::Range &range) {
        for (int k = range.start; k < range.end; ++k)
            hashes[toCheck[k]] = GradientMath::contentHash(masks[toCheck[k]]);
    });
    for (const int i : toCheck) {
        const cv::Mat &m = masks[i];
        auto &entry = scaled[i];
        // An announced edit makes every downscaled mask a candidate, but only real changes are
        // resized: if one of eight masks was painted, the other seven hash as before and merely
        // get the new revision.
        if (!sameBuffer(entry, m) || entry.hash != hashes[i]) {
            cv::resize(m, entry.scaled, size, 0, 0, cv::INTER_AREA);
            entry.source = m;
            entry.hash = hashes[i];
        }
        entry.editRevision = revision;
    }
    for (int i = 0; i < masks.size(); ++i) {
        const cv::Mat &m = masks[i];
        if (m.empty() || m.size() == size) {
            scaled[i] = {}; // nothing to downscale; let go of an earlier buffer
            out[i] = m;
        } else {
            // Shares its pixels with the cache entry, so it is to be read only, and while the
            // render lock is held.
            out[i] = scaled[i].scaled;
        }
    }
    return out;
}

QList<cv::Mat> fullSizeMasks(const QList<cv::Mat> &masks, const cv::Size &size)
{
    QList<cv::Mat> out;
    out.reserve(masks.size());
    for (const cv::Mat &m : masks) {
        // Masks that already fit are passed on without a pixel copy; others are resized again on
        // each call, as nothing is kept for full resolution.
        if (m.empty() || m.size() == size) {
            out.append(m);
            continue;
        }
        cv::Mat resized;
        cv::resize(m, resized, size, 0, 0, cv::INTER_AREA);
        out.append(resized);
    }
    return out;
}

} // namespace

void GradientRenderCache::clear()
{
    // Moved out first, because the assignment below replaces every member, the result buffers
    // included.
    std::array<QImage, 2> keep = std::move(outputs);
    *this = GradientRenderCache();
    outputs = std::move(keep);
}

void GradientRenderCache::rekey(const QString &path, const cv::Size &size, quint64 hash)
{
    if (imagePath == path && rows == size.height && cols == size.width && sourceHash == hash)
        return;
    // Must come before the new key is stored, since clear also resets the path, size and hash.
    clear();
    imagePath = path;
    rows = size.height;
    cols = size.width;
    sourceHash = hash;
}

QImage *GradientRenderCache::resultBuffer(int cols, int rows)
{
    std::array<QImage, 2> &kept = outputs; // kept[1] was handed out last
    for (QImage &buffer : kept) {
        if (buffer.size() != QSize(cols, rows))
            buffer = QImage();
    }
    // A null image does not count as detached, so empty slots fall through to the allocation.
    // While the first result is still shown, a second call allocates another; once the first is
    // let go, a third call finds it in kept[0], swaps it to kept[1] and returns it. Neither a new
    // nor a reused buffer is cleared, so the render has to write every pixel.
    for (int i : {1, 0}) {
        if (kept[i].isDetached()) {
            if (i == 0)
                std::swap(kept[0], kept[1]);
            return &kept[1];
        }
    }
    kept[0] = QImage(); // both still shown somewhere: the older one gives way
    std::swap(kept[0], kept[1]);
    kept[1] = QImage(cols, rows, QImage::Format_RGB888);
    return kept[1].isNull() ? nullptr : &kept[1];
}

QList<cv::Mat> GradientRenderCache::workingMasks(const QList<cv::Mat> &masks, const cv::Size &size,
                                                 bool isFullRes)
{
    return isFullRes ? fullSizeMasks(masks, size) : previewMasks(masks, size, *this);
}

GradientRenderCache &GradientRenderCache::forKind(bool isFullRes)
{
    static auto *previewCache = new GradientRenderCache;
    static auto *fullResCache = new GradientRenderCache;
    return isFullRes ? *fullResCache : *previewCache;
}

QMutex &GradientRenderCache::mutexForKind(bool isFullRes)
{
    static auto *previewMutex = new QMutex;
    static auto *fullResMutex = new QMutex;
    return isFullRes ? *fullResMutex : *previewMutex;
}

void GradientRenderCache::releaseAll()
{
    for (const bool isFullRes : {false, true}) {
        // Released at the end of each pass, so the two render locks are never held together here
        // and their order cannot cause a deadlock.
        QMutexLocker lock(&mutexForKind(isFullRes));
        forKind(isFullRes) = GradientRenderCache();
    }
}

void GradientRenderCache::releaseAllBut(const QString &keepPath)
{
    for (const bool isFullRes : {false, true}) {
        QMutexLocker lock(&mutexForKind(isFullRes));
        GradientRenderCache &cache = forKind(isFullRes);
        if (cache.imagePath != keepPath)
            cache = GradientRenderCache();
    }
}

void GradientRenderCache::noteMasksEdited()
{
    // Call this after painting: the release here pairs with the acquire in maskEditRevision, so a
    // thread that sees the new count also sees the pixels written before it.
    maskEditCounter().fetch_add(1, std::memory_order_acq_rel);
}

quint64 GradientRenderCache::maskEditRevision()
{
    return maskEditCounter().load(std::memory_order_acquire);
}

void GradientRenderCache::publishSource(const QString &path, quint64 hash)
{
    SourceStamp &s = sourceStamp();
    QMutexLocker lock(&s.mutex);
    s.path = path;
    s.hash = hash;
}

bool GradientRenderCache::sourceMatches(const QString &path, quint64 hash)
{
    SourceStamp &s = sourceStamp();
    QMutexLocker lock(&s.mutex);
    // Only the last published path is known, so any other path counts as matching. After
    // publishing ("a", 5), ("a", 5) and ("b", 6) match while ("a", 6) does not.
    return s.path != path || s.hash == hash;
}
