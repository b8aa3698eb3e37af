#include "editor/VisibleCaption.h"

namespace qob {
namespace {

bool IsHidden(char32_t code)
{
    switch (QChar::category(code)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

} // namespace

QString VisibleCaption(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text.at(i).unicode();
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (pair)
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
        if (IsHidden(code))
            shown += (code > 0xFFFF ? QStringLiteral("\\U") : QStringLiteral("\\u"))
                + QString::number(uint(code), 16).toUpper().rightJustified(code > 0xFFFF ? 8 : 4, QLatin1Char('0'));
        else if (pair)
            shown += QStringView(text).mid(i, 2);
        else
            shown += text.at(i);
        if (pair)
            ++i;
    }
    return shown;
}

} // namespace qob
