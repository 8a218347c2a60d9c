#pragma once
// For the tests of the reminder windows: screenshots to look at, and a user who answers the
// reminders as they show.
#include "reminders/VerificationAlertes.h"
#include "reminders/ui/UAfficheAlerte.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

// With ORDIVAL_CAPTURES set, what a window shows is saved there to be looked at.
inline void capture(QWidget *w, const QString &nom)
{
    const QString dossier = qEnvironmentVariable("ORDIVAL_CAPTURES");
    QApplication::processEvents();
    if (!dossier.isEmpty())
        w->grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
}

// Answers the reminders shown, one answer per reminder (1 delete, 4 snooze, any other:
// Escape), and keeps the motif and moment of each.
class Reponses : public QObject
{
public:
    explicit Reponses(QList<int> reponses) : m_reponses(std::move(reponses))
    {
        m_minuteur.setInterval(5);
        connect(&m_minuteur, &QTimer::timeout, this, [this] {
            auto *f = qobject_cast<TFormAfficheAlerte *>(QApplication::activeModalWidget());
            if (!f || !f->isVisible() || m_reponses.isEmpty())
                return;
            montres << f->texte()->text() + QLatin1Char('|') + f->dateHeure()->text();
            capture(f, QStringLiteral("postit-affiche-%1").arg(montres.size()));
            if (avantReponse)
                avantReponse();
            const int r = m_reponses.takeFirst();
            if (r == VerificationAlertes::Supprimer)
                QTest::mouseClick(f->boutonSupprimer(), Qt::LeftButton);
            else if (r == VerificationAlertes::RappelerPlusTard)
                QTest::keyClick(f, Qt::Key_Return);  // the default button
            else
                QTest::keyClick(f, Qt::Key_Escape);
        });
        m_minuteur.start();
    }
    QStringList montres;
    std::function<void()> avantReponse;

private:
    QList<int> m_reponses;
    QTimer m_minuteur;
};
