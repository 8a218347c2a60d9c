#pragma once
#include <QString>
#include <QStringList>

class NoeudClient;

// The client of the open dossier as the client header edits it.
struct FicheClient
{
    QString titre;       // civility
    QString nom;
    QString adresse1, adresse2, adresse3;
    QString codePostal, commune;
    QString telephone, portable, mail;
    QString libre;       // stored in the element Fax
    QString tva;         // intra-community VAT number

    static FicheClient depuis(const NoeudClient &client);
    // Writes every field, trimmed, and the dossier status into the client element.
    void stocke(const NoeudClient &client, const QString &etat) const;

    // "Mme Martin": civility, a blank and the name.
    QString resume() const { return titre + QLatin1Char(' ') + nom; }

    // The civilities proposed, after an empty first entry.
    static const QStringList &civilites();
    // Characters refused in the name, since the name becomes part of the dossier's file name.
    static bool caractereRefuse(QChar c);
};
