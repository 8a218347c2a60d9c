/*
 * Converts reminders to and from their fixed binary records, works out when they fall due, and
 * lists them as a table. A reminder stores its warning and repeat choices as indexes: the warning
 * gives the first due moment, the repeat gives the next one after a snooze. The choice texts and
 * the two switch statements share these indexes and must change together. Operations on one
 * reminder find it in the list by the code in courant.
 */
#include "ClassAlerte.h"

#include "core/Formats.h"

namespace {
// Offsets of a 168-byte reminder record; bytes 125-127, 148-151 and 161-167 are reserved
// and stay zero.
enum : int {
    // The text field runs from byte 4 to 124, one byte more than its 120 characters. Existing
    // files depend on these positions.
    PosCode = 0,
    PosMotif = 4,
    PosDateHeure = 128,
    PosCodeBail = 136,
    PosRappel = 140,
    PosPrevenir = 144,
    PosProchainRappel = 152,
    PosBip = 160,
};

QDateTime minuitDuJour(const QDate &jour)
{
    return QDateTime(jour, QTime(0, 0));
}

// "dd/mm/yyyy hh:nn", the dates of the command line's list.
QString texteCourt(const QDateTime &quand)
{
    return quand.toString(Formats::courant().formatDate() + QStringLiteral(" HH:mm"));
}
} // namespace

// Must read the same fields at the same offsets as ecrit, including codeBail, or a load and save
// would lose data.
T_TABLE_ALERTE T_TABLE_ALERTE::lit(const EnregistrementBinaire &e)
{
    T_TABLE_ALERTE a;
    a.code = e.entier32(PosCode);
    a.motif = e.texte(PosMotif, LongueurMotif);
    a.dateHeure = e.dateHeure(PosDateHeure);
    a.codeBail = e.entier32(PosCodeBail);
    a.rappel = e.entier32(PosRappel);
    a.prevenir = e.entier32(PosPrevenir);
    a.prochainRappel = e.dateHeure(PosProchainRappel);
    a.bip = e.drapeau(PosBip);
    return a;
}

void T_TABLE_ALERTE::ecrit(EnregistrementBinaire &e) const
{
    e.setEntier32(PosCode, code);
    e.setTexte(PosMotif, LongueurMotif, motif);
    e.setDateHeure(PosDateHeure, dateHeure);
    e.setEntier32(PosCodeBail, codeBail);
    e.setEntier32(PosRappel, rappel);
    e.setEntier32(PosPrevenir, prevenir);
    e.setDateHeure(PosProchainRappel, prochainRappel);
    e.setDrapeau(PosBip, bip);
}

const QStringList &TALERTE::choixPrevenir()
{
    // The position is the value stored in prevenir and the case number in prochainRappel;
    // reordering would change the meaning of saved reminders.
    static const QStringList textes = {
        QStringLiteral("A l'heure pile"),      QStringLiteral("15 minutes à l'avance"), QStringLiteral("30 minutes à l'avance"),
        QStringLiteral("1 heure à l'avance"),  QStringLiteral("4 heures à l'avance"),   QStringLiteral("La veille"),
        QStringLiteral("4 jours à l'avance"),
    };
    return textes;
}

const QStringList &TALERTE::choixRappel()
{
    // Indexes of rappelSuivant, where 0, every 15 minutes, is the default case.
    static const QStringList textes = {
        QStringLiteral("Toutes 15 minutes"),   QStringLiteral("Toutes 30 minutes"), QStringLiteral("Toutes les heures"),
        QStringLiteral("Toutes les 4 heures"), QStringLiteral("1 fois par jour"),
    };
    return textes;
}

QString TALERTE::textePrevenir(int index)
{
    // value() gives an empty string for a negative or too large index, where at() would not allow
    // one.
    return choixPrevenir().value(index);
}

QString TALERTE::texteRappel(int index)
{
    return choixRappel().value(index);
}

// Index 0 and unknown indexes give the moment itself. The day choices go to midnight, not back by
// whole 24-hour spans: for the 10th at 14:30, index 5 gives the 9th at 00:00 and index 6 the 6th
// at 00:00.
QDateTime TALERTE::prochainRappel(int prevenir, const QDateTime &quand)
{
    switch (prevenir) {
    case 1: return quand.addSecs(-15 * 60);
    case 2: return quand.addSecs(-30 * 60);
    case 3: return quand.addSecs(-3600);
    case 4: return quand.addSecs(-4 * 3600);
    case 5: return minuitDuJour(quand.date().addDays(-1));
    case 6: return minuitDuJour(quand.date().addDays(-4));
    default: return quand;
    }
}

// Counts from the snooze, not from the old due moment, so missed repeats do not pile up. The daily
// choice means next midnight: snoozed at 23:50, the reminder is due again just after 00:00.
// Unknown indexes repeat after 15 minutes.
QDateTime TALERTE::rappelSuivant(int rappel, const QDateTime &moment)
{
    switch (rappel) {
    case 1: return moment.addSecs(30 * 60);
    case 2: return moment.addSecs(3600);
    case 3: return moment.addSecs(4 * 3600);
    case 4: return minuitDuJour(moment.date().addDays(1));
    default: return moment.addSecs(15 * 60);
    }
}

bool TALERTE::ajoute()
{
    // courant takes the code given by the list, so a following metAJour, supprime or rappelle
    // reaches the reminder just added.
    courant.code = m_liste.ajoute(courant);
    return true;
}

bool TALERTE::rappelle(const QDateTime &moment)
{
    T_TABLE_ALERTE *a = m_liste.cherche(courant.code);
    if (!a)
        return false;
    // Changes the list's record only. courant keeps its old prochainRappel, and passing it to
    // metAJour afterwards would undo the snooze.
    a->prochainRappel = rappelSuivant(a->rappel, moment);
    return true;
}

TableTypee TALERTE::table(const QDateTime *dues) const
{
    TableTypee t;
    t.entetes = {QStringLiteral("Code"),   QStringLiteral("Motif"),    QStringLiteral("Date/ Heure"), QStringLiteral("Prochain rappel"),
                 QStringLiteral("Rappel"), QStringLiteral("Prévenir"), QStringLiteral("Alarme sonore")};
    t.cles = {QStringLiteral("code"),   QStringLiteral("motif"),   QStringLiteral("date"), QStringLiteral("next"),
              QStringLiteral("repeat"), QStringLiteral("warning"), QStringLiteral("sound")};
    for (const T_TABLE_ALERTE &a : alertes()) {
        // A null dues lets every reminder through.
        if (dues && !estDue(a, *dues))
            continue;
        // The cells follow the order of entetes and cles. Code and sound stay typed values, while
        // the choices go out as texts, empty for an unknown index.
        t.lignes.append({a.code, a.motif, texteCourt(a.dateHeure), texteCourt(a.prochainRappel), texteRappel(a.rappel),
                         textePrevenir(a.prevenir), a.bip});
    }
    return t;
}
