#include "LignesDossier.h"

#include "core/Montants.h"
#include "core/UDmFonction.h"
#include "core/Utilitaires.h"
#include "dossier/EntetesDossier.h"
#include "dossier/UnitDossierXML.h"

#include <QDateTime>
#include <charconv>
#include <sys/stat.h>
#include <optional>
#include <vector>

namespace {

using Col = TableDocuments::Colonne;
using Ligne = TableDocuments::Ligne;

// The shortest text that reads back as the same number: "1234.5", "45397.4375", "1e-05".
std::string_view texteNombre(double v, char (&tampon)[32])
{
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, v);
    return std::string_view(tampon, size_t(r.ptr - tampon));
}

double serieDate(const QDateTime &d)
{
    return numeroJour(d.date()) + d.time().msecsSinceStartOfDay() / 86400000.0;
}

// The date of a document as a day serial. The program's own form "dd/mm/yyyy[ hh:mm:ss]" is
// read straight from its text, without a local date-time (thousands of them per search);
// any other form goes the way of the binding; nullopt when the date does not read.
std::optional<double> serieDate(std::string_view t)
{
    const auto chiffres = [t](size_t debut, size_t n) {
        int v = 0;
        for (size_t i = debut; i < debut + n; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    const size_t n = t.size();
    if ((n == 10 || n == 19) && t[2] == '/' && t[5] == '/' && (n == 10 || (t[10] == ' ' && t[13] == ':' && t[16] == ':'))) {
        const QDate jour(chiffres(6, 4), chiffres(3, 2), chiffres(0, 2));
        const int h = n == 19 ? chiffres(11, 2) : 0, m = n == 19 ? chiffres(14, 2) : 0, s = n == 19 ? chiffres(17, 2) : 0;
        if (jour.isValid() && h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 60)
            return numeroJour(jour) + (h * 3600 + m * 60 + s) / 86400.0;
    }
    const std::optional<QDateTime> d = lisDateXml(QString::fromUtf8(t.data(), qsizetype(t.size())));
    if (!d)
        return std::nullopt;
    return serieDate(*d);
}

// The length of the character QChar::isSpace takes for a blank at the start of valid UTF-8
// text, or 0. Every blank beyond ASCII has two or three bytes.
size_t blancEnTete(std::string_view s)
{
    const auto o = [&s](size_t i) { return char32_t(static_cast<unsigned char>(s[i])); };
    if (o(0) < 0x80)
        return QChar::isSpace(o(0)) ? 1 : 0;
    if ((o(0) & 0xE0) == 0xC0 && s.size() >= 2)
        return QChar::isSpace(((o(0) & 0x1F) << 6) | (o(1) & 0x3F)) ? 2 : 0;
    if ((o(0) & 0xF0) == 0xE0 && s.size() >= 3)
        return QChar::isSpace(((o(0) & 0x0F) << 12) | ((o(1) & 0x3F) << 6) | (o(2) & 0x3F)) ? 3 : 0;
    return 0;
}

// QString::trimmed on UTF-8 text.
std::string_view sansBlancs(std::string_view t)
{
    while (!t.empty()) {
        const size_t n = blancEnTete(t);
        if (n == 0)
            break;
        t.remove_prefix(n);
    }
    while (!t.empty()) {
        size_t debut = t.size() - 1;
        while (debut > 0 && t.size() - debut < 4 && (static_cast<unsigned char>(t[debut]) & 0xC0) == 0x80)
            --debut;
        if (blancEnTete(t.substr(debut)) != t.size() - debut)
            break;
        t.remove_suffix(t.size() - debut);
    }
    return t;
}

} // namespace

// The rows of one dossier file and the bytes their cells view: the file name and the client
// written once, each document's cells after them.
class ConstructionLignes
{
public:
    ConstructionLignes(std::string_view nom, const Empreinte &e, bool recente)
    {
        m_textes.reserve(256);
        m_dossier.m_cellules[Col::Etat] = place("C");
        m_vide = place("V");
        ajoute(Col::Fichier, nom);
        ajouteEntier(Col::FichierModifie, e.modifie);
        ajouteEntier(Col::FichierTaille, e.taille);
        if (!recente)
            ajouteEntier(Col::FichierChange, e.change);
        ajouteEntier(Col::FichierNoeud, e.noeud);
    }

    void client(std::string_view civilite, std::string_view nom, std::string_view etat)
    {
        ajoute(Col::Civilite, civilite);
        ajoute(Col::Client, nom);
        ajoute(Col::Position, etat);
    }

    void document(std::string_view titre, std::string_view numero, std::string_view type, double date, double ht, double taux)
    {
        const double tva = montants::arrondi(ht / 100 * taux);
        char tampon[32];
        Ligne d = m_dossier;
        d.m_cellules[Col::Titre] = place(sansBlancs(titre));
        d.m_cellules[Col::Numero] = place(numero);
        d.m_cellules[Col::Type] = place(type);
        d.m_cellules[Col::Date] = place(texteNombre(date, tampon));
        d.m_cellules[Col::TotalHT] = place(texteNombre(ht, tampon));
        d.m_cellules[Col::TauxTVA] = place(texteNombre(taux, tampon));
        d.m_cellules[Col::MontantTVA] = place(texteNombre(tva, tampon));
        d.m_cellules[Col::TotalTTC] = place(texteNombre(tva + ht, tampon));
        m_documents.push_back(d);
    }

    // The rows into the table: one per document, or the "V" row of a dossier read whole that
    // holds none. A file not read whole keeps no empreinte, to be read again.
    void termine(TableDocuments &t, bool complet)
    {
        if (m_documents.empty() && complet) {
            Ligne v;
            v.m_cellules[Col::Etat] = m_vide;
            for (int c : TableDocuments::colonnesDuDossier)
                if (c != Col::Civilite && c != Col::Client && c != Col::Position)
                    v.m_cellules[size_t(c)] = m_dossier.m_cellules[size_t(c)];
            m_documents.push_back(v);
        }
        for (Ligne &l : m_documents) {
            l.m_base = m_textes.constData();
            if (!complet)
                for (int c : {Col::FichierModifie, Col::FichierTaille, Col::FichierChange, Col::FichierNoeud})
                    l.m_cellules[size_t(c)] = {};
            t.d->lignes.push_back(l);
        }
        t.d->octets.append(m_textes);
    }

private:
    using Cellule = Ligne::Cellule;

    Cellule place(std::string_view texte)
    {
        const Cellule c{quint32(m_textes.size()), quint32(texte.size())};
        m_textes.append(texte.data(), qsizetype(texte.size()));
        return c;
    }
    void ajoute(Col c, std::string_view texte) { m_dossier.m_cellules[size_t(c)] = place(texte); }
    void ajouteEntier(Col c, qint64 n)
    {
        char tampon[24];
        const auto r = std::to_chars(tampon, tampon + sizeof tampon, n);
        ajoute(c, std::string_view(tampon, size_t(r.ptr - tampon)));
    }

    QByteArray m_textes;
    Ligne m_dossier;  // the dossier's cells, at their places in m_textes
    Cellule m_vide;
    std::vector<Ligne> m_documents;
};

Empreinte Empreinte::de(const struct stat &st)
{
    const auto ns = [](const timespec &t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    return {ns(st.st_mtim), qint64(st.st_size), ns(st.st_ctim), qint64(st.st_ino)};
}

namespace {

// The rows of a dossier file read through its whole tree: a file the quick reading does not
// take on, or one that fails (the tree tells where the reading stops).
bool lisArbre(QByteArray octets, ConstructionLignes &c)
{
    DocumentXml xml;
    // A file whose root is not a dossier is not one, whatever else it holds.
    if (!xml.chargeOctets(std::move(octets), QString()) || !verifieDossier(xml, QString()))
        return false;
    try {
        const NoeudDossier dossier(xml);
        const NoeudClient client = dossier.Client();
        c.client(client.Titre().toUtf8().toStdString(), client.Nom().toUtf8().toStdString(), client.Etat().toUtf8().toStdString());
        for (const NoeudDocument document : dossier.DocumentS()) {
            // The date first: a document whose date does not read adds no row.
            std::optional<double> date = serieDate(std::string_view(document.noeud().child("Date").text().get()));
            if (!date)
                date = serieDate(document.Date());
            c.document(document.Titre().toUtf8().toStdString(), document.Numero().toUtf8().toStdString(),
                       document.TypeDoc().toUtf8().toStdString(), *date, document.TotalHT(), document.TauxTVA());
        }
    } catch (const ErreurDossier &) {
        return false;
    }
    return true;
}

// The rows of a dossier file from its headers alone; false, before any row is made, when the
// file is one for the whole tree.
bool lisEntetes(const QByteArray &octets, ConstructionLignes &c)
{
    const std::optional<EntetesDossier> e = EntetesDossier::lis(octets);
    if (!e)
        return false;
    using E = EntetesDossier;
    const auto champ = [&](int i, E::ChampDocument ch) { return enOctets(e->document(i, ch)); };
    // Dates are checked first: one that does not read stops the reading, as the tree tells.
    std::vector<double> dates(size_t(e->nombreDocuments()));
    for (int i = 0; i < e->nombreDocuments(); ++i) {
        const std::optional<double> d = serieDate(champ(i, E::Date));
        if (!d)
            return false;
        dates[size_t(i)] = *d;
    }
    c.client(enOctets(e->client(E::Civilite)), enOctets(e->client(E::Nom)), enOctets(e->client(E::Etat)));
    for (int i = 0; i < e->nombreDocuments(); ++i)
        c.document(champ(i, E::Titre), champ(i, E::Numero), champ(i, E::TypeDoc), dates[size_t(i)],
                   util::lectureSouple(e->document(i, E::TotalHT)), util::lectureSouple(e->document(i, E::TauxTVA)));
    return true;
}

} // namespace

bool lignesDuDossier(QByteArray contenu, std::string_view nom, const Empreinte &empreinte, bool recent, TableDocuments &lignes)
{
    ConstructionLignes c(nom, empreinte, recent);
    const bool complet = lisEntetes(contenu, c) || lisArbre(std::move(contenu), c);
    c.termine(lignes, complet);
    return complet;
}
