#pragma once

#include <QString>
#include <QWidget>

class QKeyEvent;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The About window: program, version, build date, credits, the update page
// and the class library with its licence. OK only hides it, so it can be
// shown again as it was.
class AboutInfo : public QWidget
{
    Q_OBJECT
public:
    AboutInfo(const QString &sIconPath, const QString &sExtraText1, const QString &sExtraText2,
              QWidget *parent = nullptr);

public slots:
    void pressOk();

protected:
    // Escape closes it, Enter is OK, as in any dialog.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *createLinkLabel(const QString &sText);

    QString sExtraText1;
    QString sExtraText2;
    QLabel *pLabelMain = nullptr;
    QLabel *pLabelExtra1 = nullptr;
    QLabel *pLabelExtra2 = nullptr;
    QLabel *pLabelLibrary = nullptr;
    QVBoxLayout *pLayout = nullptr;
    QPushButton *pButtonOk = nullptr;
};
