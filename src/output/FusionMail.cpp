/*
 * Turns mail text containing "<name>" fields into final text. One static table links each name to
 * a document field code; fusionneMail scans the text once, looks each name up in that table and
 * asks ChampsDocument for the value. apercuMail only assembles subject and message, then goes
 * through the same merge, so a preview and a merged mail follow the same rules.
 */
#include "FusionMail.h"

#include "UGenerateurEtat.h"
#include "core/Utilitaires.h"

const QList<ChampMail> &champsMail()
{
    // Built on the first call and shared afterwards. Codes are not contiguous (13 has no entry),
    // so a code can't be derived from a position in the list.
    static const QList<ChampMail> champs{
        {QStringLiteral("Nom du client"), QStringLiteral(" - Client/Nom"), 1},
        {QStringLiteral("Ligne Adresse 1"), QStringLiteral(" - Client/Ligne adresse 1"), 2},
        {QStringLiteral("Ligne Adresse 2"), QStringLiteral(" - Client/Ligne adresse 2"), 3},
        {QStringLiteral("Ligne Adresse 3"), QStringLiteral(" - Client/Ligne adresse 3"), 4},
        {QStringLiteral("Code Postal"), QStringLiteral(" - Client/Code Postal"), 5},
        {QStringLiteral("Commune"), QStringLiteral(" - Client/Commune"), 6},
        {QStringLiteral("Téléphone"), QStringLiteral(" - Client/Tel"), 7},
        {QStringLiteral("Champ libre"), QStringLiteral(" - Client/Champ Libre"), 8},
        {QStringLiteral("GSM/Portable"), QStringLiteral(" - Client/Portable"), 9},
        {QStringLiteral("Mail"), QStringLiteral(" - Client/Mail"), 10},
        {QStringLiteral("N° TVA du client"), QStringLiteral(" - Client/N° TVA du client"), 11},
        {QStringLiteral("Date du document"), QStringLiteral(" - Date du document"), 12},
        {QStringLiteral("Type du document"), QStringLiteral(" - Type de document"), 14},
        {QStringLiteral("Titre du document"), QStringLiteral(" - Titre du document"), 15},
        {QStringLiteral("N° du document"), QStringLiteral(" - N° du document"), 16},
        {QStringLiteral("TTC"), QStringLiteral(" - TTC"), 17},
    };
    return champs;
}

ResultatFusion fusionneMail(const QString &texte, const ChampsDocument &champs)
{
    ResultatFusion r;
    // Only the totals are compared, not the order. "a>b<c" passes: its ">" is copied as plain text
    // and "c" is then taken as a name running to the end.
    if (util::nombreCaracteres(texte, QLatin1Char('<')) != util::nombreCaracteres(texte, QLatin1Char('>'))) {
        r.texte = texte;
        r.malFormate = true;
        return r;
    }
    r.texte.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (texte[i] != QLatin1Char('<')) {
            r.texte += texte[i];
            continue;
        }
        qsizetype fin = texte.indexOf(QLatin1Char('>'), i + 1);
        if (fin < 0)
            fin = texte.size();
        const QString nom = texte.mid(i + 1, fin - i - 1);
        bool trouve = false;
        for (const ChampMail &c : champsMail())
            if (c.nom == nom) {
                r.texte += champs.valeur(c.code);
                trouve = true;
                break;
            }
        if (!trouve)
            r.texte += QStringLiteral(" (>>>>") + nom + QStringLiteral("<<<< NON RESOLU !)  ");
        // The loop's own increment then steps past the ">". Inserted values are not scanned again,
        // so a "<" inside a client's name stays plain text.
        i = fin;
    }
    return r;
}

ResultatFusion apercuMail(const QString &objet, const QString &corps, const ChampsDocument &champs)
{
    // Brackets are counted over the joined text, so one stray bracket in the subject alone also
    // leaves the message unmerged.
    return fusionneMail(QStringLiteral("Objet du message: ") + objet + QLatin1Char('\n') + QString(34, QLatin1Char('*'))
                            + QLatin1Char('\n') + corps,
                        champs);
}
