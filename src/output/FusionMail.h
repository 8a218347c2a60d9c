#pragma once
#include <QList>
#include <QString>

class ChampsDocument;

// A merge field of the mail window's "Dossier" menu: written "<" + nom + ">" in the subject
// or the message, replaced by the document field of its code.
struct ChampMail
{
    QString menu;
    QString nom;
    int code;

    QString balise() const { return QLatin1Char('<') + nom + QLatin1Char('>'); }
};

const QList<ChampMail> &champsMail();

struct ResultatFusion
{
    QString texte;
    // "<" and ">" were not as many: nothing was replaced.
    bool malFormate = false;
};

// Replaces every "<name>" by the value of its document field; an unknown name stays visible,
// marked as unresolved. With unbalanced brackets the text comes back unchanged.
ResultatFusion fusionneMail(const QString &texte, const ChampsDocument &champs);

// What "Voir" shows: the subject line, a line of stars and the message, merged together.
ResultatFusion apercuMail(const QString &objet, const QString &corps, const ChampsDocument &champs);

namespace messagesmail {
inline const QString ChevronsMalPlaces = QStringLiteral(
    "Le texte de votre mail n'est pas correctement formaté. Les chevrons \"<\" et \">\" des champs semblent mal positionnés");
}
