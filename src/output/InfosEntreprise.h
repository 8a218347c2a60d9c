#pragma once
#include <QString>
#include <array>

class PageDeGarde;

// The company details typed in the company information window; they replace the
// placeholders of the installed header page.
struct InfosEntreprise
{
    QString nom;
    QString adresse;
    QString adresseSuite;
    QString codePostal;
    QString commune;
    QString telephone;
    QString portable;
    QString mail;
    QString siteWeb;
    QString siret;
    std::array<QString, 3> activites;
};

// The placeholder texts of the installed header page; a "Texte" must equal one exactly.
namespace Emplacements {
inline const QString Entreprise = QStringLiteral("Votre entreprise");
inline const QString Adresse = QStringLiteral("Adresse");
inline const QString AdresseSuite = QStringLiteral("Adresse suite");
inline const QString CommuneLe = QStringLiteral("Votre commune, le");
inline const QString CodePostalCommune = QStringLiteral("00000 Commune");
inline const QString Telephone = QStringLiteral("01 02 03 04 05");
inline const QString Portable = QStringLiteral("06 02 03 04 05");
inline const QString Mail = QStringLiteral("contact@votre-entreprise.fr");
inline const QString SiteWeb = QStringLiteral("www.votre-entreprise.fr");
inline const QString Siret = QStringLiteral("SIRET : 123 456 789");
inline const std::array<QString, 3> Activites = {QStringLiteral("Votre Activité 1"), QStringLiteral("Votre Activité 2"),
                                                 QStringLiteral("Votre Activité 3")};
inline const QString AdresseComplete = QStringLiteral("Adresse complete");
} // namespace Emplacements

// Replaces the placeholders found in the header page with the (trimmed) details, or removes
// the element when an optional detail is empty. Texts already replaced or edited are not
// found again. Returns how many elements were changed or removed.
int substitueEmplacements(PageDeGarde &page, const InfosEntreprise &infos);
// The same on the file, which is read and written back.
bool substitueEmplacements(const QString &chemin, const InfosEntreprise &infos, QString *erreur = nullptr);
