#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The sales-condition texts of "MessageORV.dtx": one text per line, Windows-1252, CR LF,
// each line the two-letter type code ("FA", "SI", "DE") followed by the text, whose line
// breaks are written "###/###". In memory each entry keeps its code in front and real
// line breaks ("\n") in its text.
class TextesConditions
{
public:
    static QString nomFichier() { return QStringLiteral("MessageORV.dtx"); }
    // CheminDatas + "MessageORV.dtx" of the functions module.
    static QString cheminParDefaut();

    // Replaces the list with the file's texts; a missing file gives an empty list.
    // Returns false with a French message naming the file when it exists but cannot be read.
    bool charge(const QString &chemin, QString *erreur = nullptr);
    // Rewrites the whole file from the list. Refused (false, with the reason) on the file the
    // last charge could not read: what it holds is not replaced by a list that lacks it.
    bool sauve(const QString &chemin, QString *erreur = nullptr) const;

    // The next text of a type: from position on, the first entry whose code is `code`.
    // Found: its text, and position moves just past it. Not found: nothing, position unchanged.
    std::optional<QString> texteSuivant(int &position, const QString &code) const;

    const QStringList &entrees() const { return m_entrees; }
    void setEntrees(const QStringList &entrees) { m_entrees = entrees; }
    void vide() { m_entrees.clear(); }

    // One line of the file <-> one entry.
    static QString entreeDeLigne(const QString &ligne);
    static QString ligneDEntree(const QString &entree);

    // "FA" <-> "Facture", "SI" <-> "Situation", "DE" <-> "Devis". An unknown code is its own
    // family name, so that it survives a round trip through the texts window.
    static QString familleDuCode(const QString &code);
    static QString codeDeFamille(const QString &famille);

private:
    QStringList m_entrees;
    QString m_illisible;   // the file the last charge could not read
};
