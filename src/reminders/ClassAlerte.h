#pragma once
#include "core/FichierEnregistrements.h"
#include "core/TableTypee.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// One post-it reminder.
struct T_TABLE_ALERTE
{
    static constexpr int TailleEnregistrement = 168;
    static constexpr int LongueurMotif = 120;

    qint32 code = 0;
    QString motif;             // at most 120 characters
    QDateTime dateHeure;       // the moment of the reminder
    qint32 codeBail = 0;       // never set by this program, kept as read
    qint32 rappel = 0;         // index of the repeat choice
    qint32 prevenir = 0;       // index of the warning choice
    QDateTime prochainRappel;  // due once this moment has passed
    bool bip = false;          // "Alarme sonore"

    static T_TABLE_ALERTE lit(const EnregistrementBinaire &e);
    void ecrit(EnregistrementBinaire &e) const;
};

// The post-it reminders, kept in "PostIt.dtx" of the data folder. Single-record operations go
// through the current record `courant`, as the windows fill it.
class TALERTE
{
public:
    static QString nomFichier() { return QStringLiteral("PostIt.dtx"); }

    // The texts of the warning choices ("A l'heure pile" ...) and of the repeat choices
    // ("Toutes 15 minutes" ...), in index order.
    static const QStringList &choixPrevenir();
    static const QStringList &choixRappel();
    // The text of a choice; empty for an index outside the list (a damaged record).
    static QString textePrevenir(int index);
    static QString texteRappel(int index);

    // The moment from which a reminder for `quand` is due, by its warning choice.
    static QDateTime prochainRappel(int prevenir, const QDateTime &quand);
    // The next reminder after a snooze at `moment`, by the repeat choice.
    static QDateTime rappelSuivant(int rappel, const QDateTime &moment);
    static bool estDue(const T_TABLE_ALERTE &alerte, const QDateTime &moment) { return moment > alerte.prochainRappel; }

    void setFichier(const QString &chemin) { m_liste.setFichier(chemin); }
    const QString &fichier() const { return m_liste.fichier(); }
    // Empties the list, then reads the file when it exists. After a failed read the list is
    // read-only: the file is never written over.
    bool charge(QString *erreur = nullptr) { return m_liste.charge(erreur); }
    bool sauve(QString *erreur = nullptr) const { return m_liste.sauve(erreur); }
    bool lectureSeule() const { return m_liste.illisible(); }

    const QList<T_TABLE_ALERTE> &alertes() const { return m_liste.enregistrements(); }
    int nombre() const { return m_liste.nombre(); }

    T_TABLE_ALERTE courant;

    // Appends the current record with a new code, which becomes the current code.
    bool ajoute();
    // Overwrites every field but the code of every reminder with the current code.
    bool metAJour() { return m_liste.metAJour(courant); }
    // Removes the first reminder with the current code.
    bool supprime() { return m_liste.supprime(courant.code); }
    // "Me le rappeler plus tard": the first reminder with the current code becomes due again
    // by its repeat choice, counted from `moment`.
    bool rappelle(const QDateTime &moment);

    // The list for the command line: code, motif, date, next reminder, repeat and warning
    // texts, sound; only the reminders due at *dues when given.
    TableTypee table(const QDateTime *dues = nullptr) const;

private:
    ListeEnregistrements<T_TABLE_ALERTE, &T_TABLE_ALERTE::code> m_liste;
};
