#pragma once
#include <functional>

class QString;
class TALERTE;
struct T_TABLE_ALERTE;

// The due check the main window runs every 30 seconds: each reminder whose moment has
// passed is shown, from the last of the list to the first, one at a time; the answer
// deletes it (1) or snoozes it (4), anything else leaves it due for the next check.
class VerificationAlertes
{
public:
    enum Reponse { Supprimer = 1, RappelerPlusTard = 4 };

    explicit VerificationAlertes(TALERTE &liste) : m_liste(liste) {}

    // Shows one due reminder and waits for the user; returns the answer.
    std::function<int(const T_TABLE_ALERTE &alerte)> montre;
    // A save failed after an answer (the message names the file).
    std::function<void(const QString &message)> signaleErreur;

    // Runs the check at the current moment of the program's clock. Does nothing while a
    // reminder is being shown, so two are never shown at once.
    void verifie();
    bool enCours() const { return m_enCours; }

private:
    TALERTE &m_liste;
    bool m_enCours = false;
};
