#pragma once

#include "gradient/ColorStop.h"
#include "gradient/GradientInterpolation.h"

#include <QImage>
#include <QList>
#include <QMutex>
#include <QString>

#include <opencv2/core.hpp>

#include <array>
#include <vector>

// Intermediates that stay valid while one image is rendered at one working size. Each render
// kind (preview, full resolution) owns one; a render only ever touches its own, under its lock.
struct GradientRenderCache
{
    QString imagePath; // empty: nothing cached
    int rows = 0;
    int cols = 0;
    quint64 sourceHash = 0; // fingerprint of the decoded image the entries come from
    cv::Mat grey; // CV_8UC1
    // CV_8UC3, the library's 8-bit HSV (H 0..179). Saturation (S / 255) and hue in degrees
    // (H x 2) are derived from it per pixel rather than kept as float copies.
    cv::Mat hsv;
    QList<QList<ColorStop>> channelStops;
    GradientInterpolation channelInterpolation = GradientInterpolation::Rgb;
    // Per hue channel the look-up table its mapped image comes from; the mapped image is
    // the grey image through this table, read per pixel instead of being stored.
    std::array<cv::Mat, 8> channelLuts;

    // Preview renders keep their downscaled working image and downscaled masks, so that a
    // slider move does not touch the full-resolution data again.
    cv::Mat working;
    struct ScaledMask
    {
        // Holds the full-size buffer, so that its address cannot be reused by another
        // mask while this entry remembers it.
        cv::Mat source;
        quint64 hash = 0;
        quint64 editRevision = 0; // maskEditRevision() when the hash was last checked
        cv::Mat scaled;
    };
    std::vector<ScaledMask> scaledMasks;

    // Result images kept for the next render of the same size: a large fresh buffer costs
    // a page fault per 4 KB, more than the render itself. Only a buffer no one else holds
    // any longer is written again. Two, because the page still shows the previous result
    // while the next one is drawn.
    std::array<QImage, 2> outputs;

    // Forgets the image's entries; keeps the result buffers.
    void clear();

    // Makes the cache belong to imagePath at the given working size and source fingerprint,
    // emptying it when it belonged to anything else.
    void rekey(const QString &path, const cv::Size &size, quint64 hash);

    // A result image of cols x rows owned by the cache alone, so that writing it changes no
    // image handed out before; null when no memory is left for one. Buffers of another size
    // go: the image changed, and a larger one must not outlive it.
    QImage *resultBuffer(int cols, int rows);

    // The masks at the working size. Previews keep their downscaled masks here and read a
    // full-size mask again only when it is a new buffer or an edit was announced since.
    QList<cv::Mat> workingMasks(const QList<cv::Mat> &masks, const cv::Size &size, bool isFullRes);

    // The process-wide cache of one render kind, and the lock its renders hold while they use
    // it. One scheduler never runs two renders of a kind at once, but two mappers could.
    static GradientRenderCache &forKind(bool isFullRes);
    static QMutex &mutexForKind(bool isFullRes);
    // Empties both caches, result buffers included; waits for renders in progress.
    static void releaseAll();
    // Empties each cache that belongs to an image other than keepPath, waiting for a render in
    // progress; a cache already re-keyed to keepPath stays.
    static void releaseAllBut(const QString &keepPath);

    // Masks are painted in place; the counter tells previews when to look at them again.
    static void noteMasksEdited();
    static quint64 maskEditRevision();

    // Last content fingerprint a render saw for a path, so that a preview reusing its
    // downscaled copy notices when the file behind the path was replaced.
    static void publishSource(const QString &path, quint64 hash);
    static bool sourceMatches(const QString &path, quint64 hash);
};
