/*
 * Fills a header page with the company's details by comparing the text of each element with fixed
 * placeholder strings. The details are first trimmed into a private copy, then one function
 * decides for each text whether it is replaced, kept or its element removed. The overload taking a
 * path wraps this between loading and saving the page.
 */
#include "InfosEntreprise.h"

#include "PageDeGarde.h"

#include <optional>

namespace {
struct Infos
{
    // Trimmed copies, so a detail made only of blanks counts as empty in the tests below.
    QString nom, adresse, adresseSuite, codePostal, commune, telephone, portable, mail, siteWeb, siret;
    std::array<QString, 3> activites;

    explicit Infos(const InfosEntreprise &i)
        : nom(i.nom.trimmed()), adresse(i.adresse.trimmed()), adresseSuite(i.adresseSuite.trimmed()),
          codePostal(i.codePostal.trimmed()), commune(i.commune.trimmed()), telephone(i.telephone.trimmed()),
          portable(i.portable.trimmed()), mail(i.mail.trimmed()), siteWeb(i.siteWeb.trimmed()), siret(i.siret.trimmed())
    {
        for (size_t k = 0; k < activites.size(); ++k)
            activites[k] = i.activites[k].trimmed();
    }
};

// What becomes of a placeholder: its new text, an empty optional to remove the element, or
// the text unchanged when it is no placeholder.
std::optional<QString> remplacement(const QString &texte, const Infos &i)
{
    namespace E = Emplacements;
    // Used for details that may be missing: empty gives nullopt, which removes the element. The
    // name and address lines skip it, so their elements stay even when the detail is empty.
    const auto facultatif = [](const QString &v) { return v.isEmpty() ? std::nullopt : std::optional<QString>(v); };
    if (texte == E::Entreprise) return i.nom;
    if (texte == E::Adresse) return i.adresse;
    if (texte == E::AdresseSuite) return facultatif(i.adresseSuite);
    if (texte == E::CommuneLe) return i.commune + QStringLiteral(", le ");
    if (texte == E::CodePostalCommune) return i.codePostal + QLatin1Char(' ') + i.commune;
    if (texte == E::Telephone) return facultatif(i.telephone);
    if (texte == E::Portable) return facultatif(i.portable);
    if (texte == E::Mail) return facultatif(i.mail);
    if (texte == E::SiteWeb) return facultatif(i.siteWeb);
    // The number is never dropped: when empty, the line reads "SIRET : A renseigner" as a reminder
    // on the page.
    if (texte == E::Siret)
        return QStringLiteral("SIRET : ") + (i.siret.isEmpty() ? QStringLiteral("A renseigner") : i.siret);
    for (size_t k = 0; k < E::Activites.size(); ++k)
        if (texte == E::Activites[k])
            return facultatif(i.activites[k]);
    if (texte == E::AdresseComplete)
        return i.nom + QLatin1Char('-') + i.adresse + QLatin1Char(' ') + i.codePostal + QLatin1Char(' ') + i.commune;
    return texte;
}
} // namespace

int substitueEmplacements(PageDeGarde &page, const InfosEntreprise &infos)
{
    const Infos i(infos);
    auto &elements = page.elements();
    int changes = 0;
    // From the last to the first, so that removals do not disturb the walk.
    for (qsizetype k = elements.size() - 1; k >= 0; --k) {
        ElementPageDeGarde &e = elements[k];
        // The result is an independent copy. That matters because removeAt below invalidates the
        // reference e, which is not used after it.
        const std::optional<QString> nouveau = remplacement(e.texte, i);
        if (!nouveau) {
            elements.removeAt(k);
            ++changes;
        } else if (*nouveau != e.texte) {
            // Reached only when the text really differs, so ordinary texts, which come back
            // unchanged, are not counted.
            e.texte = *nouveau;
            ++changes;
        }
    }
    return changes;
}

bool substitueEmplacements(const QString &chemin, const InfosEntreprise &infos, QString *erreur)
{
    PageDeGarde page;
    if (!page.charge(chemin, erreur))
        return false;
    // The count is not needed here: the file is written back even when no placeholder was found,
    // and the result tells only whether loading and saving worked.
    substitueEmplacements(page, infos);
    return page.sauve(chemin, erreur);
}
