// Switching the interface language at run time, on the GUI thread, in a shown main window whose
// photo page holds ten photos with their colours extracted.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_language
//
// BM_SwitchLanguage: the switch itself, English and Japanese in turn: catalogue loaded and
// installed, choice stored, and every widget's texts re-read (all before the call returns).
// BM_SwitchLanguageAndRepaint: the same followed by the layout and paint work the new texts
// cause, until the event queue is empty.
#include "app/MainWindow.h"
#include "core/SettingsManager.h"
#include "core/TranslationManager.h"
#include "photo/ImageCard.h"
#include "photo/PhotoColorModule.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "WidgetBenchmarkMain.h"

namespace {

constexpr int PhotoCount = 10;

QStringList writePhotos(const QTemporaryDir &dir)
{
    QStringList paths;
    for (int i = 0; i < PhotoCount; ++i) {
        QImage image(1600, 1067, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, image.width(), image.height());
        gradient.setColorAt(0, QColor::fromHsv(i * 36, 200, 230));
        gradient.setColorAt(0.5, QColor::fromHsv((i * 36 + 120) % 360, 120, 140));
        gradient.setColorAt(1, QColor::fromHsv((i * 36 + 240) % 360, 220, 60));
        painter.fillRect(image.rect(), gradient);
        painter.end();
        const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
        image.save(path, "JPEG", 90);
        paths << path;
    }
    return paths;
}

bool allCardsDone(const PhotoColorModule &page)
{
    const QList<ImageCard *> cards = page.cards();
    return cards.size() == PhotoCount
        && std::all_of(cards.cbegin(), cards.cend(),
                       [](ImageCard *c) { return c->hasThumbnail() && !c->colors().isEmpty(); });
}

struct Session
{
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;

    bool open()
    {
        TranslationManager::instance().switchLanguage(QStringLiteral("en"));
        window = std::make_unique<MainWindow>();
        window->resize(1366, 768);
        window->show();
        PhotoColorModule *page = window->photoModule();
        page->addFiles(writePhotos(dir));
        // The cards whose extraction has not started (scrolled out of view) start here.
        QElapsedTimer waited;
        waited.start();
        while (!allCardsDone(*page) && waited.elapsed() < 60000) {
            for (ImageCard *card : page->cards()) {
                if (!card->extractionStarted())
                    card->startExtraction();
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        QCoreApplication::processEvents();
        return allCardsDone(*page);
    }
};

template<bool Repaint> void switchLanguage(benchmark::State &state)
{
    // Every switch stores the language; leave the user's choice as it was.
    const QString stored = SettingsManager::instance().language();
    Session session;
    if (!session.open()) {
        SettingsManager::instance().setLanguage(stored);
        state.SkipWithError("the ten photos did not finish extracting");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        TranslationManager::instance().switchLanguage(round++ % 2 ? QStringLiteral("en")
                                                                  : QStringLiteral("ja"));
        if (Repaint)
            QCoreApplication::processEvents();
        else {
            state.PauseTiming();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
    SettingsManager::instance().setLanguage(stored);
}

void BM_SwitchLanguage(benchmark::State &state)
{
    switchLanguage<false>(state);
}

void BM_SwitchLanguageAndRepaint(benchmark::State &state)
{
    switchLanguage<true>(state);
}

} // namespace

BENCHMARK(BM_SwitchLanguage)->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(3);
BENCHMARK(BM_SwitchLanguageAndRepaint)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(3);

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
