/*
 * Runs the SMTP send on a worker thread while a local event loop keeps the progress window
 * responsive. The threads share two atomics, the percentage going out and the cancel request
 * coming in; the result is read only after the thread has ended.
 */
#include "EnvoiEnCours.h"

#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>

namespace EnvoiEnCours {

ResultatEnvoi envoie(QWidget *parent, const ParametresSmtp &parametres, const MailPret &mail)
{
    const QByteArray message = mail.message.octets();
    QProgressDialog progression(QStringLiteral("Envoi du mail en cours..."), QStringLiteral("&Annuler"), 0, 100, parent);
    progression.setObjectName(QStringLiteral("ProgressionEnvoi"));
    progression.setWindowTitle(QStringLiteral("Envoi du mail"));
    progression.setWindowModality(Qt::WindowModal);
    progression.setMinimumDuration(0);
    // Reaching 100 must not close or reset the window, as the send may not have returned yet.
    progression.setAutoClose(false);
    progression.setAutoReset(false);
    progression.setValue(0);

    std::atomic<bool> annule{false};
    std::atomic<int> pourcent{0};
    ResultatEnvoi resultat;
    QThread *fil = QThread::create([&] {
        resultat = EnvoiSmtp::envoie(parametres, mail.expediteur, mail.enveloppe, message, [&](qint64 fait, qint64 total) {
            // 512 bytes of 2048 give 25; a total of 0 gives 0 instead of a division by zero.
            pourcent = total > 0 ? int(fait * 100 / total) : 0;
            return !annule.load();
        });
    });
    QEventLoop boucle;
    // Connected before the start. The signal is queued to this thread, so even a send that ends
    // before exec() still stops the loop.
    QObject::connect(fil, &QThread::finished, &boucle, &QEventLoop::quit);
    QObject::connect(&progression, &QProgressDialog::canceled, &boucle, [&] {
        // The loop keeps running after a cancel: the worker uses these locals by reference, so
        // they must outlive it.
        annule = true;
        progression.setLabelText(QStringLiteral("Annulation..."));
    });
    QTimer suivi;
    // The timer reads the percentage here because widgets may be touched only from the GUI thread.
    QObject::connect(&suivi, &QTimer::timeout, &progression, [&] { progression.setValue(pourcent.load()); });
    suivi.start(100);
    fil->start();
    boucle.exec();
    fil->wait();
    delete fil;
    return resultat;
}

}
