// A large block freed and asked for again must come back without touching fresh pages: on glibc
// that is what the tuning is for, and without it every such block is mapped and faulted anew.
#include "core/AllocatorTuning.h"

#include <QTest>

#include <cstdlib>
#include <cstring>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#endif

#include "SanitizerBuild.h"

namespace {

#ifdef Q_OS_LINUX
long pageFaults()
{
    rusage usage {};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}
#endif

// Page faults taken while a block of the given size is allocated, filled and freed.
long faultsToFill(size_t bytes)
{
#ifdef Q_OS_LINUX
    const long before = pageFaults();
    auto *block = static_cast<volatile char *>(std::malloc(bytes));
    if (!block)
        return -1;
    std::memset(const_cast<char *>(block), 7, bytes);
    const char last = block[bytes - 1];
    std::free(const_cast<char *>(block));
    return last == 7 ? pageFaults() - before : -1;
#else
    Q_UNUSED(bytes);
    return -1;
#endif
}

} // namespace

class tst_AllocatorTuning : public QObject
{
    Q_OBJECT

private slots:
    void largeFreedBlocksAreReused_data();
    void largeFreedBlocksAreReused();
};

void tst_AllocatorTuning::largeFreedBlocksAreReused_data()
{
    QTest::addColumn<int>("megabytes");
    QTest::newRow("12 MP photo, above the default 32 MB mapping threshold") << 36;
    QTest::newRow("24 MP photo") << 72;
}

void tst_AllocatorTuning::largeFreedBlocksAreReused()
{
#if !defined(__GLIBC__) || !defined(Q_OS_LINUX) || defined(TINZEL_UNDER_ASAN)
    QSKIP("the tuning only acts on glibc's own allocator");
#endif
    QFETCH(int, megabytes);
    const size_t bytes = size_t(megabytes) << 20;
    const long pages = long(bytes / 4096);
    AllocatorTuning::keepLargeFreedBlocks();

    const long first = faultsToFill(bytes);
    QVERIFY(first >= 0);
    const long second = faultsToFill(bytes);
    QVERIFY(second >= 0);
    // Fresh memory faults in every page; a kept block faults in none, give or take bookkeeping.
    QVERIFY2(second < pages / 20,
             qPrintable(QStringLiteral("%1 faults for %2 pages").arg(second).arg(pages)));
}

QTEST_APPLESS_MAIN(tst_AllocatorTuning)
#include "tst_allocatortuning.moc"
