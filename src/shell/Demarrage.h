#pragma once
#include <QObject>
#include <QPointer>
#include <memory>

#include "USplash.h"

class TDMFonction;
class TFormMainORV;

// The visible part of the start: the splash window shows at once while the main window is
// made; after the pause the splash window goes (unless the user already closed it) and the
// main window shows. The event loop runs during the pause, so the splash links answer.
class Demarrage : public QObject
{
    Q_OBJECT
public:
    explicit Demarrage(const TDMFonction &fonction, int pauseMs = 2000, QObject *parent = nullptr);
    ~Demarrage() override;

    TFormMainORV *fenetrePrincipale() const { return m_principale.get(); }
    // Null once the splash window is gone.
    TFormSplash *splash() const { return m_splash; }

signals:
    // The splash window is gone and the main window shown.
    void pret();

private:
    void termine();

    QPointer<TFormSplash> m_splash;
    std::unique_ptr<TFormMainORV> m_principale;
};
