#include "editor/frmAbout.h"

#include "controls/ctlButton.h"
#include "generate/ProgramVersion.h"
#include "services/ui/AppContext.h"
#include "services/ui/EditorIcons.h"
#include "services/ui/FormSupport.h"
#include "services/ui/TranslateForm.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSysInfo>
#include <QUrl>
#include <QVBoxLayout>

namespace qob {

// Builds the about dialog and the two texts it shows. The constructor makes the logo, the title,
// version, description and translator labels, and the OK and SysInfo buttons, and lays them out.
// It then translates the dialog through the context's language before fixing its size. A left
// click on the logo reaches eventFilter and opens ProductAddress through the context's openUrl.
// SysInfo shows the text of SystemInformationText, or a notice when that text is empty.
QString VersionLine()
{
    return QStringLiteral("Version ") + ProgramVersionText();
}

QString SystemInformationText()
{
    const QString product = QSysInfo::prettyProductName();
    const QString kernel = QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion();
    // Only when both the product name and the kernel version are empty is there nothing to show;
    // any other case gives all four lines.
    if (product.isEmpty() && QSysInfo::kernelVersion().isEmpty())
        return QString();
    QStringList lines;
    lines << QStringLiteral("Operating system: ") + product;
    // trimmed drops the space left by an empty part: an empty kernel type with version "6.1" gives
    // " 6.1", shown as "6.1".
    lines << QStringLiteral("Kernel: ") + kernel.trimmed();
    lines << QStringLiteral("Processor: ") + QSysInfo::currentCpuArchitecture();
    lines << QStringLiteral("Qt: ") + QString::fromLatin1(qVersion());
    return lines.join(QLatin1Char('\n'));
}

frmAbout::frmAbout(AppContext &context, QWidget *parent)
    : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About..."));
    // The title bar gets no "?" help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Without background filling, the light grey set on the palette below would not be painted.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF4));
    setPalette(pal);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setPixmap(ProgramPicture(64));
    // The hand pointer and the tooltip with the address mark the logo as a link; the click itself
    // is caught by eventFilter on this dialog.
    logo->setCursor(Qt::PointingHandCursor);
    logo->setToolTip(ProductAddress());
    logo->installEventFilter(this);
    m_logo = logo;

    auto *title = new QLabel(QStringLiteral("QOB Editor"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    title->setFont(titleFont);

    auto *version = new QLabel(VersionText(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto *description = new QLabel(QStringLiteral("Web pages laid out visually."), this);
    description->setObjectName(QStringLiteral("lblDescription"));
    auto *translator = new QLabel(TranslatorText(), this);
    translator->setObjectName(QStringLiteral("lblTranslatedBy"));
    translator->setTextFormat(Qt::PlainText);

    m_btnOK = new ctlButton(QStringLiteral("OK"), this);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    // OK is marked both as the default and as the cancel button; its Click ends the dialog through
    // accept.
    m_btnOK->SetDefault(true);
    m_btnOK->SetCancel(true);
    m_btnOK->setFixedSize(80, 23);
    m_btnSysInfo = new ctlButton(QStringLiteral("SysInfo"), this);
    m_btnSysInfo->setObjectName(QStringLiteral("btnSysInfo"));
    m_btnSysInfo->setFixedSize(80, 23);
    connect(m_btnOK, &ctlButton::Click, this, &QDialog::accept);
    connect(m_btnSysInfo, &ctlButton::Click, this, &frmAbout::ShowSystemInformation);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(title);
    texts->addWidget(version);
    texts->addSpacing(6);
    texts->addWidget(description);
    texts->addWidget(translator);
    // The stretch keeps the labels together at the top when the text column is taller than they
    // need.
    texts->addStretch(1);

    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(logo, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnSysInfo);
    buttons->addWidget(m_btnOK);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(top, 1);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    // Runs once every child exists, so none is left untranslated. The fixed size is set
    // afterwards.
    TranslateForm(this, m_ctx.language);
    setFixedSize(360, 170);
}

QString frmAbout::VersionText() const
{
    return VersionLine();
}

QString frmAbout::TranslatorText() const
{
    // Asks the language for "TranslatedBy" in the "QOB Editor" section, with the English line
    // passed as the default.
    return m_ctx.language.LanguageValue(QStringLiteral("QOB Editor"), QStringLiteral("TranslatedBy"),
                                        QStringLiteral("English built in."));
}

void frmAbout::ShowSystemInformation()
{
    const QString text = SystemInformationText();
    if (text.isEmpty()) {
        QMessageBox::information(this, AttentionTitle(), QStringLiteral("System Information Is Unavailable At This Time"));
        return;
    }
    QMessageBox::information(this, QStringLiteral("System Information"), text);
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the logo opens the address. Press, move and other buttons go
    // on to the base filter.
    if (watched == m_logo && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        m_ctx.openUrl(QUrl(ProductAddress()));
        // True consumes the release, so the label handles it no further.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qob
