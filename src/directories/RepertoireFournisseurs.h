#pragma once
#include "core/TableTypee.h"

#include <QList>
#include <QString>
#include <QStringList>

// The supplier directory of "RepertoireFournisseur.dtx": eleven text fields per card, kept in
// order of name (case and accents aside). The file holds one comma-text line per card, each
// field in double quotes, then one more comma and one more quote, so that a reader sees a
// twelfth, empty field; Windows-1252, CR LF. An empty directory leaves no file.
class RepertoireFournisseurs
{
public:
    enum Champ { Nom, Telephone, Portable, Adresse1, Adresse2, CodePostal, Commune, Libre, Mail, Adresse3, TVA, NbChamps };

    static QString nomFichier() { return QStringLiteral("RepertoireFournisseur.dtx"); }
    // The names of the list's columns, visible and hidden, which also name the fields for scripts.
    static const QStringList &colonnes();

    // cheminDatas: the data folder, ending with "/".
    explicit RepertoireFournisseurs(const QString &cheminDatas);

    QString chemin() const { return m_dossier + nomFichier(); }

    // A missing file is an empty directory. False with a French message naming the file when
    // it cannot be read.
    bool charge(QString *erreur = nullptr);
    // Replaces the file whole (or removes it when no card is left).
    bool sauve(QString *erreur = nullptr);
    // Writes only when a card changed since the file was read or written.
    bool sauveSiModifie(QString *erreur = nullptr);
    bool modifie() const { return m_fiches != m_enregistrees; }

    const QList<QStringList> &fiches() const { return m_fiches; }
    int nombre() const { return int(m_fiches.size()); }
    // Each returns where the card now stands in the list.
    int ajoute(const QStringList &champs);
    int remplace(int i, const QStringList &champs);
    void supprime(int i);

    TableTypee tableTypee() const;

    static QByteArray serialise(const QList<QStringList> &fiches);
    static QList<QStringList> deserialise(const QByteArray &octets);
    // Eleven fields, each trimmed, line breaks and tabs turned into blanks.
    static QStringList normalise(const QStringList &champs);

private:
    // Where a card of this name goes: after every card whose name sorts before or with it.
    int place(const QString &nom) const;

    QString m_dossier;
    QList<QStringList> m_fiches;
    QList<QStringList> m_enregistrees;
};
