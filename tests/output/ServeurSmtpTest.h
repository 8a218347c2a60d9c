#pragma once
// An SMTP server of serveur_smtp.py (Python's aiosmtpd) on loopback, stopped with the object;
// and the certificate it shows in its TLS modes.
#include <QDebug>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

class ServeurSmtp
{
public:
    // mode: plain, starttls, tls or silent; the messages received go to `dossier`.
    bool demarre(const QString &mode, const QString &dossier, const QStringList &options = {})
    {
        QDir().mkpath(dossier);
        m_processus.start(QStringLiteral("/usr/bin/python3"),
                          QStringList{QStringLiteral(ORDIVAL_FIXTURES "/output/serveur_smtp.py"), mode, dossier} + options);
        if (!m_processus.waitForStarted(10000))
            return false;
        for (int i = 0; i < 300 && !m_processus.canReadLine(); ++i)
            m_processus.waitForReadyRead(100);
        port = m_processus.readLine().trimmed().toInt();
        if (port <= 0)
            qWarning() << m_processus.readAllStandardError();
        return port > 0;
    }
    ~ServeurSmtp()
    {
        m_processus.terminate();
        if (!m_processus.waitForFinished(5000)) {
            m_processus.kill();
            m_processus.waitForFinished(5000);
        }
    }
    int port = 0;

private:
    QProcess m_processus;
};

// A self-signed certificate for 127.0.0.1 and its key, made once per test program.
class CertificatTest
{
public:
    bool cree()
    {
        certificat = m_dossier.filePath(QStringLiteral("serveur.pem"));
        cle = m_dossier.filePath(QStringLiteral("serveur.key"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), cle, QStringLiteral("-out"), certificat, QStringLiteral("-days"), QStringLiteral("2"),
                       QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1")});
        return openssl.waitForFinished(60000) && openssl.exitCode() == 0;
    }
    // The options of serveur_smtp.py for its TLS modes.
    QStringList options() const { return {QStringLiteral("--cert"), certificat, QStringLiteral("--key"), cle}; }

    QString certificat;
    QString cle;

private:
    QTemporaryDir m_dossier;
};
