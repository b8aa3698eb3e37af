/*
 * Checks names that are written into exported output. A name is refused when it holds a control
 * character, a line or paragraph separator, a quote, '<' or '>'. Refusal throws QobError with
 * message 0312 and shows the name through PrintableName.
 */
#include "services/ExportNames.h"

#include "services/Language.h"
#include "services/QobError.h"

namespace qob {

namespace {

// C0, DEL and C1 controls (CR and LF among them) and the line and
// paragraph separators U+2028 and U+2029.
bool IsControl(QChar c)
{
    // QChar::Other_Control is the Unicode category Cc, which covers C0, DEL and C1.
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

bool IsUnsafe(QChar c)
{
    return IsControl(c) || c == u'"' || c == u'\'' || c == u'<' || c == u'>';
}

[[noreturn]] void Refuse(const QString &name)
{
    throw QobError(kErrReported,
                   TranslateMessageWith(QStringLiteral("0312"),
                                        QStringLiteral("The name '%1' cannot be used for an exported file.[CR]Names "
                                                       "of exported files and folders must not contain quotes, \"<\", "
                                                       "\">\", control characters or line breaks."),
                                        PrintableName(name)));
}

} // namespace

QString PrintableName(const QString &name)
{
    QString shown = name;
    // Each character is replaced in place and the length is kept, so "a\nb" becomes "a?b".
    for (QChar &c : shown)
        if (IsControl(c))
            c = u'?';
    return shown;
}

bool IsSafeExportName(const QString &name)
{
    for (QChar c : name)
        if (IsUnsafe(c))
            return false;
    return true;
}

void CheckExportName(const QString &name)
{
    if (!IsSafeExportName(name))
        Refuse(name);
}

void CheckExportFileName(const QString &fileName)
{
    // An empty name is refused. So are "." and "..", because they name the folder itself or its
    // parent rather than a file in it.
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..") ||
        !IsSafeExportName(fileName))
        Refuse(fileName);
}

} // namespace qob
