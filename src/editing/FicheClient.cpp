/*
 * Moves the client's details between the client element and a plain struct that the form can edit.
 * depuis fills the struct from the element, and edits stay in the struct until stocke writes them
 * back. The list of civilities and the test on typed characters are static helpers that need no
 * client.
 */
#include "FicheClient.h"

#include "dossier/UnitDossierXML.h"

FicheClient FicheClient::depuis(const NoeudClient &c)
{
    FicheClient f;
    f.titre = c.Titre();
    f.nom = c.Nom();
    f.adresse1 = c.Adresse1();
    f.adresse2 = c.Adresse2();
    f.adresse3 = c.Adresse3();
    f.codePostal = c.CodePostal();
    f.commune = c.Commune();
    f.telephone = c.Telephone();
    f.portable = c.Portable();
    f.mail = c.Mail();
    f.libre = c.Fax();
    f.tva = c.TVA();
    return f;
}

// The status is not a field of the struct, so depuis does not bring it back and the caller must
// supply it at each call. Blank fields go to their setters like the others, which is how clearing
// a field reaches the element.
void FicheClient::stocke(const NoeudClient &c, const QString &etat) const
{
    c.setTitre(titre.trimmed());
    c.setNom(nom.trimmed());
    c.setAdresse1(adresse1.trimmed());
    c.setAdresse2(adresse2.trimmed());
    c.setAdresse3(adresse3.trimmed());
    c.setCodePostal(codePostal.trimmed());
    c.setCommune(commune.trimmed());
    c.setTelephone(telephone.trimmed());
    c.setPortable(portable.trimmed());
    c.setMail(mail.trimmed());
    c.setFax(libre.trimmed());
    c.setTVA(tva.trimmed());
    c.setEtat(etat.trimmed());
}

const QStringList &FicheClient::civilites()
{
    // Built once, at the first call, so the returned reference stays valid afterwards.
    static const QStringList c{
        QString(), QStringLiteral("M."), QStringLiteral("Mr"), QStringLiteral("Monsieur"), QStringLiteral("Me"),
        QStringLiteral("Mme"), QStringLiteral("Madame"), QStringLiteral("Melle"), QStringLiteral("Mademoiselle"),
        QStringLiteral("Mr et Mme"), QStringLiteral("Mr ou Mme"), QStringLiteral("M. et Mme"), QStringLiteral("M. ou Mme"),
        QStringLiteral("Sté"), QStringLiteral("A la Société "), QStringLiteral("S.A.R.L"), QStringLiteral("S.A."),
        QStringLiteral("S.C.I"), QStringLiteral("S.A.S"), QStringLiteral("E.U.R.L"), QStringLiteral("Le"), QStringLiteral("La"),
        QStringLiteral("L'"), QStringLiteral("A"), QStringLiteral("A la"), QStringLiteral("Au"), QStringLiteral("Mr le Directeur"),
        QStringLiteral("Mr le Président"),
    };
    return c;
}

bool FicheClient::caractereRefuse(QChar c)
{
    // The gaps between the ranges are deliberate limits: the ampersand (0x26), apostrophe (0x27),
    // hyphen (0x2D) and full stop (0x2E) pass, so "L'Atelier & Fils" can be typed.
    const char16_t u = c.unicode();
    if ((u >= 0x21 && u <= 0x25) || (u >= 0x28 && u <= 0x2C) || u == 0x2F || (u >= 0x3A && u <= 0x40)
        || (u >= 0x5B && u <= 0x5D) || (u >= 0x7B && u <= 0x7D))
        return true;
    // The euro, pound, currency, section, superscript two and micro signs.
    return u == 0x20AC || u == 0xA3 || u == 0xA4 || u == 0xA7 || u == 0xB2 || u == 0xB5;
}
