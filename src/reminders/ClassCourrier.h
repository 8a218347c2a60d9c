#pragma once
#include "core/FichierEnregistrements.h"
#include "core/TableTypee.h"

#include <QDateTime>
#include <QString>

// One line of the trace of produced documents.
struct T_TABLE_COURRIER
{
    static constexpr int TailleEnregistrement = 176;
    static constexpr int LongueurMotif = 160;

    qint32 code = 0;
    QString motif;          // at most 160 characters
    QDateTime dateHeure;

    static T_TABLE_COURRIER lit(const EnregistrementBinaire &e);
    void ecrit(EnregistrementBinaire &e) const;
};

// The trace list, kept in "Traces.dtx" of the data folder: every print and every PDF of a
// document adds one line; the trace window edits them. Single-line operations go through
// the current record `courant`.
class TCourrier
{
public:
    static QString nomFichier() { return QStringLiteral("Traces.dtx"); }

    void setFichier(const QString &chemin) { m_liste.setFichier(chemin); }
    const QString &fichier() const { return m_liste.fichier(); }
    void vide() { m_liste.vide(); }
    bool charge(QString *erreur = nullptr) { return m_liste.charge(erreur); }
    bool sauve(QString *erreur = nullptr) const { return m_liste.sauve(erreur); }
    // The last load failed: the file is never written over.
    bool lectureSeule() const { return m_liste.illisible(); }

    const QList<T_TABLE_COURRIER> &lignes() const { return m_liste.enregistrements(); }

    T_TABLE_COURRIER courant;

    // Appends the current record with the code = largest code + 1 (1 when empty); the code
    // becomes the current code.
    bool ajoute();
    // Overwrites motif, date and time of every line with the current code.
    bool metAJour() { return m_liste.metAJour(courant); }
    // Removes the first line with the current code.
    bool supprime() { return m_liste.supprime(courant.code); }

    // What the preview window does after a print or a PDF: load the file, add one line dated
    // `quand`, save. False with the message when the file cannot be read or written.
    static bool ajouteLigne(const QString &fichier, const QString &motif, const QDateTime &quand,
                            QString *erreur = nullptr);

    // The motifs of the lines written by the preview window. Every part is trimmed; title
    // and name are separated by two blanks.
    static QString motifImpression(int exemplaires, const QString &type, const QString &numero,
                                   const QString &titreClient, const QString &nomClient);
    static QString motifPdf(const QString &type, const QString &numero, const QString &titreClient,
                            const QString &nomClient);
    // A document sent by mail.
    static QString motifMail(const QString &type, const QString &numero, const QString &titreClient,
                             const QString &nomClient);

    // The trace window's "Date/Heure" text: short date, one space, long time.
    static QString texteDateHeure(const QDateTime &quand);

    // Lines as a table (code, date and time, motif), for the command line and the
    // spreadsheet export.
    static TableTypee table(const QList<T_TABLE_COURRIER> &lignes);

private:
    ListeEnregistrements<T_TABLE_COURRIER, &T_TABLE_COURRIER::code> m_liste;
};
