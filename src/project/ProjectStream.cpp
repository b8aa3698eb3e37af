/*
 * Implements the field encodings over a QIODevice. ProjectInput tracks its position against the
 * size it was given and reads through a 64 KiB buffer. Every read passes through Need, which
 * checks the count against the remaining bytes before anything is allocated or filled.
 * ProjectOutput collects fields in a 256 KiB buffer and flushes before any write that would
 * overflow it. Callers must call Flush at the end, because the destructor writes nothing.
 */
#include "project/ProjectStream.h"

#include "services/Codec.h"
#include "services/QobError.h"

#include <QIODevice>
#include <cstring>
#include <limits>

namespace qob {
namespace {

constexpr qint64 kReadBuffer = 64 * 1024;
constexpr qint64 kCopyChunk = 1024 * 1024;
constexpr qsizetype kWriteBuffer = 256 * 1024;

std::int32_t DecodeLong(const unsigned char *p)
{
    // Byte 0 is the lowest. The bytes FF FF FF FF give 0xFFFFFFFF, which the cast turns into -1.
    const std::uint32_t u = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
                            | (std::uint32_t(p[3]) << 24);
    return static_cast<std::int32_t>(u);
}

} // namespace

QString TruncatedFileText(const QString &file)
{
    return file.isEmpty() ? QStringLiteral("Unexpected end of file.")
                          : QStringLiteral("Unexpected end of file '%1'.").arg(file);
}
QString BadLengthText(const QString &file)
{
    return file.isEmpty() ? QStringLiteral("Invalid length in file.")
                          : QStringLiteral("Invalid length in file '%1'.").arg(file);
}
QString ValueOutOfRangeText(const QString &file)
{
    return file.isEmpty() ? QStringLiteral("Value out of range.")
                          : QStringLiteral("Value out of range in file '%1'.").arg(file);
}

// A negative size is taken as an empty input, so every read fails with the truncated text.
ProjectInput::ProjectInput(QIODevice &device, qint64 size, const QString &name)
    : m_device(device), m_size(size < 0 ? 0 : size), m_name(name)
{
}

void ProjectInput::Need(qint64 count) const
{
    // Negative counts come from corrupt length Longs and get the length message; counts that are
    // too large get the truncated message.
    if (count < 0)
        throw QobError(BadLengthText(m_name));
    if (count > Remaining())
        throw QobError(TruncatedFileText(m_name));
}

void ProjectInput::Fill()
{
    // Never asks for more than m_size allows, even when the device holds more, so bytes beyond the
    // stated size are never consumed. A short read is accepted and the buffer shrinks to what
    // arrived.
    const qint64 want = std::min(kReadBuffer, Remaining());
    m_buffer.resize(want);
    const qint64 got = m_device.read(m_buffer.data(), want);
    if (got <= 0) {
        m_buffer.clear();
        m_bufPos = 0;
        throw QobError(TruncatedFileText(m_name));
    }
    m_buffer.resize(got);
    m_bufPos = 0;
}

void ProjectInput::ReadRaw(char *dst, qint64 count)
{
    Need(count);
    while (count > 0) {
        if (m_bufPos >= m_buffer.size())
            Fill();
        const qint64 n = std::min<qint64>(count, m_buffer.size() - m_bufPos);
        std::memcpy(dst, m_buffer.constData() + m_bufPos, static_cast<std::size_t>(n));
        m_bufPos += n;
        m_pos += n;
        dst += n;
        count -= n;
    }
}

std::int32_t ProjectInput::ReadLong()
{
    unsigned char b[4];
    ReadRaw(reinterpret_cast<char *>(b), 4);
    return DecodeLong(b);
}

std::int16_t ProjectInput::ReadShort()
{
    const std::int32_t v = ReadLong();
    // A stored 40000 fails here rather than wrapping to a negative value.
    if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
        throw QobError(ValueOutOfRangeText(m_name));
    return static_cast<std::int16_t>(v);
}

bool ProjectInput::ReadBool() { return ReadLong() == 1; }

double ProjectInput::ReadDouble()
{
    unsigned char b[8];
    ReadRaw(reinterpret_cast<char *>(b), 8);
    std::uint64_t u = 0;
    // The value is assembled from the last byte down, so byte 0 ends up lowest, matching the order
    // WriteDouble uses.
    for (int i = 7; i >= 0; --i)
        u = (u << 8) | b[i];
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

QByteArray ProjectInput::ReadBytes(qint64 count)
{
    Need(count);
    QByteArray out(static_cast<qsizetype>(count), Qt::Uninitialized);
    ReadRaw(out.data(), count);
    return out;
}

QString ProjectInput::ReadText()
{
    const std::int32_t n = ReadLong();
    // A negative length reaches Need through ReadBytes and fails before any allocation.
    return FromAnsi(ReadBytes(n));
}

qint64 ProjectInput::ReadDataLength()
{
    const std::int32_t n = ReadLong();
    Need(n);
    return n;
}

void ProjectInput::CopyTo(QIODevice &out, qint64 count, const QString &writeError)
{
    Need(count);
    // What is already buffered first, then straight from the device.
    while (count > 0 && m_bufPos < m_buffer.size()) {
        const qint64 n = std::min<qint64>(count, m_buffer.size() - m_bufPos);
        if (out.write(m_buffer.constData() + m_bufPos, n) != n)
            throw QobError(writeError);
        m_bufPos += n;
        m_pos += n;
        count -= n;
    }
    // Whenever count remains after the loop, the buffer is used up, so the next ReadRaw refills it
    // from the device position past the copied bytes.
    if (count == 0)
        return;
    // The chunk is at most 1 MiB, however long the block is.
    QByteArray chunk(static_cast<qsizetype>(std::min(kCopyChunk, count)), Qt::Uninitialized);
    while (count > 0) {
        const qint64 want = std::min<qint64>(count, chunk.size());
        const qint64 got = m_device.read(chunk.data(), want);
        if (got <= 0)
            throw QobError(TruncatedFileText(m_name));
        if (out.write(chunk.constData(), got) != got)
            throw QobError(writeError);
        m_pos += got;
        count -= got;
    }
}

ProjectOutput::ProjectOutput(QIODevice &device, const QString &name) : m_device(device), m_name(name)
{
    m_buffer.reserve(kWriteBuffer);
}

ProjectOutput::~ProjectOutput() = default;

void ProjectOutput::WriteAll(const char *data, qint64 count)
{
    // A short write (the disk filled up half way) is continued: the next
    // write fails outright, and only then does the device hold the reason.
    while (count > 0) {
        const qint64 n = m_device.write(data, count);
        if (n <= 0)
            throw QobError(m_name + QLatin1Char(' ') + m_device.errorString());
        data += n;
        count -= n;
    }
}

void ProjectOutput::Flush()
{
    if (m_buffer.isEmpty())
        return;
    WriteAll(m_buffer.constData(), m_buffer.size());
    m_buffer.clear();
}

void ProjectOutput::WriteRaw(const char *data, qint64 count)
{
    if (count <= 0)
        return;
    // With 200 KiB buffered, a 100 KiB field flushes the buffer and is then buffered itself. A
    // field of 256 KiB or more is written straight to the device after the flush.
    if (m_buffer.size() + count > kWriteBuffer) {
        Flush();
        if (count >= kWriteBuffer) {
            WriteAll(data, count);
            return;
        }
    }
    m_buffer.append(data, static_cast<qsizetype>(count));
}

void ProjectOutput::WriteLong(std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    const char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                       static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
    WriteRaw(b, 4);
}

void ProjectOutput::WriteBool(bool value) { WriteLong(value ? 1 : 0); }

void ProjectOutput::WriteDouble(double value)
{
    std::uint64_t u;
    std::memcpy(&u, &value, sizeof u);
    char b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    WriteRaw(b, 8);
}

void ProjectOutput::WriteText(const QString &text)
{
    const QByteArray bytes = ToAnsi(text);
    // This check keeps the length Long from wrapping. The name is prefixed because
    // ValueOutOfRangeText is called without a file.
    if (bytes.size() > std::numeric_limits<std::int32_t>::max())
        throw QobError(m_name + QStringLiteral(" ") + ValueOutOfRangeText());
    WriteLong(static_cast<std::int32_t>(bytes.size()));
    WriteRaw(bytes);
}

} // namespace qob
