#pragma once
// Stands for the browser, the mail program and the associated programs in tests: records
// each address the program asks the desktop to open.
#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

class NavigateurTest : public QObject
{
    Q_OBJECT
public:
    NavigateurTest()
    {
        for (const char *schema : {"https", "http", "file", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(schema), this, "ouvre");
    }
    ~NavigateurTest() override
    {
        for (const char *schema : {"https", "http", "file", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(schema));
    }
    QList<QUrl> ouvertes;

public slots:
    void ouvre(const QUrl &url) { ouvertes << url; }
};
