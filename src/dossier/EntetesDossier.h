#pragma once
#include <QByteArray>
#include <QUtf8StringView>
#include <array>
#include <optional>
#include <vector>

// What the searches list of a dossier file, read straight from its bytes without building
// its tree: the client's civility, name and state, and for each document, in file order, its
// title, number, date, type, total before tax and VAT rate, as UTF-8 texts equal to what the
// typed nodes give (a missing element reads empty).
//
// Only files written the way the program writes them are taken on: elements, attributes, and
// text with the five named and the numeric character references, in any code page of
// EncodageXml, under a root "Dossier". Anything else (a comment, a CDATA section, a
// processing instruction, a document type, markup inside one of the values read, a fault of
// the file) gives nullopt, and the caller reads the whole tree, which also tells the fault.
// So this reading never accepts a file the tree would refuse, nor reads a value otherwise.
class EntetesDossier
{
public:
    enum ChampClient { Civilite, Nom, Etat, NombreChampsClient };
    enum ChampDocument { Titre, Numero, Date, TypeDoc, TotalHT, TauxTVA, NombreChampsDocument };

    static std::optional<EntetesDossier> lis(const QByteArray &octets);

    QUtf8StringView client(ChampClient champ) const { return texte(m_client[champ]); }
    int nombreDocuments() const { return int(m_documents.size()); }
    QUtf8StringView document(int i, ChampDocument champ) const { return texte(m_documents[size_t(i)][champ]); }

private:
    friend class LecteurEntetes;
    // Where a value sits in m_textes; debut < 0 while its element has not been met.
    struct Place
    {
        qsizetype debut = -1;
        qsizetype taille = 0;
    };
    QUtf8StringView texte(Place p) const
    {
        return p.debut < 0 ? QUtf8StringView() : QUtf8StringView(m_textes.constData() + p.debut, p.taille);
    }

    QByteArray m_textes;
    std::array<Place, NombreChampsClient> m_client;
    std::vector<std::array<Place, NombreChampsDocument>> m_documents;
};
