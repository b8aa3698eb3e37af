#pragma once
// The field encodings of a project file: little-endian Longs, Bools stored as
// Longs, 8-byte Doubles, Windows-1252 Texts and Data blocks with a Long length
// in front. ProjectInput never reads past the end it was given: every length
// is checked against the bytes that remain before anything is allocated, so a
// corrupt or hostile file fails with a QobError instead of crashing or
// allocating without bound. ProjectOutput buffers small fields and streams
// large blocks.
#include <QByteArray>
#include <QString>
#include <cstdint>

class QIODevice;

namespace qob {

// Descriptions of the ways a file can be malformed (the causes wrapped by the
// reader's messages), naming the file when one is given.
QString TruncatedFileText(const QString &file = QString());
QString BadLengthText(const QString &file = QString());
QString ValueOutOfRangeText(const QString &file = QString());

class ProjectInput {
public:
    // Reads at most `size` bytes from `device`, starting at its present
    // position. The device must stay open while the input is used. `name`
    // (the file's path) is named in the descriptions of failures.
    ProjectInput(QIODevice &device, qint64 size, const QString &name = QString());

    qint64 Remaining() const { return m_size - m_pos; }
    qint64 Position() const { return m_pos; }

    std::int32_t ReadLong();
    // A Long that the model holds as a 16-bit integer; other values fail.
    std::int16_t ReadShort();
    // Exactly 1 is true; every other value is false.
    bool ReadBool();
    double ReadDouble();
    QString ReadText();
    QByteArray ReadBytes(qint64 count);
    // The Long length of a Data field, checked to be 0 or more and to fit in
    // the bytes that remain.
    qint64 ReadDataLength();
    // Copies the next `count` bytes to `out` in fixed-size chunks. A write
    // failure on `out` throws a QobError whose description is `writeError`.
    void CopyTo(QIODevice &out, qint64 count, const QString &writeError);

private:
    void Need(qint64 count) const;
    void ReadRaw(char *dst, qint64 count);
    void Fill();

    QIODevice &m_device;
    qint64 m_size;
    QString m_name;
    qint64 m_pos = 0;
    QByteArray m_buffer;
    qsizetype m_bufPos = 0;
};

class ProjectOutput {
public:
    // `name` names the destination in write-error descriptions.
    ProjectOutput(QIODevice &device, const QString &name);
    ~ProjectOutput();
    ProjectOutput(const ProjectOutput &) = delete;
    ProjectOutput &operator=(const ProjectOutput &) = delete;

    void WriteLong(std::int32_t value);
    void WriteBool(bool value);
    void WriteDouble(double value);
    // Characters without a Windows-1252 code are written as '?'.
    void WriteText(const QString &text);
    void WriteRaw(const char *data, qint64 count);
    void WriteRaw(const QByteArray &bytes) { WriteRaw(bytes.constData(), bytes.size()); }
    // Writes everything buffered to the device; throws on failure.
    void Flush();

private:
    void WriteAll(const char *data, qint64 count);

    QIODevice &m_device;
    QString m_name;
    QByteArray m_buffer;
};

} // namespace qob
