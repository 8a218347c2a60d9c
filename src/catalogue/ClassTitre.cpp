/*
 * Reads and writes rubric records and puts a read-only guard before each change to the rubric
 * list, whose storage and numbering are left to m_liste.
 */
#include "ClassTitre.h"

#include "core/Utilitaires.h"

namespace {
enum Position { PosId = 0, PosNom = 4 };
} // namespace

Rubrique Rubrique::lit(const EnregistrementBinaire &e)
{
    return {e.entier32(PosId), e.texte(PosNom, CapaciteNom)};
}

void Rubrique::ecrit(EnregistrementBinaire &e) const
{
    e.setEntier32(PosId, id);
    e.setTexte(PosNom, CapaciteNom, nom);
}

const Rubrique *TTitre::chercheNom(const QString &nom) const
{
    // Both names are trimmed and reduced to the same sort key, so " Peinture " finds "peinture".
    // The returned pointer leads into the list, so don't keep it across a change.
    const QString cle = util::cleTri(nom.trimmed());
    for (const Rubrique &r : rubriques())
        if (util::cleTri(r.nom.trimmed()) == cle)
            return &r;
    return nullptr;
}

qint32 TTitre::ajoute(const QString &nom)
{
    if (illisible())
        return 0;
    // The 0 is a placeholder: m_liste gives the rubric its ID.
    return m_liste.ajoute({0, nom});
}

bool TTitre::renomme(qint32 id, const QString &nom)
{
    return !illisible() && m_liste.metAJour({id, nom});
}

bool TTitre::supprime(qint32 id)
{
    return !illisible() && m_liste.supprime(id);
}

bool TTitre::reordonne(const QList<qint32> &ids)
{
    // The size test refuses a partial list before anything moves.
    return !illisible() && ids.size() == m_liste.nombre() && m_liste.reordonne(ids);
}
