/*
 * Turns a gradient profile into JSON and back, and proposes names for new profile files. Absent
 * keys keep their defaults, but a present one of the wrong type or range ends the read, and the
 * result then carries a status and a key path instead of a profile. readFile checks size and file
 * errors and hands the bytes to read, which walks the document with one Reader and passes the
 * stops through GradientBarModel::conforming once no fault was found. The key names used for
 * writing and reading have to stay in step.
 */
#include "gradient/GradientProfileFile.h"

#include "core/AtomicFileWriter.h"
#include "core/RegularFile.h"
#include "gradient/GradientBarModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The interpolation key is written only for OKLab, so that a profile using the default reads
// the same everywhere and stays byte for byte what it always was.
const QString InterpolationKey = QStringLiteral("interpolation");
// Compared exactly when read, so another spelling or letter case is refused; files already written
// depend on these names.
const QString RgbName = QStringLiteral("RGB");
const QString OkLabName = QStringLiteral("OKLab");

// Alpha is not stored; readStops builds opaque colours from the three channels alone.
QJsonArray stopsToJson(const QList<ColorStop> &stops)
{
    QJsonArray array;
    for (const ColorStop &stop : stops) {
        array.append(QJsonObject {
            {QStringLiteral("pos"), stop.position},
            {QStringLiteral("r"), stop.color.red()},
            {QStringLiteral("g"), stop.color.green()},
            {QStringLiteral("b"), stop.color.blue()},
            {QStringLiteral("ep"), stop.endpoint},
        });
    }
    return array;
}

// Reads one object of a profile; the first fault ends the read with its key path.
class Reader
{
public:
    ProfileReadResult::Status status = ProfileReadResult::Ok;
    QString detail;

    // Records the fault only if none came before, and always returns false so that a reader can
    // report and leave in one statement. The path names the place in the file, such as
    // channels[2].stops[4].r.
    bool fail(ProfileReadResult::Status s, const QString &path)
    {
        if (status == ProfileReadResult::Ok) {
            status = s;
            detail = path;
        }
        return false;
    }

    bool readBool(const QJsonObject &object, const QString &key, const QString &path, bool *out)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined())
            return true; // keeps the default
        if (!value.isBool())
            return fail(ProfileReadResult::InvalidValue, path + key);
        *out = value.toBool();
        return true;
    }

    // Both bounds are inclusive. JSON has a single number type, so whole numbers are told by their
    // value: 50.0 passes as 50, while 50.5 and the string "50" are faults.
    bool readInt(const QJsonObject &object, const QString &key, const QString &path, int low,
                 int high, int *out)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined())
            return true;
        const double number = value.toDouble(std::nan(""));
        // The range is tested on the double, before the cast, as converting a value that int
        // cannot hold is undefined.
        if (!value.isDouble() || !std::isfinite(number) || number != std::floor(number)
            || number < low || number > high)
            return fail(ProfileReadResult::InvalidValue, path + key);
        *out = int(number);
        return true;
    }

    // On a fault *out may already hold the stops before it; read() then returns without the
    // profile, so they go nowhere.
    bool readStops(const QJsonObject &object, const QString &path, QList<ColorStop> *out)
    {
        const QJsonValue value = object.value(QStringLiteral("stops"));
        if (value.isUndefined())
            return true;
        const QString here = path + QStringLiteral("stops");
        if (!value.isArray())
            return fail(ProfileReadResult::InvalidValue, here);
        const QJsonArray array = value.toArray();
        if (array.size() > GradientProfileFile::MaxStops)
            return fail(ProfileReadResult::TooManyStops, here);
        out->reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QString at = here + QStringLiteral("[%1].").arg(i);
            // The path ends in a dot for the keys inside the entry; chopping it off names the
            // entry itself, as in global.stops[4].
            if (!array.at(i).isObject())
                return fail(ProfileReadResult::InvalidValue, at.chopped(1));
            const QJsonObject stopObject = array.at(i).toObject();
            ColorStop stop;
            stop.color = QColor(0, 0, 0);
            const QJsonValue pos = stopObject.value(QStringLiteral("pos"));
            if (!pos.isUndefined()) {
                const double p = pos.toDouble(std::nan(""));
                if (!pos.isDouble() || !std::isfinite(p) || p < 0.0 || p > 1.0)
                    return fail(ProfileReadResult::InvalidValue, at + QStringLiteral("pos"));
                stop.position = p;
            }
            // An absent channel counts as 0, so a stop with only r at 255 is pure red.
            int r = 0, g = 0, b = 0;
            if (!readInt(stopObject, QStringLiteral("r"), at, 0, 255, &r)
                || !readInt(stopObject, QStringLiteral("g"), at, 0, 255, &g)
                || !readInt(stopObject, QStringLiteral("b"), at, 0, 255, &b)
                || !readBool(stopObject, QStringLiteral("ep"), at, &stop.endpoint))
                return false;
            stop.color = QColor(r, g, b);
            out->append(stop);
        }
        return true;
    }

    bool readInterpolation(const QJsonObject &root, GradientInterpolation *out)
    {
        const QJsonValue value = root.value(InterpolationKey);
        if (value.isUndefined())
            return true;
        // A value that is no string becomes a null name, matches neither and ends in the same
        // fault as an unknown name.
        const QString name = value.isString() ? value.toString() : QString();
        if (name == RgbName)
            *out = GradientInterpolation::Rgb;
        else if (name == OkLabName)
            *out = GradientInterpolation::OkLab;
        else
            return fail(ProfileReadResult::InvalidValue, InterpolationKey);
        return true;
    }

    // An absent key leaves *out empty, so later reads from it find nothing and keep their
    // defaults.
    bool readObject(const QJsonObject &root, const QString &key, QJsonObject *out)
    {
        const QJsonValue value = root.value(key);
        if (value.isUndefined())
            return true;
        if (!value.isObject())
            return fail(ProfileReadResult::InvalidValue, key);
        *out = value.toObject();
        return true;
    }
};

} // namespace

// Channels are written in list order; their position is their only link to a page channel, as no
// number is stored with them.
QByteArray GradientProfileFile::write(const GradientProfile &profile)
{
    QJsonObject global {
        {QStringLiteral("stops"), stopsToJson(profile.globalStops)},
        {QStringLiteral("satInfluence"), profile.satInfluence},
        {QStringLiteral("colorStrength"), profile.colorStrength},
        {QStringLiteral("lumStrength"), profile.lumStrength},
    };
    QJsonArray channels;
    for (const ChannelProfile &channel : profile.channels) {
        channels.append(QJsonObject {
            {QStringLiteral("stops"), stopsToJson(channel.stops)},
            {QStringLiteral("satInfluence"), channel.satInfluence},
        });
    }
    QJsonObject root {
        {QStringLiteral("version"), 1},
        {QStringLiteral("hueMode"), profile.hueMode},
        {QStringLiteral("preserveHue"), profile.preserveHue},
        {QStringLiteral("global"), global},
        {QStringLiteral("channels"), channels},
    };
    if (profile.interpolation == GradientInterpolation::OkLab)
        root.insert(InterpolationKey, OkLabName);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool GradientProfileFile::writeFile(const QString &path, const GradientProfile &profile,
                                    QString *error)
{
    return AtomicFileWriter::write(path, write(profile), error);
}

// The checks run from cheap to costly: size, blank input, syntax, root type, then the keys. Input
// of exactly MaxFileBytes is still accepted.
ProfileReadResult GradientProfileFile::read(const QByteArray &json)
{
    ProfileReadResult result;
    if (json.size() > MaxFileBytes) {
        result.status = ProfileReadResult::TooLarge;
        return result;
    }
    if (json.trimmed().isEmpty()) {
        result.status = ProfileReadResult::Empty;
        return result;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        result.status = ProfileReadResult::NotJson;
        return result;
    }
    if (!document.isObject()) {
        result.status = ProfileReadResult::NotObject;
        return result;
    }
    const QJsonObject root = document.object();
    GradientProfile profile;
    Reader reader;
    QJsonObject global;
    // The chain stops at the first false, so nothing after a fault is read. The global object must
    // be fetched before its own keys; values go straight into profile, which starts out with the
    // defaults.
    const bool globalOk
        = reader.readBool(root, QStringLiteral("hueMode"), QString(), &profile.hueMode)
        && reader.readBool(root, QStringLiteral("preserveHue"), QString(), &profile.preserveHue)
        && reader.readInterpolation(root, &profile.interpolation)
        && reader.readObject(root, QStringLiteral("global"), &global)
        && reader.readStops(global, QStringLiteral("global."), &profile.globalStops)
        && reader.readInt(global, QStringLiteral("satInfluence"), QStringLiteral("global."), 0, 100,
                          &profile.satInfluence)
        && reader.readInt(global, QStringLiteral("colorStrength"), QStringLiteral("global."), 0,
                          100, &profile.colorStrength)
        && reader.readInt(global, QStringLiteral("lumStrength"), QStringLiteral("global."), 0, 100,
                          &profile.lumStrength);
    if (globalOk) {
        const QJsonValue channels = root.value(QStringLiteral("channels"));
        // An absent list is allowed and gives no channels, so merged() keeps all of current's;
        // anything else that is no array, null included, is a fault.
        if (!channels.isUndefined() && !channels.isArray()) {
            reader.fail(ProfileReadResult::InvalidValue, QStringLiteral("channels"));
        } else {
            // Entries past the eighth have no channel to go to and are not looked at.
            const QJsonArray array = channels.toArray();
            const qsizetype count
                = std::min<qsizetype>(array.size(), GradientProfile::ChannelCount);
            for (qsizetype i = 0; i < count; ++i) {
                const QString path = QStringLiteral("channels[%1]").arg(i);
                if (!array.at(i).isObject()) {
                    reader.fail(ProfileReadResult::InvalidValue, path);
                    break;
                }
                const QJsonObject object = array.at(i).toObject();
                ChannelProfile channel;
                if (!reader.readStops(object, path + QLatin1Char('.'), &channel.stops)
                    || !reader.readInt(object, QStringLiteral("satInfluence"),
                                       path + QLatin1Char('.'), 0, 100, &channel.satInfluence))
                    break;
                profile.channels.append(channel);
            }
        }
    }
    result.status = reader.status;
    result.detail = reader.detail;
    // The profile is copied to the result only past this point, so a failed read never hands out
    // half-read settings.
    if (!result.ok())
        return result;
    // The page's rules hold for imported gradients too: two end stops that cannot be removed,
    // and no gradient without stops.
    profile.globalStops = GradientBarModel::conforming(profile.globalStops);
    for (ChannelProfile &channel : profile.channels)
        channel.stops = GradientBarModel::conforming(channel.stops);
    result.profile = profile;
    return result;
}

ProfileReadResult GradientProfileFile::readFile(const QString &path)
{
    ProfileReadResult result;
    // The file name serves the failures raised here; read() starts a new result whose detail is a
    // key path or nothing.
    result.detail = QFileInfo(path).fileName();
    QFile file;
    QString reason;
    if (!RegularFile::open(path, file, std::numeric_limits<qint64>::max(), &reason)) {
        result.status = ProfileReadResult::CannotOpen;
        result.detail = QStringLiteral("%1: %2").arg(result.detail, reason);
        return result;
    }
    if (file.size() > MaxFileBytes) {
        result.status = ProfileReadResult::TooLarge;
        return result;
    }
    // One byte beyond the limit tells a file that grew (or a device without a size) apart.
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (bytes.size() > MaxFileBytes) {
        result.status = ProfileReadResult::TooLarge;
        return result;
    }
    // Tested before parsing, as a failed read returns few or no bytes, which read() would report
    // as empty or broken JSON.
    if (file.error() != QFileDevice::NoError) {
        result.status = ProfileReadResult::CannotOpen;
        return result;
    }
    return read(bytes);
}

// Suggests one more than the highest number used for that day, without filling gaps: after 02 and
// 07 comes 08. Two digits are a minimum, so 1 becomes 01 and 100 stays 100.
QString GradientProfileFile::suggestedFileName(const QString &folder, const QDate &date)
{
    const QString stamp = date.toString(QStringLiteral("yyMMdd"));
    // The listing's wildcard also lets through names with other text after the number, such as "07
    // copy"; the anchored pattern keeps only those with digits alone.
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("Profile_%1_(\\d+)\\.json").arg(QRegularExpression::escape(stamp))));
    qlonglong highest = 0;
    const QStringList names
        = QDir(folder).entryList({QStringLiteral("Profile_%1_*.json").arg(stamp)}, QDir::Files);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        bool ok = false;
        // ok stays false for a name that does not match and is also false when the digits
        // overflow, so one test covers both. Leaving out the largest value keeps highest + 1 from
        // overflowing.
        const qlonglong number = match.hasMatch() ? match.captured(1).toLongLong(&ok) : 0;
        // A number too long to count with cannot be followed; such a name is passed over.
        if (ok && number < std::numeric_limits<qlonglong>::max())
            highest = std::max(highest, number);
    }
    return QStringLiteral("Profile_%1_%2.json")
        .arg(stamp)
        .arg(highest + 1, 2, 10, QLatin1Char('0'));
}

// Nothing is created or reserved: until a file is saved, further calls on the same day give the
// same path.
QString GradientProfileFile::suggestedPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(folder).filePath(suggestedFileName(folder, QDate::currentDate()));
}

// The detail is a file name, with a reason where one is known, for CannotOpen, and a key path for
// InvalidValue and TooManyStops; the other messages leave it out.
QString GradientProfileFile::errorMessage(const ProfileReadResult &result)
{
    switch (result.status) {
    case ProfileReadResult::Ok:
        return QString();
    case ProfileReadResult::CannotOpen:
        return tr("无法读取配置文件: %1").arg(result.detail);
    case ProfileReadResult::TooLarge:
        return tr("配置文件过大，未导入");
    case ProfileReadResult::Empty:
        return tr("配置文件为空，未导入");
    case ProfileReadResult::NotJson:
        return tr("配置文件不是有效的 JSON，未导入");
    case ProfileReadResult::NotObject:
        return tr("配置文件格式不正确，未导入");
    case ProfileReadResult::InvalidValue:
        return tr("配置文件中的数值无效 (%1)，未导入").arg(result.detail);
    case ProfileReadResult::TooManyStops:
        return tr("配置文件中的色标过多 (%1)，未导入").arg(result.detail);
    }
    // Reached only by a value outside the cases above. Without a default label the compiler can
    // warn when a new status has no message.
    return QString();
}

// Shows the file name without its folder; an empty reason leaves out the brackets too.
QString GradientProfileFile::writeErrorMessage(const QString &path, const QString &reason)
{
    const QString message = tr("无法写入配置文件: %1").arg(QFileInfo(path).fileName());
    return reason.isEmpty() ? message : message + QStringLiteral(" (%1)").arg(reason);
}
