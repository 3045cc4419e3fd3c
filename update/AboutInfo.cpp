/*
 * Builds a small window of centred rich-text labels stacked above an OK button. The constructor
 * does all the work: it creates the labels through one helper, leaves out the extra ones whose
 * text is empty, and only then lays out what exists. Clicking OK and the closing keys both end in
 * the same slot, so there is one way out to maintain.
 */
#include "update/AboutInfo.h"

#include "base/Version.h"
#include "update/UpdateLinks.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char *const QtWebAddress = "https://www.qt.io/";
// Qt is used under the GNU Lesser General Public License version 3.
const char *const LicenceWebAddress = "https://www.gnu.org/licenses/lgpl-3.0.html";

QString anchor(const QString &sTarget, const QString &sText)
{
    // Both parts are escaped because they land inside markup: an & in the address becomes &amp;.
    // The two-argument arg() fills both places in one pass, so a %2 within the address would stay
    // as it is.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(sTarget.toHtmlEscaped(), sText.toHtmlEscaped());
}
}

AboutInfo::AboutInfo(const QString &sIconPath, const QString &sExtraText1, const QString &sExtraText2,
                     QWidget *parent)
    : QWidget(parent)
    , sExtraText1(sExtraText1)
    , sExtraText2(sExtraText2)
{
    if (!sIconPath.isEmpty())
        setWindowIcon(QIcon(QPixmap(sIconPath)));
    setWindowTitle(tr("About %1").arg(QString::fromLatin1(KelvaneVersion::ApplicationName)));

    pButtonOk = new QPushButton(tr("OK"), this);
    pButtonOk->setObjectName(QStringLiteral("buttonOk"));
    pButtonOk->setToolTip(tr("click OK to close this window"));
    pButtonOk->setDefault(true);
    connect(pButtonOk, &QPushButton::clicked, this, &AboutInfo::pressOk);

    //: Line 6 names the team that made this translation.
    pLabelMain = createLinkLabel(tr("<center><b>%1</b><br>"
                                    "Version: %2<br>"
                                    "Date: %3<br>"
                                    "Developed by the Kelvane developers<br>"
                                    "%4<br>"
                                    "Translated by the Kelvane developers</center>")
                                     .arg(QString::fromLatin1(KelvaneVersion::ApplicationName),
                                          KelvaneVersion::numberText(),
                                          QString::fromLatin1(KelvaneVersion::BuildDate),
                                          KelvaneVersion::htmlLink(UpdateLinks::ViewPath)));
    pLabelMain->setObjectName(QStringLiteral("labelMain"));

    // An empty text creates no label; the pointer stays null, which the layout code below tests.
    if (!sExtraText1.isEmpty()) {
        // The extra text is inserted as markup, unescaped, so a caller may pass tags but must
        // escape a literal < itself.
        pLabelExtra1 = createLinkLabel(QStringLiteral("<center>%1</center>").arg(sExtraText1));
        pLabelExtra1->setObjectName(QStringLiteral("labelExtra1"));
    }
    if (!sExtraText2.isEmpty()) {
        pLabelExtra2 = createLinkLabel(QStringLiteral("<center>%1</center>").arg(sExtraText2));
        pLabelExtra2->setObjectName(QStringLiteral("labelExtra2"));
    }

    // The running library, not the one built against.
    pLabelLibrary = createLinkLabel(
        tr("<center>Third Party<br>%1 under %2</center>")
            .arg(anchor(QString::fromLatin1(QtWebAddress), tr("QT (%1)").arg(QString::fromLatin1(qVersion()))),
                 anchor(QString::fromLatin1(LicenceWebAddress), tr("GNU LGPL version 3"))));
    pLabelLibrary->setObjectName(QStringLiteral("labelLibrary"));

    pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pLabelMain);
    if (pLabelExtra1)
        pLayout->addWidget(pLabelExtra1);
    if (pLabelExtra2)
        pLayout->addWidget(pLabelExtra2);
    pLayout->addWidget(pLabelLibrary);
    // The stretch takes the spare height, keeping OK at the bottom edge when the window grows.
    pLayout->addStretch();
    pLayout->addWidget(pButtonOk);
}

void AboutInfo::pressOk()
{
    // Closing deletes a widget only if Qt::WA_DeleteOnClose is set, which the constructor does not
    // do.
    close();
}

// A plain QWidget lacks QDialog's key handling, so the closing keys are mapped here. Key_Enter is
// the keypad's key, Key_Return the main one. Other keys go on to the base class.
void AboutInfo::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pressOk();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Links open in the system's web browser.
QLabel *AboutInfo::createLinkLabel(const QString &sText)
{
    auto *label = new QLabel(sText, this);
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignCenter);
    label->setOpenExternalLinks(true);
    return label;
}
