/*
 * Stores the palette library as versioned JSON and recovers what it can when reading it back. When
 * the contents are faulty, load renames the original to a free backup name, so that a later save
 * cannot overwrite it. open runs load on m_path and keeps two results: m_writable, whether this
 * run may write, and m_written, the bytes the file is known to hold. store consults both, to stay
 * off a file that could not be read or set aside and to skip writes that would change nothing, so
 * open has to come first.
 */
#include "tools/PaletteLibraryFile.h"

#include "core/AtomicFileWriter.h"
#include "core/RegularFile.h"
#include "core/SettingsManager.h"
#include "tools/HarmonyPalette.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <optional>

namespace {

// Shared by decode and encode, so that both use the same key.
const QString PalettesKey = QStringLiteral("palettes");

// A missing key gives the fallback, which is not checked against the range. A value of the wrong
// type or outside low to high, bounds included, gives nothing, so callers can tell absent from
// bad.
std::optional<double> number(const QJsonObject &object, const QString &key, double fallback,
                             double low, double high)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return fallback;
    if (!value.isDouble() || !std::isfinite(value.toDouble()) || value.toDouble() < low
        || value.toDouble() > high)
        return std::nullopt;
    return value.toDouble();
}

// A missing key means a ratio of 1 for each node. A list that is present needs exactly count
// finite entries, none negative; there is no upper limit.
std::optional<QList<double>> ratios(const QJsonObject &object, const QString &key, int count)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return QList<double>(count, 1.0);
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != count)
        return std::nullopt;
    QList<double> result;
    for (const QJsonValue &item : array) {
        if (!item.isDouble() || !std::isfinite(item.toDouble()) || item.toDouble() < 0.0)
            return std::nullopt;
        result.append(item.toDouble());
    }
    return result;
}

// One palette as the wheel could load it, or nothing: a bad value anywhere spoils the palette,
// since the wheel takes stored nodes as they are.
std::optional<SavedPalette> paletteFrom(const QJsonValue &value, bool *unnamed)
{
    // toObject and toArray return empty containers for a value of another type, so the type can be
    // checked after converting.
    const QJsonObject object = value.toObject();
    const QJsonArray nodes = object.value(QStringLiteral("nodes")).toArray();
    if (!value.isObject() || nodes.size() < HarmonyPalette::MinNodes
        || nodes.size() > HarmonyPalette::MaxNodes)
        return std::nullopt;
    SavedPalette palette;
    const QJsonValue name = object.value(QStringLiteral("name"));
    if (!name.isUndefined() && !name.isString())
        return std::nullopt;
    palette.name = name.toString();
    // A blank name is not damage. The flag makes open leave m_written empty, so the next store
    // writes the names given since.
    if (palette.name.trimmed().isEmpty())
        *unnamed = true;
    for (const QJsonValue &item : nodes) {
        const QJsonObject node = item.toObject();
        // The fallback of -1 lies outside the accepted range, so it can only mean a missing key,
        // which the test below rejects. Node coordinates have no default, unlike the settings
        // further down.
        const auto h = number(node, QStringLiteral("h"), -1.0, 0.0, 360.0);
        const auto s = number(node, QStringLiteral("s"), -1.0, 0.0, 1.0);
        const auto v = number(node, QStringLiteral("v"), -1.0, 0.0, 1.0);
        if (!item.isObject() || !h || !s || !v || *h < 0.0 || *s < 0.0 || *v < 0.0)
            return std::nullopt;
        // A missing or non-boolean flag reads as false and does not spoil the palette.
        palette.nodes.append(WheelNode {*h, *s, *v, node.value(QStringLiteral("base")).toBool(),
                                        node.value(QStringLiteral("locked")).toBool()});
    }
    const int count = int(palette.nodes.size());
    const auto sRatios = ratios(object, QStringLiteral("sRatios"), count);
    const auto vRatios = ratios(object, QStringLiteral("vRatios"), count);
    // JSON numbers arrive as doubles, so 1.5 would pass the range check; the floor comparison
    // below rejects it before the conversion to int.
    const auto master = number(object, QStringLiteral("masterIdx"), 0, 0, count - 1);
    // Custom serves as the highest rule value here, so a rule numbered above it would make its
    // palettes count as damaged.
    const auto rule = number(object, QStringLiteral("rule"), int(HarmonyRule::Custom), 0,
                             int(HarmonyRule::Custom));
    const auto angleA = number(object, QStringLiteral("angleA"), 30.0, 0.0, 360.0);
    const auto angleB = number(object, QStringLiteral("angleB"), 20.0, 0.0, 360.0);
    if (!sRatios || !vRatios || !master || !rule || !angleA || !angleB
        || *master != std::floor(*master) || *rule != std::floor(*rule))
        return std::nullopt;
    palette.sRatios = *sRatios;
    palette.vRatios = *vRatios;
    palette.masterIdx = int(*master);
    palette.rule = int(*rule);
    palette.angleA = *angleA;
    palette.angleB = *angleB;

    const QJsonValue order = object.value(QStringLiteral("displayOrder"));
    // Together with the size check below, this admits only a permutation of the node indexes: for
    // three nodes 2, 0, 1 passes, while 2, 0, 0 fails on the repeat and 2, 0 on the size.
    QList<bool> seen(count, false);
    for (const QJsonValue &item : order.toArray()) {
        // toInt also gives -1 for a fraction such as 1.5, so the range test catches that too.
        const int n = item.toInt(-1);
        if (!item.isDouble() || n < 0 || n >= count || seen.at(n))
            return std::nullopt;
        seen[n] = true;
        palette.displayOrder.append(n);
    }
    // Without the key the nodes show in their own order; a key that is present has to list every
    // node.
    if (order.isUndefined()) {
        for (int n = 0; n < count; ++n)
            palette.displayOrder.append(n);
    } else if (palette.displayOrder.size() != count) {
        return std::nullopt;
    }
    return palette;
}

// Writes the keys that paletteFrom reads. A field added on one side only would be lost on the next
// save or never filled.
QJsonObject paletteObject(const SavedPalette &palette)
{
    QJsonArray nodes;
    for (const WheelNode &node : palette.nodes)
        nodes.append(QJsonObject {{QStringLiteral("h"), node.h},
                                  {QStringLiteral("s"), node.s},
                                  {QStringLiteral("v"), node.v},
                                  {QStringLiteral("base"), node.base},
                                  {QStringLiteral("locked"), node.locked}});
    QJsonArray sRatios, vRatios, order;
    for (double ratio : palette.sRatios)
        sRatios.append(ratio);
    for (double ratio : palette.vRatios)
        vRatios.append(ratio);
    for (int n : palette.displayOrder)
        order.append(n);
    return {
        {QStringLiteral("name"), palette.name},    {QStringLiteral("nodes"), nodes},
        {QStringLiteral("sRatios"), sRatios},      {QStringLiteral("vRatios"), vRatios},
        {QStringLiteral("displayOrder"), order},   {QStringLiteral("masterIdx"), palette.masterIdx},
        {QStringLiteral("rule"), palette.rule},    {QStringLiteral("angleA"), palette.angleA},
        {QStringLiteral("angleB"), palette.angleB}};
}

} // namespace

QString PaletteLibraryFile::defaultPath()
{
    // Placed in the folder of the settings store, so the library follows wherever that path
    // points.
    return QFileInfo(SettingsManager::storePath()).dir().filePath(QStringLiteral("palettes.json"));
}

PaletteLibraryFile::Decoded PaletteLibraryFile::decode(const QByteArray &bytes)
{
    Decoded result;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // An empty file does not parse either, so it takes this branch.
    if (document.isNull()) {
        result.problem = tr("JSON 格式错误：%1").arg(error.errorString());
        return result;
    }
    const QJsonValue list = document.object().value(PalettesKey);
    // A file without a version number counts as version 1.
    const int version = document.object().value(QStringLiteral("version")).toInt(1);
    if (!document.isObject() || !list.isArray()) {
        result.problem = tr("不是色组库文件");
        return result;
    }
    if (version > Version) {
        // A later version may hold what this one would drop on the next save.
        result.problem = tr("文件来自更新的版本");
        return result;
    }
    // A bad palette costs only itself: the others keep their order, and the count ends up in
    // problem, which makes load set the original aside.
    int damaged = 0;
    for (const QJsonValue &item : list.toArray()) {
        const std::optional<SavedPalette> palette = paletteFrom(item, &result.unnamed);
        if (palette)
            result.palettes.append(*palette);
        else
            ++damaged;
    }
    // Surplus palettes are cut from the end of the list, unlike PaletteLibrary::append, which
    // drops from the front. Damage takes precedence in the message, but either problem makes load
    // keep the original file, so the palettes cut here remain in the backup.
    const int extra = std::max(0, int(result.palettes.size()) - HarmonyPalette::MaxSavedPalettes);
    result.palettes.resize(result.palettes.size() - extra);
    if (damaged > 0)
        result.problem = tr("%1 个色组已损坏").arg(damaged);
    else if (extra > 0)
        result.problem = tr("色组多于 %1 个").arg(HarmonyPalette::MaxSavedPalettes);
    return result;
}

QByteArray PaletteLibraryFile::encode(const QList<SavedPalette> &palettes)
{
    QJsonArray list;
    for (const SavedPalette &palette : palettes)
        list.append(paletteObject(palette));
    const QJsonObject document {{QStringLiteral("version"), Version}, {PalettesKey, list}};
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

QString PaletteLibraryFile::freeBackupName(const QString &path)
{
    QString name = path + QStringLiteral(".bak");
    // Tries .bak, then .bak2, .bak3 and so on. exists() follows links and is false for a dangling
    // one, so links are tested separately to keep their names from being taken.
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = path + QStringLiteral(".bak%1").arg(n);
    return name;
}

PaletteLibraryFile::Load PaletteLibraryFile::load(const QString &path)
{
    Load result;
    const QFileInfo info(path);
    // Nothing at the path is an ordinary first start and gives an empty result without a message.
    // A dangling link counts as something there.
    if (!info.exists() && !info.isSymLink())
        return result;
    const QString kind = RegularFile::kindProblem(path);
    if (!kind.isEmpty()) {
        // Not ours to move: a folder or a FIFO someone put there stays, and stays unwritten.
        result.writable = false;
        result.message = tr("色组库 %1 %2；本次运行不保存色组").arg(path, kind);
        return result;
    }
    Decoded decoded;
    // An oversized file is treated like damaged contents and goes to the backup step, whereas a
    // reason from opening or reading leaves the file in place and turns writing off.
    if (info.size() > MaxFileBytes) {
        decoded.problem = tr("文件过大");
    } else {
        QFile file;
        QString reason;
        QByteArray bytes;
        if (RegularFile::open(path, file, MaxFileBytes, &reason)) {
            // The bound on the read holds even if the file grows after its size was checked.
            bytes = file.read(MaxFileBytes + 1);
            if (file.error() != QFileDevice::NoError)
                reason = file.errorString();
        }
        if (!reason.isEmpty()) {
            // Unreadable now (permissions, an I/O error) is not damaged: it stays where it is.
            result.writable = false;
            result.message = tr("色组库 %1 无法读取（%2）；本次运行不保存色组").arg(path, reason);
            return result;
        }
        decoded = decode(bytes);
    }
    // Taken over before the problem is looked at, so recovered palettes reach the caller even when
    // the backup step fails.
    result.palettes = decoded.palettes;
    result.unnamed = decoded.unnamed;
    if (decoded.problem.isEmpty())
        return result;
    const QString &problem = decoded.problem;
    const QString backup = freeBackupName(path);
    // The original must be out of the way before anything is saved to this path. If it cannot be
    // moved, writing is turned off, since a save would replace the only copy.
    if (!QFile::rename(path, backup)) {
        result.writable = false;
        result.message
            = tr("色组库 %1 无法读取（%2），也无法另存；本次运行不保存色组").arg(path, problem);
        return result;
    }
    result.keptAs = backup;
    result.message
        = tr("色组库 %1 无法完整读取（%2），原文件已另存为 %3").arg(path, problem, backup);
    if (!result.palettes.isEmpty())
        result.message += QLatin1Char(' ') + tr("已读出的色组：%1").arg(result.palettes.size());
    return result;
}

// Writes to the given path without consulting or updating m_writable and m_written, which only
// open and store use.
bool PaletteLibraryFile::save(const QString &path, const QList<SavedPalette> &palettes,
                              QString *error)
{
    return AtomicFileWriter::write(path, encode(palettes), error);
}

PaletteLibraryFile::Load PaletteLibraryFile::open()
{
    const Load loaded = load(m_path);
    m_writable = loaded.writable;
    // A file read whole needs no write until something changes; otherwise the next store
    // writes (names given to an old library, what was recovered from a damaged one).
    m_written = loaded.writable && loaded.message.isEmpty() && !loaded.unnamed
        ? encode(loaded.palettes)
        : QByteArray();
    return loaded;
}

bool PaletteLibraryFile::store(const QList<SavedPalette> &palettes, QString *error)
{
    const QByteArray bytes = encode(palettes);
    // True here means there is no error to report, not that bytes were written: with writing off
    // the list stays in memory, and load has already put that in its message. Comparing bytes
    // works because encode gives the same output for the same list.
    if (!m_writable || bytes == m_written)
        return true;
    if (!AtomicFileWriter::write(m_path, bytes, error))
        return false;
    // Updated only after a successful write, so a failed store is tried again on the next call
    // even if the list has not changed.
    m_written = bytes;
    return true;
}
