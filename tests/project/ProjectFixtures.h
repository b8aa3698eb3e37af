#pragma once
// Byte-by-byte builders of project files, for fixtures of every version and
// for hostile input. Written independently of the program's writer so that
// the two check each other.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstring>

namespace qobtest {

class Bytes {
public:
    Bytes &Long(qint32 v)
    {
        const auto u = static_cast<quint32>(v);
        for (int i = 0; i < 4; ++i)
            m_b.append(char((u >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes &Bool(bool v) { return Long(v ? 1 : 0); }
    Bytes &Double(double d)
    {
        quint64 u;
        std::memcpy(&u, &d, 8);
        for (int i = 0; i < 8; ++i)
            m_b.append(char((u >> (8 * i)) & 0xFF));
        return *this;
    }
    // Text given as Windows-1252 bytes.
    Bytes &Text(const QByteArray &ansi) { return Long(qint32(ansi.size())).Raw(ansi); }
    Bytes &Text(const char *ansi) { return Text(QByteArray(ansi)); }
    Bytes &Data(const QByteArray &raw) { return Text(raw); }
    Bytes &Raw(const QByteArray &raw)
    {
        m_b.append(raw);
        return *this;
    }
    Bytes &Magic() { return Raw("PLOVA HTML Editor"); }

    const QByteArray &bytes() const { return m_b; }
    qsizetype size() const { return m_b.size(); }

private:
    QByteArray m_b;
};

inline bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool IsNewVersion(const char *v) { return !std::strcmp(v, "01.06.090") || !std::strcmp(v, "01.01.050"); }

// Fields 1 to 31 of a page with recognisable values, as `version` lays them
// out, without a background; the object count and records follow.
inline Bytes PageHeader(const char *version, const char *title = "Title")
{
    Bytes b;
    b.Magic().Text(version).Text(title);
    b.Long(0x112233).Long(0x000001).Long(0x000002).Long(0x000003).Long(0x000004);
    b.Text("Desc").Text("Keys").Text("<head>").Text("<end>");
    if (!std::strcmp(version, "01.06.090"))
        b.Text("<?top?>").Text("<?bottom?>");
    b.Text("events").Bool(false).Text("Author").Text("(c)");
    b.Bool(false); // no background
    b.Text("out.htm").Text("files").Text("inc.htm");
    b.Bool(true).Bool(false).Bool(false).Bool(false).Long(3); // bDyn .. iPageType
    if (std::strcmp(version, "01.01.00.00") != 0)
        b.Bool(false); // bSorting
    if (!std::strcmp(version, "01.00.280"))
        b.Long(0x5A5A5A5A); // read and ignored
    else if (IsNewVersion(version))
        b.Bool(false); // bJSFile
    if (IsNewVersion(version))
        b.Text("pfx");
    return b;
}

// The common part of an object record.
inline Bytes &Common(Bytes &b, const char *version, qint32 type, const char *id, qint32 left = 1, qint32 top = 2,
                     qint32 right = 30, qint32 bottom = 40)
{
    b.Long(type).Text(id).Long(left).Long(top).Long(right).Long(bottom);
    b.Bool(true).Bool(true).Double(0.75).Long(2).Bool(false).Bool(false).Bool(true).Bool(false);
    if (IsNewVersion(version))
        b.Long(3).Long(45).Long(0x123456).Long(1);
    return b;
}

inline Bytes &Label(Bytes &b, const char *version, const char *id)
{
    Common(b, version, 2, id);
    return b.Text("Hi there").Text("Hi").Long(1).Long(0);
}

inline Bytes &Rect(Bytes &b, const char *version, const char *id)
{
    Common(b, version, 3, id);
    return b.Long(4).Long(0x0000FF).Bool(true).Long(0x00FF00);
}

// A picture with `image` as its data; `old` is a whole record (only in the
// newer versions) that becomes its previous object.
inline Bytes &Picture(Bytes &b, const char *version, const char *id, const QByteArray &image,
                      const QByteArray &old = QByteArray())
{
    Common(b, version, 4, id);
    b.Text("C:\\pics\\a.png").Text("http://x/").Text("_blank").Text("anchor").Bool(true).Text("alt");
    b.Text("ev").Long(7).Long(7).Text("exp.png").Long(2);
    if (IsNewVersion(version)) {
        b.Text("over").Text("click").Text("Blur,").Long(2).Long(0x0000FF);
        b.Bool(!old.isEmpty());
        b.Raw(old);
    }
    return b.Data(image);
}

} // namespace qobtest
