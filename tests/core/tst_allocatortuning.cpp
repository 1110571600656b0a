// A large block freed and asked for again must come back without touching fresh pages: on glibc
// that is what the tuning is for, and without it every such block is mapped and faulted anew.
// The small blocks a window is built from come from memory the system may back with huge pages.
#include "core/AllocatorTuning.h"

#include <QFile>
#include <QTest>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// The flags of the mapping holding address, as /proc/self/smaps lists them ("rd wr mr ... hg").
QByteArray mappingFlags(const void *address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly | QIODevice::Text))
        return QByteArray();
    const auto target = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    // Read whole: the file reports no size, so it never looks unfinished to line reads.
    const QList<QByteArray> lines = smaps.readAll().split('\n');
    for (const QByteArray &entry : lines) {
        const QByteArray line = entry.trimmed();
        const int dash = line.indexOf('-');
        const int space = line.indexOf(' ');
        if (dash > 0 && space > dash && line.left(dash).toULongLong(nullptr, 16) != 0) {
            const auto begin = std::uintptr_t(line.left(dash).toULongLong(nullptr, 16));
            const auto end
                = std::uintptr_t(line.mid(dash + 1, space - dash - 1).toULongLong(nullptr, 16));
            inside = begin <= target && target < end;
        } else if (inside && line.startsWith("VmFlags:")) {
            return line.mid(8).trimmed();
        }
    }
    return QByteArray();
}

} // namespace

class tst_AllocatorTuning : public QObject
{
    Q_OBJECT

private slots:
    void largeFreedBlocksAreReused_data();
    void largeFreedBlocksAreReused();
    void smallBlocksComeFromHugePageMemory();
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

void tst_AllocatorTuning::smallBlocksComeFromHugePageMemory()
{
#if !defined(__GLIBC__) || !defined(Q_OS_LINUX) || defined(TINZEL_UNDER_ASAN)
    QSKIP("the reserve only acts on glibc's own heap");
#endif
    QFile setting(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!setting.open(QIODevice::ReadOnly) || setting.readAll().contains("[never]"))
        QSKIP("this system has no transparent huge pages");
    AllocatorTuning::keepLargeFreedBlocks();
    QVERIFY(AllocatorTuning::reserveHugePageHeap(size_t(64) << 20));

    // Some 6 MB in blocks the size of widgets' private data: past the first, unaligned 2 MB
    // of the reserve, they lie in memory advised for huge pages.
    std::vector<char *> blocks;
    for (int i = 0; i < 24000; ++i) {
        blocks.push_back(static_cast<char *>(std::malloc(256)));
        QVERIFY(blocks.back());
        std::memset(blocks.back(), i & 0xff, 256);
    }
    const QByteArray flags = mappingFlags(blocks.back());
    for (char *block : blocks)
        std::free(block);
    QVERIFY2(flags.split(' ').contains("hg"), flags.constData());
}

QTEST_APPLESS_MAIN(tst_AllocatorTuning)
#include "tst_allocatortuning.moc"
