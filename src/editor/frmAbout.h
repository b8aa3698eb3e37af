#pragma once
// frmAbout: the modal about box ("About..."): the program's name and
// version, the translator line of the language file, "OK" and "SysInfo".
// A click on the logo opens the product's web site.
#include <QDialog>

namespace qob {

class AppContext;
class ctlButton;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    frmAbout(AppContext &context, QWidget *parent = nullptr);

    ctlButton *btnOK() const { return m_btnOK; }
    ctlButton *btnSysInfo() const { return m_btnSysInfo; }
    QString VersionText() const;
    QString TranslatorText() const;

    // "SysInfo": shows this system's description, or that none is available.
    void ShowSystemInformation();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AppContext &m_ctx;
    QWidget *m_logo = nullptr;
    ctlButton *m_btnOK = nullptr;
    ctlButton *m_btnSysInfo = nullptr;
};

// "Version " + major + "." + minor + "." + revision.
QString VersionLine();

// This system's description (operating system, kernel, processor, Qt);
// "" when the platform tells nothing.
QString SystemInformationText();

} // namespace qob
