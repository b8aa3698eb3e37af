#pragma once
// Failures inside an operation travel as a QobError: an error number and a
// description (usually an already translated message text). The operation at
// the top of a command catches it and shows or returns the text.
#include <QString>
#include <cstdint>
#include <stdexcept>

namespace qob {

// A failure the program reports itself.
inline constexpr std::uint32_t kErrReported = 0x80040001u;
// An unknown object type, or a folder that cannot be created.
inline constexpr std::uint32_t kErrUnknown = 0x80040064u;

class QobError : public std::runtime_error {
public:
    QobError(std::uint32_t code, const QString &description);
    explicit QobError(const QString &description) : QobError(kErrReported, description) {}

    std::uint32_t code() const noexcept { return m_code; }
    const QString &description() const noexcept { return m_description; }

private:
    std::uint32_t m_code;
    QString m_description;
};

// "(" + the code in upper-case hexadecimal + ") " + the description: the form
// in which unexpected failures are shown.
QString UnexpectedErrorText(std::uint32_t code, const QString &description);

} // namespace qob
