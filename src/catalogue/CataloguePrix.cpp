/*
 * Keeps the headings and the priced items of a catalogue together, loading and saving their two
 * files as a pair. Items refer to their heading by its id, which the export follows to group them
 * and the import sets after finding or creating the heading.
 */
#include "CataloguePrix.h"

#include <QDir>
#include <QFileInfo>

// The names are appended directly, so dossier must end with a separator. Nothing is read before
// charge.
CataloguePrix::CataloguePrix(const QString &dossier)
{
    m_titres.setFichier(dossier + TTitre::nomFichier());
    m_prestations.setFichier(dossier + TPrestation::nomFichier());
}

// Both files are read even when the first fails, so two failures give three lines: each message,
// then the read-only notice. On success erreur is emptied.
bool CataloguePrix::charge(QString *erreur)
{
    QString erreurTitres, erreurPrestations;
    const bool titres = m_titres.charge(&erreurTitres);
    const bool prestations = m_prestations.charge(&erreurPrestations);
    if (erreur) {
        QStringList messages;
        for (const QString &m : {erreurTitres, erreurPrestations})
            if (!m.isEmpty())
                messages << m;
        if (!messages.isEmpty())
            messages << QStringLiteral("Le catalogue est ouvert en lecture seule.");
        *erreur = messages.join(QLatin1Char('\n'));
    }
    return titres && prestations;
}

bool CataloguePrix::sauve(QString *erreur) const
{
    // When one file could not be read the other is not written either: they go together
    // (the unreadable list refuses, naming its file). The folder is made when missing.
    if (m_titres.illisible())
        return m_titres.sauve(erreur);
    if (m_prestations.illisible())
        return m_prestations.sauve(erreur);
    QDir().mkpath(QFileInfo(m_titres.fichier()).absolutePath());
    return m_titres.sauve(erreur) && m_prestations.sauve(erreur);
}

// A heading with two items gives three rows: its name with the first item, the second item with an
// empty first cell, then a blank row. Without items it gives its name alone.
TableTypee CataloguePrix::tableExport() const
{
    TableTypee t;
    t.entetes = {QStringLiteral("Rubrique"), QStringLiteral("Libellé"), QStringLiteral("Prix"), QStringLiteral("Unité"),
                 QStringLiteral("Qté")};
    t.largeurs = {150, 300, 80, 50, 60};
    for (const Rubrique &r : m_titres.rubriques()) {
        t.lignes.append(QList<QVariant>{r.nom});
        for (const Prestation &p : m_prestations.deLaRubrique(r.id)) {
            QList<QVariant> &ligne = t.lignes.last();
            ligne.resize(5);
            ligne[1] = p.texte;
            ligne[2] = p.prixHT();
            ligne[3] = p.unite;
            ligne[4] = p.quantite;
            t.lignes.append(QList<QVariant>());
        }
    }
    return t;
}

// In read-only mode both counts stay at zero. Saving is left to the caller.
CataloguePrix::BilanImport CataloguePrix::importe(const QList<ImportCatalogue::Ligne> &lignes)
{
    BilanImport bilan;
    if (lectureSeule())
        return bilan;
    for (const ImportCatalogue::Ligne &l : lignes) {
        const Rubrique *r = m_titres.chercheNom(l.rubrique);
        // An id of 0 means the heading could not be added; its line is then skipped and the import
        // goes on.
        qint32 rubrique = r ? r->id : m_titres.ajoute(l.rubrique);
        if (!r && rubrique)
            ++bilan.rubriquesCreees;
        Prestation p;
        p.rubrique = rubrique;
        p.texte = l.texte;
        p.prix = l.prix;
        p.unite = l.unite;
        p.quantite = l.quantite;
        if (rubrique && m_prestations.ajoute(p))
            ++bilan.prestationsAjoutees;
    }
    return bilan;
}
