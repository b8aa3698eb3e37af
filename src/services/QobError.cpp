/*
 * Builds QobError with its code and description, and formats unexpected failures: code 0x80040064
 * gives "(80040064) " plus the description.
 */
#include "services/QobError.h"

namespace qob {

QobError::QobError(std::uint32_t code, const QString &description)
    : std::runtime_error(description.toStdString()), m_code(code), m_description(description)
{
}

QString UnexpectedErrorText(std::uint32_t code, const QString &description)
{
    return QStringLiteral("(") + QString::number(code, 16).toUpper() + QStringLiteral(") ") + description;
}

} // namespace qob
