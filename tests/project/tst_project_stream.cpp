// The field encodings and their bounds checks, and the stored paths of
// imported page files.
#include "TestSupport.h"
#include "project/ProjectPaths.h"
#include "project/ProjectStream.h"
#include "services/QobError.h"

#include <QBuffer>
#include <QtTest>

using namespace qob;

namespace {
// Encodes a value as four little-endian bytes; the cast to unsigned makes negatives come out in
// two's complement, so Le(-2) is fe ff ff ff.
QByteArray Le(qint32 v)
{
    const auto u = static_cast<quint32>(v);
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char((u >> (8 * i)) & 0xFF));
    return b;
}

// Runs `read` on an input over `bytes`; returns the failure text or "".
template <typename F>
QString Failure(const QByteArray &bytes, F read)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    // The input is told the size of the data it reads, here the whole buffer.
    ProjectInput in(buf, bytes.size());
    try {
        read(in);
    } catch (const QobError &e) {
        return e.description();
    }
    return {};
}
} // namespace

class TestProjectStream : public QObject {
    Q_OBJECT
private slots:
    // Layout traced: -2 is fe ff ff ff; each bool is a 4-byte long, 1 then 0; 1.25 is the IEEE
    // double 0x3FF4000000000000 stored low byte first; the text is a length of 6 then one byte per
    // character, € as 0x80 and é as 0xE9 (Windows-1252); the empty text is a zero length. 4 + 8 +
    // 8 + 10 + 4 = 34 bytes.
    void roundTripAllEncodings()
    {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        {
            // The writer lives in its own block, so it is gone before out.data() is read.
            ProjectOutput w(out, QStringLiteral("mem"));
            w.WriteLong(-2);
            w.WriteBool(true);
            w.WriteBool(false);
            w.WriteDouble(1.25);
            w.WriteText(QString::fromUtf8("€ café"));
            w.WriteText(QString());
            w.Flush();
        }
        const QByteArray bytes = out.data();
        QCOMPARE(bytes.left(4), QByteArray::fromHex("feffffff"));
        QCOMPARE(bytes.mid(4, 8), QByteArray::fromHex("0100000000000000"));
        QCOMPARE(bytes.mid(12, 8), QByteArray::fromHex("000000000000f43f"));
        QCOMPARE(bytes.mid(20, 10), QByteArray::fromHex("06000000") + QByteArray("\x80 caf\xe9", 6));
        QCOMPARE(bytes.size(), 34);

        QBuffer in;
        in.setData(bytes);
        in.open(QIODevice::ReadOnly);
        ProjectInput r(in, bytes.size());
        QCOMPARE(r.ReadLong(), -2);
        QCOMPARE(r.ReadBool(), true);
        QCOMPARE(r.ReadBool(), false);
        QCOMPARE(r.ReadDouble(), 1.25);
        QCOMPARE(r.ReadText(), QString::fromUtf8("€ café"));
        QCOMPARE(r.ReadText(), QString());
        // Zero remaining shows the reads used exactly the 34 bytes written, no more and no less.
        QCOMPARE(r.Remaining(), 0);
    }

    // Only a stored 1 reads as true; 2, -1 and 257 (whose low byte is 1) read as false, and none
    // of them fails.
    void boolOnlyOneIsTrue_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("value");
        QTest::newRow("1") << 1 << true;
        QTest::newRow("0") << 0 << false;
        QTest::newRow("2") << 2 << false;
        QTest::newRow("-1") << -1 << false;
        QTest::newRow("256+1") << 257 << false;
    }
    void boolOnlyOneIsTrue()
    {
        QFETCH(int, stored);
        QFETCH(bool, value);
        // Starts at the opposite of the expected value, so the final comparison proves ReadBool
        // assigned it.
        bool got = !value;
        QCOMPARE(Failure(Le(stored), [&](ProjectInput &in) { got = in.ReadBool(); }), QString());
        QCOMPARE(got, value);
    }

    // Every length is checked against what remains before anything is read
    // or allocated; the failure names the cause.
    void badLengthsFail_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("what"); // 0 text, 1 data length, 2 short, 3 long
        QTest::addColumn<QString>("cause");
        const QString eof = TruncatedFileText();
        QTest::newRow("text longer than file") << (Le(5) + "abcd") << 0 << eof;
        // The largest positive length is reported as truncation, the same as a length of 5, not as
        // a bad length.
        QTest::newRow("text length 2^31-1") << (Le(0x7fffffff) + "ab") << 0 << eof;
        // A negative length is its own cause, bad length, even though two bytes follow.
        QTest::newRow("negative text length") << (Le(-1) + "ab") << 0 << BadLengthText();
        QTest::newRow("negative data length") << Le(-100) << 1 << BadLengthText();
        QTest::newRow("data length past end") << (Le(3) + "ab") << 1 << eof;
        // A short is stored as a 4-byte long and must fit -32768..32767; 32768 and -32769 are the
        // first values outside.
        QTest::newRow("short too large") << Le(32768) << 2 << ValueOutOfRangeText();
        QTest::newRow("short too small") << Le(-32769) << 2 << ValueOutOfRangeText();
        // Three bytes, or none, cannot hold a 4-byte long.
        QTest::newRow("long cut short") << QByteArray("abc") << 3 << eof;
        QTest::newRow("empty") << QByteArray() << 3 << eof;
    }
    void badLengthsFail()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, what);
        QFETCH(QString, cause);
        QCOMPARE(Failure(bytes,
                         [&](ProjectInput &in) {
                             // `what` picks which read the row aims at, using the codes listed on
                             // its column.
                             if (what == 0)
                                 in.ReadText();
                             else if (what == 1)
                                 in.ReadDataLength();
                             else if (what == 2)
                                 in.ReadShort();
                             else
                                 in.ReadLong();
                         }),
                 cause);
    }

    void shortLimitsAreAccepted()
    {
        qint16 lo = 0, hi = 0;
        // The two edges of the short range read back exactly, without a failure.
        QCOMPARE(Failure(Le(-32768) + Le(32767),
                         [&](ProjectInput &in) {
                             lo = in.ReadShort();
                             hi = in.ReadShort();
                         }),
                 QString());
        QCOMPARE(lo, qint16(-32768));
        QCOMPARE(hi, qint16(32767));
    }

    // A copy larger than the read buffer comes through whole, and the input
    // stays in step for the field that follows.
    void copyInChunks()
    {
        // Each byte is i * 7 cut to a char, so the pattern shifts through all values and a chunk
        // copied twice or skipped would not match.
        QByteArray payload(300000, Qt::Uninitialized);
        for (int i = 0; i < payload.size(); ++i)
            payload[i] = char(i * 7);
        // Fields in order: long 1, the data length, the payload, long 42; reading 42 afterwards
        // proves CopyTo consumed exactly n bytes.
        const QByteArray bytes = Le(1) + Le(int(payload.size())) + payload + Le(42);
        QBuffer in;
        in.setData(bytes);
        in.open(QIODevice::ReadOnly);
        ProjectInput r(in, bytes.size());
        QCOMPARE(r.ReadLong(), 1);
        const qint64 n = r.ReadDataLength();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        r.CopyTo(out, n, QStringLiteral("write failed"));
        QCOMPARE(out.data(), payload);
        QCOMPARE(r.ReadLong(), 42);
    }

    // Stored paths use forward slashes; folders are compared by whole name, so /x/ab is not a
    // parent of /x/abc; Windows paths ignore letter case, a path on another drive is kept whole,
    // no project path leaves just the file name, and an empty path stays empty.
    void storedRelativePath_data()
    {
        QTest::addColumn<QString>("absolute");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("stored");
        QTest::newRow("same folder") << "/site/head.qob" << "/site/page.qob" << "head.qob";
        QTest::newRow("sibling folder") << "/site/parts/head.qob" << "/site/pages/page.qob" << "../parts/head.qob";
        QTest::newRow("below") << "/site/parts/head.qob" << "/site/page.qob" << "parts/head.qob";
        QTest::newRow("above") << "/site/head.qob" << "/site/a/b/page.qob" << "../../head.qob";
        QTest::newRow("ab vs abc") << "/x/abc/head.qob" << "/x/ab/page.qob" << "../abc/head.qob";
        QTest::newRow("only the root shared") << "/other/head.qob" << "/site/page.qob" << "../other/head.qob";
        QTest::newRow("windows, letter case ignored") << "C:\\Site\\parts\\head.qob" << "c:\\site\\pages\\p.qob"
                                                      << "../parts/head.qob";
        QTest::newRow("windows, other drive") << "D:\\parts\\head.qob" << "C:\\site\\page.qob" << "D:/parts/head.qob";
        QTest::newRow("no project path") << "/site/parts/head.qob" << "" << "head.qob";
        QTest::newRow("no path at all") << "" << "/site/page.qob" << "";
    }
    void storedRelativePath()
    {
        QFETCH(QString, absolute);
        QFETCH(QString, project);
        QFETCH(QString, stored);
        QCOMPARE(StoredRelativePath(absolute, project), stored);
    }

    // The candidate joins the stored path, with backslashes turned to slashes, onto the project's
    // folder without resolving '..'; a project with no folder leaves the path as stored, full and
    // drive paths are kept, and an empty input on either side gives an empty result.
    void importedCandidate_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("candidate");
        QTest::newRow("written on windows") << "..\\parts\\head.qob" << "/site/pages/page.qob"
                                            << "/site/pages/../parts/head.qob";
        QTest::newRow("written here") << "../parts/head.qob" << "/site/pages/page.qob"
                                      << "/site/pages/../parts/head.qob";
        QTest::newRow("bare name") << "head.qob" << "/site/page.qob" << "/site/head.qob";
        QTest::newRow("project in the current folder") << "head.qob" << "page.qob" << "head.qob";
        QTest::newRow("full path kept") << "/other/head.qob" << "/site/page.qob" << "/other/head.qob";
        QTest::newRow("drive path kept") << "C:\\x\\a.qob" << "/site/page.qob" << "C:/x/a.qob";
        QTest::newRow("no project") << "head.qob" << "" << "";
        QTest::newRow("no relative") << "" << "/site/page.qob" << "";
    }
    void importedCandidate()
    {
        QFETCH(QString, relative);
        QFETCH(QString, project);
        QFETCH(QString, candidate);
        QCOMPARE(ImportedPageCandidate(relative, project), candidate);
    }
};

QTEST_GUILESS_MAIN(TestProjectStream)
#include "tst_project_stream.moc"
