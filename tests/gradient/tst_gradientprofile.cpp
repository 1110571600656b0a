/*
 * Checks how a gradient profile is turned into JSON and back, what reading does with incomplete,
 * foreign or bad input, and how a name for the next file is suggested. The helpers at the top
 * build profiles and raw JSON; the tests pass these through GradientProfileFile and compare the
 * result with the profile they started from or with one written out by hand. Reading fills gaps
 * with defaults and brings stops into the form the gradient bar accepts, while a wrong value
 * refuses the whole file. The tests share no state, since each builds its own profiles and
 * temporary folder, so they can run singly or in another order.
 */
#include "gradient/GradientBarModel.h"
#include "gradient/GradientProfile.h"
#include "gradient/GradientProfileFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

// Lets the enum be a column type in the test tables, where addColumn and QFETCH find it through
// Qt's meta type system.
Q_DECLARE_METATYPE(GradientInterpolation)

namespace {

// A stop is ordinary unless the caller says otherwise, so the ends of a gradient have to be marked
// at the call.
ColorStop stop(double p, const QColor &c, bool endpoint = false)
{
    return ColorStop {p, c, endpoint};
}

// Every field away from its read default, so that a field lost on the way shows.
GradientProfile richProfile()
{
    // The stops at 0 and 1 are flagged as ends and the other two lie inside, so reading has
    // nothing to correct and the profile must come back equal. Adding a field to GradientProfile
    // means setting it here too, or its loss would go unnoticed.
    GradientProfile p;
    p.hueMode = true;
    p.preserveHue = true;
    // Held unsorted on purpose: the order is kept as written.
    p.globalStops = {stop(0.0, QColor(1, 2, 3), true), stop(0.7123456789012345, QColor(250, 0, 9)),
                     stop(0.25, QColor(10, 200, 30)), stop(1.0, QColor(255, 254, 253), true)};
    p.satInfluence = 37;
    p.colorStrength = 64;
    p.lumStrength = 99;
    // Each channel differs from the others, so channels that were swapped or written twice would
    // show. Channel 3, for example, gets a middle stop of (0, 60, 7), a last stop of (255, 255,
    // 252) and a saturation influence of 30.
    for (int i = 0; i < GradientProfile::ChannelCount; ++i) {
        ChannelProfile channel;
        channel.stops = {stop(0.0, QColor(i, 0, 0), true), stop(0.5, QColor(0, 20 * i, 7)),
                         stop(1.0, QColor(255, 255, 255 - i), true)};
        channel.satInfluence = 10 * i;
        p.channels.append(channel);
    }
    p.interpolation = GradientInterpolation::OkLab;
    return p;
}

// The settings saved in the fixture :/profiles/rgb_profile.json.
GradientProfile fixtureProfile()
{
    // hueMode and interpolation are left at their defaults here. The values must match the fixture
    // exactly, because the profile read from it is compared with this one as a whole.
    GradientProfile p;
    p.preserveHue = true;
    p.globalStops = {stop(0.0, QColor(12, 34, 56), true), stop(0.375, QColor(200, 100, 50)),
                     stop(1.0, QColor(240, 230, 220), true)};
    p.satInfluence = 80;
    p.colorStrength = 45;
    p.lumStrength = 10;
    // Two channels are enough for a valid profile; the number after the stops is the channel's
    // satInfluence.
    p.channels.append({{stop(0.0, Qt::black, true), stop(1.0, Qt::white, true)}, 100});
    p.channels.append({{stop(0.0, QColor(0, 0, 255), true), stop(0.5, QColor(0, 255, 0)),
                        stop(1.0, QColor(255, 255, 0), true)},
                       60});
    return p;
}

// Returns an empty array if the resource cannot be opened, so the caller has to check for that
// before it reads anything into the bytes.
QByteArray fixtureBytes()
{
    QFile file(QStringLiteral(":/profiles/rgb_profile.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Compact output differs from the indented form that write() gives, which also shows that reading
// does not depend on the layout.
QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Builds the text by hand so that its size is known: a stop takes 29 bytes and a comma, so 100,000
// of them with the 23 bytes around them make 3,000,022 bytes. The stops have no "ep" key and
// therefore read as ordinary ones.
QByteArray manyStops(int count)
{
    QByteArray bytes = "{\"global\":{\"stops\":[";
    for (int i = 0; i < count; ++i) {
        // The comma goes before each stop but the first. A trailing one would make the text
        // invalid JSON, and it would be refused for that instead of for its number of stops.
        if (i > 0)
            bytes += ',';
        bytes += "{\"pos\":0.5,\"r\":1,\"g\":2,\"b\":3}";
    }
    bytes += "]}}";
    return bytes;
}

} // namespace

// QtTest finds the private slots through the meta-object and runs them in the order declared. A
// slot whose name ends in _data is not a test itself: it fills the table for the test of the same
// name, which then runs once per row.
class TestGradientProfile : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void roundTripThroughAFile();
    void writtenDocumentLayout();
    void rgbProfilesKeepTheirBytes();
    void interpolationKey_data();
    void interpolationKey();
    void missingKeysTakeDefaults_data();
    void missingKeysTakeDefaults();
    void stopWithoutEndpointFlag();
    void importedStopsFollowTheBarsRules_data();
    void importedStopsFollowTheBarsRules();
    void threeChannelsLeaveTheRestAlone();
    void channelsPastTheEighthAreIgnored();
    void refusedAsAWhole_data();
    void refusedAsAWhole();
    void hugeProfilesAreRefused();
    void unreadableAndUnwritableFiles();
    void suggestedFileName_data();
    void suggestedFileName();
};

// The global stops and the number of channels are compared ahead of the whole profile, so that a
// failure there points to the part that was lost.
void TestGradientProfile::roundTrip()
{
    const GradientProfile original = richProfile();
    const ProfileReadResult result
        = GradientProfileFile::read(GradientProfileFile::write(original));
    QVERIFY(result.ok());
    QCOMPARE(result.profile.globalStops, original.globalStops);
    QCOMPARE(result.profile.channels.size(), 8);
    QVERIFY(result.profile == original);
}

// Same check as roundTrip(), but by way of writeFile() and readFile(). The folder and the file in
// it are removed when dir goes out of scope.
void TestGradientProfile::roundTripThroughAFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("look.json"));
    QVERIFY(GradientProfileFile::writeFile(path, richProfile()));
    const ProfileReadResult result = GradientProfileFile::readFile(path);
    QVERIFY(result.ok());
    QVERIFY(result.profile == richProfile());
}

// Looks at the written JSON itself. A round trip alone would still pass if a key were renamed in
// both the writer and the reader, yet profiles saved earlier would no longer be understood.
void TestGradientProfile::writtenDocumentLayout()
{
    const QByteArray bytes = GradientProfileFile::write(richProfile());
    QVERIFY(bytes.contains("\n    ")); // indented
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    QCOMPARE(root.value(QStringLiteral("version")).toInt(), 1);
    QCOMPARE(root.value(QStringLiteral("hueMode")).toBool(), true);
    QCOMPARE(root.value(QStringLiteral("interpolation")).toString(), QStringLiteral("OKLab"));
    const QJsonObject global = root.value(QStringLiteral("global")).toObject();
    QCOMPARE(global.value(QStringLiteral("lumStrength")).toInt(), 99);
    // Index 1 is the stop at 0.7123…, with red 250, because stops are written in the order held.
    // Sorted by position, the stop at 0.25 with red 10 would be here.
    const QJsonObject second = global.value(QStringLiteral("stops")).toArray().at(1).toObject();
    QCOMPARE(second.value(QStringLiteral("r")).toInt(), 250);
    QCOMPARE(second.value(QStringLiteral("ep")).toBool(), false);
    QCOMPARE(root.value(QStringLiteral("channels")).toArray().size(), 8);
}

// Files written before the interpolation choice existed read as RGB, and an RGB profile is
// written exactly as it was then.
void TestGradientProfile::rgbProfilesKeepTheirBytes()
{
    const QByteArray old = fixtureBytes();
    // Without this check a fixture that failed to load would show up as a refused profile, which
    // hides the real cause.
    QVERIFY(!old.isEmpty());
    const ProfileReadResult result = GradientProfileFile::read(old);
    QVERIFY(result.ok());
    QVERIFY(result.profile == fixtureProfile());
    QCOMPARE(result.profile.interpolation, GradientInterpolation::Rgb);
    // The comparison is byte for byte, so the order of keys, the indentation and the way numbers
    // are printed are all part of what must stay the same.
    QCOMPARE(GradientProfileFile::write(result.profile), old);
}

void TestGradientProfile::interpolationKey_data()
{
    QTest::addColumn<GradientInterpolation>("interpolation");
    QTest::addColumn<bool>("keyWritten");
    // RGB is the default and is left out of the file; that is what keeps RGB profiles identical to
    // the older ones.
    QTest::newRow("RGB: no key") << GradientInterpolation::Rgb << false;
    QTest::newRow("OKLab: key") << GradientInterpolation::OkLab << true;
}

void TestGradientProfile::interpolationKey()
{
    QFETCH(GradientInterpolation, interpolation);
    QFETCH(bool, keyWritten);
    GradientProfile profile = fixtureProfile();
    profile.interpolation = interpolation;
    const QByteArray bytes = GradientProfileFile::write(profile);
    // The quotes are part of the search, so that the key is looked for and not the bare word.
    QCOMPARE(bytes.contains("\"interpolation\""), keyWritten);
    const ProfileReadResult result = GradientProfileFile::read(bytes);
    QVERIFY(result.ok());
    QVERIFY(result.profile == profile);
    // Written out by hand, the default name reads too.
    QJsonObject root = QJsonDocument::fromJson(bytes).object();
    // insert() adds the key in the RGB row and replaces it with the same value in the OKLab row,
    // so both rows end up with an explicit name.
    root.insert(QStringLiteral("interpolation"),
                interpolation == GradientInterpolation::Rgb ? QStringLiteral("RGB")
                                                            : QStringLiteral("OKLab"));
    const ProfileReadResult explicitKey = GradientProfileFile::read(json(root));
    QVERIFY(explicitKey.ok());
    QCOMPARE(explicitKey.profile.interpolation, interpolation);
}

void TestGradientProfile::missingKeysTakeDefaults_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("empty object") << QByteArray("{}");
    QTest::newRow("empty global") << QByteArray("{\"global\":{},\"channels\":[]}");
    // A version other than the 1 that write() puts in the file is no reason to refuse it.
    QTest::newRow("only a version") << QByteArray("{\"version\":7}");
    // Unknown keys are skipped, whatever type their values have.
    QTest::newRow("unknown keys") << QByteArray("{\"blend\":40,\"masks\":[1,2]}");
}

void TestGradientProfile::missingKeysTakeDefaults()
{
    QFETCH(QByteArray, file);
    const ProfileReadResult result = GradientProfileFile::read(file);
    QVERIFY(result.ok());
    // No "global" gives the default gradient rather than keeping the old one, or none at all.
    GradientProfile expected;
    expected.globalStops = GradientBarModel::defaultStops();
    QVERIFY(result.profile == expected);
    // The numbers are spelled out because expected takes its own from the constructor of
    // GradientProfile: if a default changed there, the comparison above would still pass.
    QCOMPARE(result.profile.satInfluence, 100);
    QCOMPARE(result.profile.colorStrength, 0);
    QCOMPARE(result.profile.lumStrength, 0);
    // No channels are made up for a file that has none, which leaves a later merge with no channel
    // to replace.
    QVERIFY(result.profile.channels.isEmpty());
}

void TestGradientProfile::stopWithoutEndpointFlag()
{
    // The empty second stop reads as black at position 0 and not as an end. Since the position 0
    // belongs to the end stop, it is moved to InnerMin. The start added at 0 takes its black, and
    // the end added at 1 takes (9, 8, 7) from the stop at 0.4, the one furthest right.
    const ProfileReadResult result = GradientProfileFile::read(
        "{\"global\":{\"stops\":[{\"pos\":0.4,\"r\":9,\"g\":8,\"b\":7},{}]},"
        "\"channels\":[{\"stops\":[{\"pos\":1,\"ep\":true}]}]}");
    QVERIFY(result.ok());
    // Two ordinary stops, in file order; the ends the bar needs are added in the colours shown
    // there.
    const QList<ColorStop> global {
        stop(0.0, QColor(0, 0, 0), true), stop(0.4, QColor(9, 8, 7), false),
        stop(GradientBarModel::InnerMin, QColor(0, 0, 0), false), stop(1.0, QColor(9, 8, 7), true)};
    QCOMPARE(result.profile.globalStops, global);
    QCOMPARE(result.profile.channels.size(), 1);
    // The channel's stop is flagged and stands at 1, so it stays the end; a start in the same
    // black is added at 0.
    QCOMPARE(
        result.profile.channels.at(0).stops,
        QList<ColorStop>({stop(0.0, QColor(0, 0, 0), true), stop(1.0, QColor(0, 0, 0), true)}));
    QCOMPARE(result.profile.channels.at(0).satInfluence, 100);
}

void TestGradientProfile::importedStopsFollowTheBarsRules_data()
{
    QTest::addColumn<QList<ColorStop>>("inFile");
    QTest::addColumn<QList<ColorStop>>("imported");
    const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 255, 0);
    const QList<ColorStop> own {stop(0.0, red, true), stop(0.3, green), stop(1.0, blue, true)};
    QTest::newRow("the program's own: unchanged") << own << own;
    // An empty list of stops is treated like a missing one and gives the default gradient, not a
    // bar without stops.
    QTest::newRow("no stops: the default gradient")
        << QList<ColorStop>() << GradientBarModel::defaultStops();
    // 1,000 stops are as many as a profile may have, so this row is still read and not refused.
    // They are spread evenly from 0/999 to 999/999.
    QList<ColorStop> manyEnds;
    for (int i = 0; i <= 1000 - 1; ++i)
        manyEnds.append(stop(i / 999.0, QColor(i % 256, 0, 0), true));
    QList<ColorStop> twoEnds = manyEnds;
    // The first and last stops are left out of the loop because they stand at exactly 0 and 1 and
    // remain the ends. The others lose the flag, and those too close to an edge are moved to
    // InnerMin or InnerMax: the stop with i = 1, for instance, starts at about 0.001.
    for (qsizetype i = 1; i + 1 < twoEnds.size(); ++i) {
        twoEnds[i].endpoint = false;
        twoEnds[i].position = std::clamp(twoEnds[i].position, GradientBarModel::InnerMin,
                                         GradientBarModel::InnerMax);
    }
    QTest::newRow("1,000 end stops: two stay ends") << manyEnds << twoEnds;
    // A flag alone does not make an end: the green stop at 0.5 loses it. The added ends repeat the
    // colours of the outermost stops, red from 0.2 and blue from 0.8, so the gradient looks the
    // same.
    QTest::newRow("an end stop inside: ordinary, ends added in the colours shown")
        << QList<ColorStop> {stop(0.2, red), stop(0.5, green, true), stop(0.8, blue)}
        << QList<ColorStop> {stop(0.0, red, true), stop(0.2, red), stop(0.5, green),
                             stop(0.8, blue), stop(1.0, blue, true)};
    // Ends are recognised wherever they are in the list, here at the first and second place, and
    // the order is kept. The green stop shares position 0 with the red end but has no flag, so it
    // is the one that moves.
    QTest::newRow("unsorted, ordinary stop on the edge")
        << QList<ColorStop> {stop(1.0, blue, true), stop(0.0, red, true), stop(0.0, green)}
        << QList<ColorStop> {stop(1.0, blue, true), stop(0.0, red, true),
                             stop(GradientBarModel::InnerMin, green)};
}

// The same list goes into the global gradient and into a channel, which holds both to the same
// rules.
void TestGradientProfile::importedStopsFollowTheBarsRules()
{
    QFETCH(QList<ColorStop>, inFile);
    QFETCH(QList<ColorStop>, imported);
    GradientProfile profile;
    profile.globalStops = inFile;
    profile.channels.append(ChannelProfile {inFile, 100});
    const ProfileReadResult result = GradientProfileFile::read(GradientProfileFile::write(profile));
    QVERIFY(result.ok());
    QCOMPARE(result.profile.globalStops, imported);
    QCOMPARE(result.profile.channels.first().stops, imported);
}

void TestGradientProfile::threeChannelsLeaveTheRestAlone()
{
    QJsonArray channels;
    for (int i = 0; i < 3; ++i) {
        // The influences 1, 2 and 3 differ from the 0, 10 and 20 that richProfile() has in these
        // channels, so it is clear which side a merged value came from. The empty lists of stops
        // read as the default gradient.
        channels.append(QJsonObject {{QStringLiteral("satInfluence"), 1 + i},
                                     {QStringLiteral("stops"), QJsonArray {}}});
    }
    const ProfileReadResult result
        = GradientProfileFile::read(json({{QStringLiteral("channels"), channels}}));
    QVERIFY(result.ok());
    QCOMPARE(result.profile.channels.size(), 3);

    const GradientProfile current = richProfile();
    // The current settings come first and the file's second. Channels are taken over by index as
    // far as the file has them; from index 3 on the current ones stay.
    const GradientProfile merged = GradientProfile::merged(current, result.profile);
    QCOMPARE(merged.channels.size(), 8);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(merged.channels.at(i).satInfluence, 1 + i);
        QCOMPARE(merged.channels.at(i).stops, GradientBarModel::defaultStops());
    }
    for (int i = 3; i < 8; ++i)
        QVERIFY(merged.channels.at(i) == current.channels.at(i));
    // What the file carries (here: defaults) replaces the rest of the settings.
    QCOMPARE(merged.hueMode, false);
    // Merging by parts applies to the channels alone. This file has no "global", yet the default
    // stops and the influence of 100 replace the current ones, which had an influence of 37.
    QCOMPARE(merged.globalStops, GradientBarModel::defaultStops());
    QCOMPARE(merged.satInfluence, 100);
}

void TestGradientProfile::channelsPastTheEighthAreIgnored()
{
    QJsonArray channels;
    for (int i = 0; i < 8; ++i)
        channels.append(QJsonObject {{QStringLiteral("satInfluence"), 50}});
    // An entry that is not an object is refused among the first eight, so this text shows that
    // reading stops after the eighth instead of checking the ninth and dropping it.
    channels.append(QStringLiteral("not a channel"));
    const ProfileReadResult result
        = GradientProfileFile::read(json({{QStringLiteral("channels"), channels}}));
    QVERIFY(result.ok());
    QCOMPARE(result.profile.channels.size(), 8);
}

// The detail is the path to the offending value, with a dot before a key and a zero-based index in
// brackets. It stays empty when the file fails as a whole, before any single value is looked at.
// The status is held as an int so that the column needs no type of its own.
void TestGradientProfile::refusedAsAWhole_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("detail");

    const int invalid = ProfileReadResult::InvalidValue;
    QTest::newRow("empty file") << QByteArray() << int(ProfileReadResult::Empty) << QString();
    // White space alone counts as empty, not as faulty JSON.
    QTest::newRow("white space") << QByteArray(" \n\t") << int(ProfileReadResult::Empty)
                                 << QString();
    QTest::newRow("not JSON") << QByteArray("hueMode = true") << int(ProfileReadResult::NotJson)
                              << QString();
    QTest::newRow("truncated") << QByteArray("{\"global\":{\"stops\":[")
                               << int(ProfileReadResult::NotJson) << QString();
    QTest::newRow("array") << QByteArray("[{\"hueMode\":true}]")
                           << int(ProfileReadResult::NotObject) << QString();
    // hueMode is valid and comes before the bad value; it must not survive in the result.
    QTest::newRow("saturation above 100")
        << QByteArray("{\"hueMode\":true,\"global\":{\"satInfluence\":101}}") << invalid
        << QStringLiteral("global.satInfluence");
    QTest::newRow("negative strength") << QByteArray("{\"global\":{\"lumStrength\":-1}}") << invalid
                                       << QStringLiteral("global.lumStrength");
    // Percentages have to be whole numbers: 50.5 is refused, not rounded.
    QTest::newRow("fractional percent") << QByteArray("{\"global\":{\"colorStrength\":50.5}}")
                                        << invalid << QStringLiteral("global.colorStrength");
    // The second stop has index 1. Its missing "r" and "b" are fine; just the 256 is over the
    // limit of 255.
    QTest::newRow("colour above 255")
        << QByteArray("{\"global\":{\"stops\":[{\"pos\":0},{\"pos\":1,\"g\":256}]}}") << invalid
        << QStringLiteral("global.stops[1].g");
    QTest::newRow("position above 1") << QByteArray("{\"global\":{\"stops\":[{\"pos\":1.5}]}}")
                                      << invalid << QStringLiteral("global.stops[0].pos");
    QTest::newRow("position as text") << QByteArray("{\"global\":{\"stops\":[{\"pos\":\"0\"}]}}")
                                      << invalid << QStringLiteral("global.stops[0].pos");
    QTest::newRow("flag as text") << QByteArray("{\"hueMode\":\"yes\"}") << invalid
                                  << QStringLiteral("hueMode");
    QTest::newRow("global not an object")
        << QByteArray("{\"global\":[]}") << invalid << QStringLiteral("global");
    QTest::newRow("stops not a list")
        << QByteArray("{\"global\":{\"stops\":{}}}") << invalid << QStringLiteral("global.stops");
    QTest::newRow("stop not an object") << QByteArray("{\"global\":{\"stops\":[3]}}") << invalid
                                        << QStringLiteral("global.stops[0]");
    QTest::newRow("channels not a list")
        << QByteArray("{\"channels\":5}") << invalid << QStringLiteral("channels");
    QTest::newRow("channel not an object")
        << QByteArray("{\"channels\":[{},null]}") << invalid << QStringLiteral("channels[1]");
    // Index 7 is the last channel that is read, so its values are checked like those of the ones
    // before it.
    QTest::newRow("bad value in the last channel")
        << QByteArray("{\"channels\":[{},{},{},{},{},{},{},{\"satInfluence\":300}]}") << invalid
        << QStringLiteral("channels[7].satInfluence");
    QTest::newRow("interpolation of an unknown name")
        << QByteArray("{\"interpolation\":\"HSL\"}") << invalid << QStringLiteral("interpolation");
    // Names are matched exactly, including upper and lower case.
    QTest::newRow("interpolation in other letters") << QByteArray("{\"interpolation\":\"oklab\"}")
                                                    << invalid << QStringLiteral("interpolation");
    QTest::newRow("interpolation as a number")
        << QByteArray("{\"interpolation\":1}") << invalid << QStringLiteral("interpolation");
    // A null is not the same as a missing key: without the key the profile is RGB, with a null it
    // is refused.
    QTest::newRow("interpolation null")
        << QByteArray("{\"interpolation\":null}") << invalid << QStringLiteral("interpolation");
}

// A refusal must leave a default-constructed profile in the result, so that a caller cannot pick
// up half of a file's settings.
void TestGradientProfile::refusedAsAWhole()
{
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QFETCH(QString, detail);
    const ProfileReadResult result = GradientProfileFile::read(file);
    QVERIFY(!result.ok());
    QCOMPARE(int(result.status), status);
    QCOMPARE(result.detail, detail);
    // Nothing of a refused file is handed out.
    QVERIFY(result.profile == GradientProfile());
    const QString message = GradientProfileFile::errorMessage(result);
    QVERIFY(!message.isEmpty());
    // Any text contains an empty detail, so this line matters for the rows that name a value; the
    // others rely on the message not being empty.
    QVERIFY(message.contains(detail));
}

// Covers both limits, the number of stops and the size in bytes, for data in memory and for a file
// on disk. The status tells which limit was met first.
void TestGradientProfile::hugeProfilesAreRefused()
{
    // 1000 stops are still a profile; one more is not.
    QVERIFY(GradientProfileFile::read(manyStops(GradientProfileFile::MaxStops)).ok());
    // The limit counts the stops in the file. The 1,000 accepted above have no ends among them,
    // and the two that reading adds do not push them over it.
    const ProfileReadResult tooMany
        = GradientProfileFile::read(manyStops(GradientProfileFile::MaxStops + 1));
    QCOMPARE(tooMany.status, ProfileReadResult::TooManyStops);
    QCOMPARE(tooMany.detail, QStringLiteral("global.stops"));

    // 100,000 compact stops fit in the size limit and are refused for their number.
    const QByteArray hundredThousand = manyStops(100000);
    QCOMPARE(GradientProfileFile::read(hundredThousand).status, ProfileReadResult::TooManyStops);

    // The same on disk, and a file of several megabytes of padding.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(hundredThousand);
    // Closing writes out what is still buffered, so that readFile() sees the complete file.
    file.close();
    const ProfileReadResult fromDisk = GradientProfileFile::readFile(path);
    QCOMPARE(fromDisk.status, ProfileReadResult::TooManyStops);
    QVERIFY(!GradientProfileFile::errorMessage(fromDisk).isEmpty());

    // Several megabytes are refused before they are parsed.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
    // Spaces after the closing brace are legal in JSON, so the file differs from the one just read
    // in its size alone. That the answer changes from TooManyStops to TooLarge shows that the size
    // is checked first.
    file.write(QByteArray(2 * GradientProfileFile::MaxFileBytes, ' '));
    file.close();
    QCOMPARE(GradientProfileFile::readFile(path).status, ProfileReadResult::TooLarge);

    // Valid JSON with 6,291,456 spaces inside the object. It goes straight to read(), which has to
    // apply the size limit itself and not leave it to readFile().
    QByteArray padded = "{\"hueMode\":true,";
    padded += QByteArray(6 * 1024 * 1024, ' ');
    padded += "\"global\":{}}";
    QCOMPARE(GradientProfileFile::read(padded).status, ProfileReadResult::TooLarge);
}

void TestGradientProfile::unreadableAndUnwritableFiles()
{
    QTemporaryDir dir;
    const ProfileReadResult missing
        = GradientProfileFile::readFile(dir.filePath(QStringLiteral("absent.json")));
    QCOMPARE(missing.status, ProfileReadResult::CannotOpen);
    // errorMessage() is given nothing but the result, so readFile() must have recorded in it which
    // file failed.
    QVERIFY(GradientProfileFile::errorMessage(missing).contains(QStringLiteral("absent.json")));
    // A folder exists but cannot be read as a file, and it gives the same status as a missing one.
    QCOMPARE(GradientProfileFile::readFile(dir.path()).status, ProfileReadResult::CannotOpen);

    // writeFile() does not create missing folders; it reports failure and leaves nothing behind.
    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/p.json"));
    QVERIFY(!GradientProfileFile::writeFile(nowhere, richProfile()));
    QVERIFY(!QFile::exists(nowhere));
    QVERIFY(GradientProfileFile::writeErrorMessage(nowhere).contains(QStringLiteral("p.json")));

    // A failed write keeps the profile that was there.
    const QString existing = dir.filePath(QStringLiteral("kept.json"));
    QVERIFY(GradientProfileFile::writeFile(existing, richProfile()));
    // kept.json is a file, so no path can lead through it as if it were a folder, and the write
    // has to fail without touching it.
    QVERIFY(
        !GradientProfileFile::writeFile(existing + QStringLiteral("/x.json"), GradientProfile()));
    QVERIFY(GradientProfileFile::readFile(existing).profile == richProfile());
}

void TestGradientProfile::suggestedFileName_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("expected");
    // Numbering starts again each day: the 05 belongs to the 14th and does not count for the 15th.
    QTest::newRow("none that day") << QStringList {QStringLiteral("Profile_261214_05.json")}
                                   << QStringLiteral("Profile_261215_01.json");
    // The next number is the highest one plus one; the gap from 02 to 06 is not filled.
    QTest::newRow("01 and 07 give 08") << QStringList {QStringLiteral("Profile_261215_01.json"),
                                                       QStringLiteral("Profile_261215_07.json")}
                                       << QStringLiteral("Profile_261215_08.json");
    QTest::newRow("other names do not count")
        << QStringList {QStringLiteral("Profile_261215_x.json"),
                        QStringLiteral("Profile_261215_09.json.bak"),
                        QStringLiteral("Profile_261215_04.txt"), QStringLiteral("profile.json")}
        << QStringLiteral("Profile_261215_01.json");
    // Two digits are the least width, not a limit, so 99 is followed by 100.
    QTest::newRow("past 99") << QStringList {QStringLiteral("Profile_261215_99.json")}
                             << QStringLiteral("Profile_261215_100.json");
    // A number that does not fit an integer is passed over instead of overflowing. The 3 counts
    // although it has no leading zero, and the suggestion is 04.
    QTest::newRow("a number too long to count")
        << QStringList {QStringLiteral("Profile_261215_3.json"),
                        QStringLiteral("Profile_261215_99999999999999999999999.json")}
        << QStringLiteral("Profile_261215_04.json");
}

void TestGradientProfile::suggestedFileName()
{
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    for (const QString &name : files) {
        // Opening for writing creates an empty file, which is enough because just the names
        // matter. It is closed when file goes out of scope at the end of the round.
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The date is passed in, so the expected names do not depend on the day the test runs. 15
    // December 2026 becomes 261215: year, month and day with two digits each.
    QCOMPARE(GradientProfileFile::suggestedFileName(dir.path(), QDate(2026, 12, 15)), expected);
}

// Supplies main(). The .moc file is included below because a class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_MAIN(TestGradientProfile)
#include "tst_gradientprofile.moc"
