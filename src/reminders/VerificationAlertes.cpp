/*
 * Walks the reminder list backwards, hands each due one to the montre callback and saves the list
 * after a deletion or a snooze.
 */
#include "VerificationAlertes.h"

#include "ClassAlerte.h"
#include "core/Horloge.h"

void VerificationAlertes::verifie()
{
    if (m_enCours || !montre)
        return;
    m_enCours = true;
    // From the last to the first: deleting one leaves the places of those still to come.
    for (int i = m_liste.nombre() - 1; i >= 0; --i) {
        // montre waits for the user, and the list may be shorter when it returns, so the place is
        // tested again.
        if (i >= m_liste.nombre() || !TALERTE::estDue(m_liste.alertes().at(i), maintenant()))
            continue;
        // A copy, since the list can change while the reminder is on screen.
        const T_TABLE_ALERTE alerte = m_liste.alertes().at(i);
        const int reponse = montre(alerte);
        m_liste.courant.code = alerte.code;
        if (reponse == Supprimer)
            m_liste.supprime();
        else if (reponse == RappelerPlusTard)
            m_liste.rappelle(maintenant());
        else
            continue;
        QString erreur;
        if (!m_liste.sauve(&erreur) && signaleErreur)
            signaleErreur(erreur);
    }
    m_enCours = false;
}
