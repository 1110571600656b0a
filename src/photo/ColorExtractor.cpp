/*
 * Turns an image into a short palette with the share of each colour, on a pool of worker threads.
 * A request is answered from the cache or queued; the worker decodes the file, extracts the
 * palette, stores it and posts the signals back to the owner's thread. Extractor and workers meet
 * only in a shared, mutex-guarded state, so a worker can outlive the extractor. The palette comes
 * from clustering the reduced image in Lab by lightness band, picking well-scored colours that lie
 * apart, and then giving each sample to its nearest pick.
 */
#include "photo/ColorExtractor.h"

#include "core/LibraryGate.h"
#include "photo/AreaDownscale.h"
#include "photo/DecodeBudget.h"
#include "photo/ImageAlpha.h"
#include "photo/ImageCache.h"

#include <QHash>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace {

// Five bands of 20 cover L from 0 up to, but not including, 100.
constexpr int BandCount = 5;
constexpr float BandWidth = 20.0f;
constexpr int MinBandSamples = 10;
constexpr int ClustersPerBand = 3;
constexpr int MinGreedyPixels = 5;
constexpr int MinFillPixels = 3;
constexpr float MinDistanceSquared = 225.0f; // colours closer than 15 in Lab look the same

// Declared early because extractFromFile calls it before its definition at the end of the file.
QList<ColorInfo> extractPalette(const cv::Mat &image, int colorCount);

// One cluster centre in two forms: r, g, b are rounded to 8 bits and go into the palette, while
// the Lab values stay unrounded for measuring distances.
struct ClusterCandidate
{
    int r = 0, g = 0, b = 0;
    float labL = 0, labA = 0, labB = 0;
    double saturation = 0;
    double lightness = 0;
    int pixelCount = 0;
    double score = 0;
};

// Clusters the samples of one lightness band. Seeds this thread's generator itself, so the
// bands may run on any threads in any order and still give the same clusters.
std::vector<ClusterCandidate> clusterBand(const cv::Mat &samples, const std::vector<int> &indices,
                                          int band, int sampleCount)
{
    const int n = int(indices.size());
    // A band this thin offers no candidates, but its samples still count in the final shares.
    if (n < MinBandSamples)
        return {};
    cv::Mat data(n, 3, CV_32F);
    for (int i = 0; i < n; ++i) {
        const float *src = samples.ptr<float>(indices[size_t(i)]);
        float *dst = data.ptr<float>(i);
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
    }

    const int k = std::min(n, ClustersPerBand);
    cv::Mat labels, centers;
    cv::setRNGSeed(42 + band);
    // Keeps the most compact of three attempts, each ending after 100 iterations or once the
    // centres move by no more than 0.2.
    cv::kmeans(data, k, labels,
               cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 100, 0.2), 3,
               cv::KMEANS_PP_CENTERS, centers);

    std::vector<int> counts(size_t(k), 0);
    for (int i = 0; i < labels.rows; ++i) {
        const int label = labels.at<int>(i);
        if (label >= 0 && label < k)
            ++counts[size_t(label)];
    }

    // Turns k rows of three floats into k pixels of three channels, the form cvtColor needs.
    cv::Mat labCentres = centers.reshape(3, k);
    cv::Mat bgrCentres;
    cv::cvtColor(labCentres, bgrCentres, cv::COLOR_Lab2BGR);

    // Uses the sample count of the whole image, not of the band, so that scores from different
    // bands can be compared.
    const double logSamples = std::log(1.0 + sampleCount);
    std::vector<ClusterCandidate> candidates;
    candidates.reserve(size_t(k));
    for (int c = 0; c < k; ++c) {
        const cv::Vec3f bgr = bgrCentres.at<cv::Vec3f>(c);
        auto to8bit = [](float channel) {
            return std::clamp(int(std::round(double(channel) * 255.0)), 0, 255);
        };
        ClusterCandidate cand;
        cand.r = to8bit(bgr[2]);
        cand.g = to8bit(bgr[1]);
        cand.b = to8bit(bgr[0]);
        cand.labL = centers.at<float>(c, 0);
        cand.labA = centers.at<float>(c, 1);
        cand.labB = centers.at<float>(c, 2);
        cand.pixelCount = counts[size_t(c)];

        const double rf = cand.r / 255.0, gf = cand.g / 255.0, bf = cand.b / 255.0;
        const double maxC = std::max({rf, gf, bf});
        const double minC = std::min({rf, gf, bf});
        cand.lightness = (maxC + minC) / 2.0;
        // Greys are handled apart because for black and white the divisor below is zero.
        if (maxC - minC < 1e-6)
            cand.saturation = 0.0;
        else
            cand.saturation = (maxC - minC) / (1.0 - std::abs(2.0 * cand.lightness - 1.0));
        cand.saturation = std::clamp(cand.saturation, 0.0, 1.0);

        // The best possible score is 1: saturation 0.3, lightness 0.5 and every sample in one
        // cluster. The logarithm keeps small clusters in play: 100 of 10000 samples still earn
        // about half of the 0.4 for size.
        cand.score = 0.3 * (1.0 - 0.5 * std::abs(cand.saturation - 0.3))
            + 0.3 * (1.0 - 0.3 * std::abs(cand.lightness - 0.5))
            + 0.4 * std::log(1.0 + cand.pixelCount) / logSamples;
        candidates.push_back(cand);
    }
    return candidates;
}

// Left squared, to be compared with MinDistanceSquared; only the greedy value takes the root.
float labDistanceSquared(const ClusterCandidate &a, const ClusterCandidate &b)
{
    const float dl = a.labL - b.labL;
    const float da = a.labA - b.labA;
    const float db = a.labB - b.labB;
    return dl * dl + da * da + db * db;
}

// Picks up to colorCount candidates: the best one, then greedily the best-scored colours that
// are far from everything already taken, then anything left with a few samples.
std::vector<int> selectCandidates(const std::vector<ClusterCandidate> &ranked, int colorCount)
{
    // Needs a non-empty list sorted by falling score, since entry 0 is taken without any check.
    // The caller returns early when there are no candidates.
    const int total = int(ranked.size());
    std::vector<bool> taken(size_t(total), false);
    std::vector<int> chosen;
    chosen.push_back(0);
    taken[0] = true;

    while (int(chosen.size()) < colorCount && int(chosen.size()) < total) {
        int best = -1;
        double bestValue = -1.0;
        for (int i = 0; i < total; ++i) {
            if (taken[size_t(i)] || ranked[size_t(i)].pixelCount < MinGreedyPixels)
                continue;
            // Distance to the closest colour already chosen; one near neighbour is enough to rule
            // a candidate out.
            float minD2 = std::numeric_limits<float>::max();
            for (int t : chosen)
                minD2 = std::min(minD2, labDistanceSquared(ranked[size_t(i)], ranked[size_t(t)]));
            if (minD2 < MinDistanceSquared)
                continue;
            // Distance weighs more than score: 40 away with score 0.6 gives 44, while 20 away with
            // score 0.9 gives 28. On a tie the earlier, better-ranked candidate stays.
            const double value = std::sqrt(double(minD2)) * (ranked[size_t(i)].score + 0.5);
            if (value > bestValue) {
                bestValue = value;
                best = i;
            }
        }
        // Nothing left is both far enough away and large enough, so the fill pass below takes
        // over.
        if (best < 0)
            break;
        taken[size_t(best)] = true;
        chosen.push_back(best);
    }

    // Distance is ignored here, so similar colours may enter to reach the count. The result can
    // still be shorter than colorCount.
    for (int i = 0; i < total && int(chosen.size()) < colorCount; ++i) {
        if (!taken[size_t(i)] && ranked[size_t(i)].pixelCount >= MinFillPixels) {
            taken[size_t(i)] = true;
            chosen.push_back(i);
        }
    }
    return chosen;
}

} // namespace

// Held through a shared pointer by the extractor and by each request, so it lives until the last
// of them is gone.
struct ColorExtractor::State
{
    QMutex mutex; // guards everything below
    ColorExtractor *owner = nullptr; // null once the extractor is gone
    QHash<QString, QList<ColorInfo>> cache;
    QList<QString> cacheOrder; // insertion order, oldest first

    // Runs emitter on the owner's thread, unless the owner is gone by then.
    void post(const std::function<void(ColorExtractor *)> &emitter)
    {
        // Held until the call is queued, so the destructor cannot clear owner and go on destroying
        // the object in between. The mutex is not recursive: callers must have released it before
        // they post.
        QMutexLocker locker(&mutex);
        if (ColorExtractor *target = owner)
            QMetaObject::invokeMethod(
                target, [target, emitter] { emitter(target); }, Qt::QueuedConnection);
    }
};

// Carries its own copies of the arguments and the shared state, but no pointer to the extractor,
// so it can finish after the extractor is destroyed.
class ExtractionRunnable : public QRunnable
{
public:
    ExtractionRunnable(std::shared_ptr<ColorExtractor::State> state, const QString &imagePath,
                       int colorCount, const QRect &region)
        : m_state(std::move(state))
        , m_imagePath(imagePath)
        , m_colorCount(colorCount)
        , m_region(region)
    {
        // The pool deletes the runnable after run returns.
        setAutoDelete(true);
    }

    void run() override
    {
        ColorExtractor::runRequest(m_state, m_imagePath, m_colorCount, m_region);
    }

private:
    std::shared_ptr<ColorExtractor::State> m_state;
    QString m_imagePath;
    int m_colorCount;
    QRect m_region;
};

namespace {

// Pools of extractors destroyed while a request was running. Each is deleted once idle, checked
// whenever another pool retires; one still busy when the process ends is left to the exit.
void retirePool(QThreadPool *pool)
{
    static QMutex mutex;
    // Allocated once and never deleted, so no destructor touches the pools still listed when the
    // process ends.
    static auto *retired = new QList<QThreadPool *>;
    // Drops the requests that have not started; those already running carry on.
    pool->clear();
    QMutexLocker locker(&mutex);
    retired->append(pool);
    // Goes backwards so that removing an entry does not shift the ones still to be visited.
    for (qsizetype i = retired->size() - 1; i >= 0; --i) {
        QThreadPool *candidate = retired->at(i);
        // A zero timeout only asks whether the pool is idle. Deleting a busy pool would block, as
        // its destructor waits for its threads.
        if (candidate->waitForDone(0)) {
            retired->removeAt(i);
            delete candidate;
        }
    }
}

} // namespace

ColorExtractor::ColorExtractor(QObject *parent)
    : QObject(parent)
    , m_pool(new QThreadPool)
    , m_state(std::make_shared<State>())
{
    registerColorInfoMetaTypes();
    // Leaves one core free where there are several, and still gives one thread on a single core.
    m_pool->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
    m_state->owner = this;
}

// Clears owner first, so requests still running post nothing more, then hands the pool over to
// retirePool instead of waiting for them.
ColorExtractor::~ColorExtractor()
{
    {
        QMutexLocker locker(&m_state->mutex);
        m_state->owner = nullptr;
    }
    retirePool(m_pool);
}

// The region is added only when valid: "a.png|5" stands for the whole image, "a.png|5|10,20,30x40"
// for a part. Lookup and storing both build the key here, so they agree.
QString ColorExtractor::cacheKey(const QString &imagePath, int colorCount, const QRect &region)
{
    const QString key = QStringLiteral("%1|%2").arg(imagePath).arg(colorCount);
    if (!region.isValid())
        return key;
    return key
        + QStringLiteral("|%1,%2,%3x%4")
              .arg(region.x())
              .arg(region.y())
              .arg(region.width())
              .arg(region.height());
}

void ColorExtractor::extract(const QString &imagePath, int colorCount, const QRect &region)
{
    const QString key = cacheKey(imagePath, colorCount, region);
    {
        QMutexLocker locker(&m_state->mutex);
        const auto hit = m_state->cache.constFind(key);
        if (hit != m_state->cache.constEnd()) {
            // Copied under the lock, because a worker may change the hash and invalidate the
            // iterator as soon as the lock is released.
            const QList<ColorInfo> colors = hit.value();
            locker.unlock();
            // Callers may rely on the answer arriving after this call returns, as on a miss.
            QMetaObject::invokeMethod(
                this, [this, imagePath, colors] { emit extractionComplete(imagePath, colors); },
                Qt::QueuedConnection);
            return;
        }
    }
    // A miss is not recorded as pending, so two equal requests made close together may both run.
    m_pool->start(new ExtractionRunnable(m_state, imagePath, colorCount, region), 0);
}

void ColorExtractor::runRequest(const std::shared_ptr<State> &state, const QString &imagePath,
                                int colorCount, const QRect &region)
{
    // Runs on a pool thread, where an escaping exception would end the process; each one becomes
    // an extractionFailed signal instead.
    try {
        ImageCache::Problem problem = ImageCache::Problem::None;
        bool decoded = false;
        const QList<ColorInfo> colors
            = extractFromFile(imagePath, colorCount, &decoded, &problem, region);
        // Posted apart from the outcome and ahead of it, so a problem can precede either a palette
        // or a failure.
        if (problem != ImageCache::Problem::None) {
            state->post([imagePath, problem](ColorExtractor *owner) {
                emit owner->imageProblem(imagePath, problem);
            });
        }
        // Tells a file that did not load from one that yields no colours, such as a region outside
        // the picture; the latter completes with an empty list.
        if (!decoded) {
            const QString error = QStringLiteral("Failed to load image: %1").arg(imagePath);
            state->post([imagePath, error](ColorExtractor *owner) {
                emit owner->extractionFailed(imagePath, error);
            });
            return;
        }

        const QString key = cacheKey(imagePath, colorCount, region);
        {
            QMutexLocker locker(&state->mutex);
            // An equal request may have stored the key already. A second entry in the order list
            // would later evict the key too early.
            if (!state->cache.contains(key))
                state->cacheOrder.append(key);
            state->cache.insert(key, colors);
            // Evicts by age of insertion; a cache hit does not renew an entry. The lock ends with
            // this block, before the post below takes it again.
            while (state->cache.size() > CacheCapacity && !state->cacheOrder.isEmpty())
                state->cache.remove(state->cacheOrder.takeFirst());
        }
        state->post([imagePath, colors](ColorExtractor *owner) {
            emit owner->extractionComplete(imagePath, colors);
        });
    } catch (const std::exception &e) {
        const QString error
            = QStringLiteral("Extraction error: %1").arg(QString::fromLocal8Bit(e.what()));
        state->post([imagePath, error](ColorExtractor *owner) {
            emit owner->extractionFailed(imagePath, error);
        });
    } catch (...) {
        const QString error = QStringLiteral("Extraction error: %1").arg("unknown error");
        state->post([imagePath, error](ColorExtractor *owner) {
            emit owner->extractionFailed(imagePath, error);
        });
    }
}

// The memory ticket is taken before decoding and held until the return, so it spans the extraction
// too. decoded is set before any early return, as the caller always reads it.
QList<ColorInfo> ColorExtractor::extractFromFile(const QString &path, int colorCount, bool *decoded,
                                                 ImageCache::Problem *problem, const QRect &region)
{
    // Huge images take their turn rather than all their memory at once.
    const DecodeBudget::Ticket memory = DecodeBudget::reserve(DecodeBudget::imageBytes(path));
    // Read only: the matrix may be the cache's own.
    const cv::Mat image = ImageCache::instance().sharedForProcessing(path, problem);
    *decoded = !image.empty();
    const LibraryGate::Pass extracting;
    if (image.empty() || !extracting)
        return {};
    // Transparent pixels are no part of the picture.
    const cv::Mat picture = ImageAlpha::attach(image, path);
    // An invalid region, such as a default QRect, means the whole picture.
    if (!region.isValid())
        return extractPalette(picture, colorCount);
    // Clipped because OpenCV throws on a rectangle beyond the matrix. A region from x = -10, 30
    // wide, becomes x = 0, 20 wide.
    const QRect part = region.intersected(QRect(0, 0, picture.cols, picture.rows));
    if (part.isEmpty())
        return {};
    return extractPalette(picture(cv::Rect(part.x(), part.y(), part.width(), part.height())),
                          colorCount);
}

// Scales the longer side down to MaxWorkingSide and the other in proportion; smaller images are
// never enlarged. The minimum of 1 matters for thin strips: 1000 x 1 would otherwise round to a
// height of 0.
cv::Size ColorExtractor::workingSize(const cv::Size &size)
{
    const int longest = std::max(size.width, size.height);
    if (longest <= MaxWorkingSide)
        return size;
    const double scale = double(MaxWorkingSide) / longest;
    // std::round rounds halves away from zero: 1000 x 650 must become 250 x 163.
    return {std::max(1, int(std::round(size.width * scale))),
            std::max(1, int(std::round(size.height * scale)))};
}

namespace {

// OpenCV fills its Lab conversion tables on first use without a lock; two extractions starting
// together would both build them and one set leaks. Build them once, with the others waiting.
void prepareLabTables()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // A float pixel, because the extraction converts float images too.
        const cv::Mat pixel(1, 1, CV_32FC3, cv::Scalar::all(0.5));
        cv::Mat lab;
        cv::cvtColor(pixel, lab, cv::COLOR_BGR2Lab);
    });
}

// The colour channels of a BGRA image, and in visible the pixels that are not fully transparent
// (left empty when every pixel is visible, so such an image extracts exactly like its BGR part).
cv::Mat opaquePart(const cv::Mat &bgra, cv::Mat *visible)
{
    cv::Mat bgr, alpha;
    cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
    cv::extractChannel(bgra, alpha, 3);
    visible->release();
    // The mask is 255 wherever alpha is above 0, so a pixel with alpha 1 counts as much as an
    // opaque one.
    if (cv::countNonZero(alpha) < alpha.rows * alpha.cols)
        cv::compare(alpha, 0, *visible, cv::CMP_GT);
    return bgr;
}

// bgr reduced to size by averaging only its visible pixels, so that the colour under transparent
// pixels never bleeds into an edge; visibleOut marks the working pixels that cover any of them.
cv::Mat visibleWorkingImage(const cv::Mat &bgr, const cv::Mat &visible, const cv::Size &size,
                            cv::Mat *visibleOut)
{
    if (size == bgr.size()) {
        *visibleOut = visible;
        return bgr;
    }
    cv::Mat weights, colours;
    // Turns the mask values 255 and 0 into the weights 1 and 0.
    visible.convertTo(weights, CV_32F, 1.0 / 255.0);
    bgr.convertTo(colours, CV_32F);
    cv::Mat weighted;
    cv::Mat weights3;
    // Three equal channels, because multiply works channel by channel on matrices of the same
    // shape.
    cv::merge(std::vector<cv::Mat>(3, weights), weights3);
    cv::multiply(colours, weights3, weighted);
    cv::Mat sumColours, sumWeights;
    // Both averages run over the same cells, so their quotient is the mean of the visible pixels.
    // With one visible pixel of value 200 in a cell of four, the averages are 50 and 0.25, which
    // gives 200 again.
    cv::resize(weighted, sumColours, size, 0, 0, cv::INTER_AREA);
    cv::resize(weights, sumWeights, size, 0, 0, cv::INTER_AREA);

    cv::Mat working(size, CV_8UC3);
    // A matrix of its own, since the caller passes the same one as visible and visibleOut; the
    // result is assigned only after the last read.
    cv::Mat out(size, CV_8UC1);
    for (int y = 0; y < size.height; ++y) {
        const cv::Vec3f *c = sumColours.ptr<cv::Vec3f>(y);
        const float *w = sumWeights.ptr<float>(y);
        cv::Vec3b *dst = working.ptr<cv::Vec3b>(y);
        uchar *seen = out.ptr<uchar>(y);
        for (int x = 0; x < size.width; ++x) {
            // A cell without visible pixels has no weight to divide by. It is stored as black, and
            // visibleRows later leaves it out.
            const bool any = w[x] > 1e-6f;
            seen[x] = any ? 255 : 0;
            dst[x] = any ? cv::Vec3b(cv::saturate_cast<uchar>(c[x][0] / w[x]),
                                     cv::saturate_cast<uchar>(c[x][1] / w[x]),
                                     cv::saturate_cast<uchar>(c[x][2] / w[x]))
                         : cv::Vec3b();
        }
    }
    *visibleOut = out;
    return working;
}

// The rows of samples (one per working pixel, row-major) whose pixel is visible.
cv::Mat visibleRows(const cv::Mat &samples, const cv::Mat &visible)
{
    // Sized by the same non-zero test that the loop applies, so the rows fill exactly. A mask
    // without visible pixels gives zero rows, which the caller checks for.
    cv::Mat kept(cv::countNonZero(visible), samples.cols, samples.type());
    int row = 0;
    for (int y = 0; y < visible.rows; ++y) {
        const uchar *seen = visible.ptr<uchar>(y);
        for (int x = 0; x < visible.cols; ++x) {
            if (seen[x])
                samples.row(y * visible.cols + x).copyTo(kept.row(row++));
        }
    }
    return kept;
}

// The algorithm proper; throws on matrices it cannot work on and on library errors.
QList<ColorInfo> extractPalette(const cv::Mat &image, int colorCount)
{
    prepareLabTables();
    if (image.empty() || colorCount < 1)
        return {};

    // At first only a second header on the caller's pixels. The conversions below change the type
    // and so write to new memory, leaving a cached image untouched.
    cv::Mat bgr = image;
    cv::Mat visible; // which working pixels show anything; empty when all of them do
    if (image.type() == CV_8UC1)
        cv::cvtColor(image, bgr, cv::COLOR_GRAY2BGR);
    else if (image.type() == CV_8UC4)
        bgr = opaquePart(image, &visible);
    else if (image.type() != CV_8UC3)
        throw std::invalid_argument("unsupported matrix type " + cv::typeToString(image.type()));

    const cv::Size size = ColorExtractor::workingSize(bgr.size());
    cv::Mat working;
    if (!visible.empty())
        working = visibleWorkingImage(bgr, visible, size, &visible);
    else if (size != bgr.size())
        working = AreaDownscale::reduce(bgr, size);
    else
        working = bgr;

    cv::Mat floats, lab;
    // With floats from 0 to 1 the conversion gives L from 0 to 100, the scale that the bands and
    // the distance limit are set in. 8-bit Lab would be scaled differently.
    working.convertTo(floats, CV_32F, 1.0 / 255.0);
    cv::cvtColor(floats, lab, cv::COLOR_BGR2Lab);
    // Changing the number of rows in reshape requires continuous memory.
    if (!lab.isContinuous())
        lab = lab.clone();
    cv::Mat samples = lab.reshape(1, working.cols * working.rows); // one (L, a, b) per row
    if (!visible.empty())
        samples = visibleRows(samples, visible);
    const int sampleCount = samples.rows;
    if (sampleCount == 0)
        return {}; // nothing but transparency

    std::array<std::vector<int>, BandCount> bandIndices;
    for (int i = 0; i < sampleCount; ++i) {
        const float l = samples.ptr<float>(i)[0];
        for (int band = 0; band < BandCount; ++band) {
            // The lower limit belongs to the band and the upper one to the next: L = 40 goes into
            // band 2, not band 1.
            if (l >= band * BandWidth && l < (band + 1) * BandWidth) {
                bandIndices[size_t(band)].push_back(i);
                break;
            }
        }
    }

    // The bands are independent and each seeds its own thread's generator, so running them
    // in parallel gives exactly the sequential result. Largest band first: the k-means cost
    // grows with the sample count, and the big bands must not end up queued behind each other.
    std::array<int, BandCount> order;
    // Starts from band order, and the stable sort keeps that order among bands of equal size.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return bandIndices[size_t(a)].size() > bandIndices[size_t(b)].size();
    });
    std::array<std::vector<ClusterCandidate>, BandCount> bandCandidates;
    std::array<std::exception_ptr, BandCount> bandErrors;
    std::atomic<int> next {0};
    cv::parallel_for_(
        cv::Range(0, BandCount),
        [&](const cv::Range &range) {
            for (int stripe = range.start; stripe < range.end; ++stripe) {
                // The stripe number only counts the turns; the shared counter hands out the bands,
                // largest first. Five turns take five different bands, and each writes only its
                // own slots, so no lock is needed.
                const int band = order[size_t(next++)];
                try {
                    bandCandidates[size_t(band)]
                        = clusterBand(samples, bandIndices[size_t(band)], band, sampleCount);
                } catch (...) {
                    // Kept until all bands are done and rethrown on the calling thread, where the
                    // lowest band with an error wins.
                    bandErrors[size_t(band)] = std::current_exception();
                }
            }
        },
        BandCount);
    for (const std::exception_ptr &error : bandErrors)
        if (error)
            std::rethrow_exception(error);

    std::vector<ClusterCandidate> candidates;
    // Joined in band order, not in order of completion, so the sort below gets the same input on
    // each run.
    for (const auto &band : bandCandidates)
        candidates.insert(candidates.end(), band.begin(), band.end());
    if (candidates.empty())
        return {};

    std::sort(
        candidates.begin(), candidates.end(),
        [](const ClusterCandidate &a, const ClusterCandidate &b) { return a.score > b.score; });

    const std::vector<int> chosen = selectCandidates(candidates, colorCount);
    QList<ColorInfo> colors;
    colors.reserve(qsizetype(chosen.size()));
    for (int index : chosen) {
        const ClusterCandidate &c = candidates[size_t(index)];
        // This share is provisional, taken from the cluster size, and is replaced once the samples
        // are assigned.
        colors.append(ColorInfo::fromRgb(c.r, c.g, c.b, double(c.pixelCount) / sampleCount));
    }

    // Shares: every sample (also those outside every band) goes to its nearest chosen colour.
    const int chosenCount = int(colors.size());
    // Starts again from the rounded 8-bit colours, so that the shares belong to the colours
    // actually returned and not to the exact cluster centres.
    cv::Mat chosenBgr(1, chosenCount, CV_32FC3);
    for (int j = 0; j < chosenCount; ++j)
        chosenBgr.at<cv::Vec3f>(j)
            = cv::Vec3f(colors[j].b / 255.0f, colors[j].g / 255.0f, colors[j].r / 255.0f);
    cv::Mat chosenLab;
    cv::cvtColor(chosenBgr, chosenLab, cv::COLOR_BGR2Lab);
    std::vector<cv::Vec3f> centres(static_cast<size_t>(chosenCount));
    for (int j = 0; j < chosenCount; ++j)
        centres[size_t(j)] = chosenLab.at<cv::Vec3f>(j);

    std::vector<int> assigned(static_cast<size_t>(chosenCount), 0);
    for (int i = 0; i < sampleCount; ++i) {
        const float *p = samples.ptr<float>(i);
        int nearest = 0;
        float nearestD2 = std::numeric_limits<float>::max();
        for (int j = 0; j < chosenCount; ++j) {
            const cv::Vec3f &c = centres[size_t(j)];
            const float dl = p[0] - c[0];
            const float da = p[1] - c[1];
            const float db = p[2] - c[2];
            const float d2 = dl * dl + da * da + db * db;
            // On equal distance the colour chosen earlier keeps the sample.
            if (d2 < nearestD2) {
                nearestD2 = d2;
                nearest = j;
            }
        }
        ++assigned[size_t(nearest)];
    }
    // Each sample was counted exactly once, so the shares add up to 1 apart from rounding.
    for (int j = 0; j < chosenCount; ++j)
        colors[j].ratio = double(assigned[size_t(j)]) / sampleCount;

    // The palette is ordered by final share, which can differ from the order of choosing.
    std::sort(colors.begin(), colors.end(),
              [](const ColorInfo &a, const ColorInfo &b) { return a.ratio > b.ratio; });
    return colors;
}

} // namespace

// Works on the calling thread with a matrix already at hand, without the pool or the palette
// cache. Errors are logged and give an empty list, the same result as an image without usable
// colours.
QList<ColorInfo> ColorExtractor::extractColors(const cv::Mat &image, int colorCount)
{
    try {
        return extractPalette(image, colorCount);
    } catch (const std::exception &e) {
        qWarning("Colour extraction failed: %s", e.what());
    } catch (...) {
        qWarning("Colour extraction failed");
    }
    return {};
}
