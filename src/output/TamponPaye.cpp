/*
 * Fetches the stamp picture asynchronously and stores it only if the reply decodes as an image.
 * telechargeSiAbsent starts the request and returns; the finished handler does the checks, writes
 * the file and emits arrive.
 */
#include "TamponPaye.h"

#include "core/AtomicFile.h"
#include "core/SiteWeb.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>

QString TamponPaye::adresse()
{
    return siteweb::page(QStringLiteral("/ORV/paye.bmp"));
}

TamponPaye::TamponPaye(QObject *parent)
    : QObject(parent)
{
}

void TamponPaye::telechargeSiAbsent(const QString &cheminImages)
{
    // The name is appended directly, so cheminImages must end with a separator.
    const QString cible = cheminImages + nomFichier();
    if (m_enCours || cheminImages.isEmpty() || QFileInfo::exists(cible))
        return;
    if (!m_reseau)
        m_reseau = new QNetworkAccessManager(this);
    QNetworkRequest demande{QUrl(adresse())};
    // Redirects from https to plain http are refused.
    demande.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    demande.setTransferTimeout(30000);
    m_enCours = true;
    QNetworkReply *reponse = m_reseau->get(demande);
    connect(reponse, &QNetworkReply::finished, this, [this, reponse, cheminImages, cible] {
        reponse->deleteLater();
        // Cleared before the early returns, so a failed attempt can be retried by a later call.
        m_enCours = false;
        const int statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Status 0 means the reply carried no HTTP status.
        if (reponse->error() != QNetworkReply::NoError || (statut != 0 && statut != 200))
            return;
        const QByteArray contenu = reponse->readAll();
        // An error page served with status 200 is no stamp.
        if (QImage::fromData(contenu).isNull() || QFileInfo::exists(cible))
            return;
        QDir().mkpath(cheminImages);
        if (writeFileAtomically(cible, contenu))
            emit arrive();
    });
}
