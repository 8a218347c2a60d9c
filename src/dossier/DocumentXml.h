#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <exception>
#include <memory>
#include <optional>
#include <pugixml.hpp>

// A failure inside one operation on a dossier tree (a date or an integer that does not read,
// an item index out of range). Carries the French sentence shown to the user; the operation
// that needed the value stops, and its caller catches this at its edge and reports it.
class ErreurDossier : public std::exception
{
public:
    explicit ErreurDossier(const QString &message);
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Runs one operation on a dossier tree at its edge: an ErreurDossier thrown inside stops it,
// and its message comes back in erreur. Returns false when the operation stopped.
template <class Operation>
bool operationDossier(Operation &&operation, QString *erreur = nullptr)
{
    try {
        operation();
        return true;
    } catch (const ErreurDossier &e) {
        if (erreur)
            *erreur = e.message();
        return false;
    }
}

// One XML file held whole in memory: read from any of the code pages the program meets
// (EncodageXml.h), written back in ISO-8859-15 with indentation and its declaration.
// Every node the program does not know (elements, attributes, comments, processing
// instructions) is kept where it was, so a rewrite changes only what the program changed.
// Text is kept exactly: whitespace-only values and carriage returns survive a round trip.
class DocumentXml
{
public:
    DocumentXml();
    ~DocumentXml();
    DocumentXml(const DocumentXml &) = delete;
    DocumentXml &operator=(const DocumentXml &) = delete;
    DocumentXml(DocumentXml &&) noexcept;
    DocumentXml &operator=(DocumentXml &&) noexcept;

    // Reads a whole file. On failure (unreadable, not well-formed, unknown code page) the
    // document keeps what it held and erreur names the file and the fault.
    bool charge(const QString &chemin, QString *erreur = nullptr);
    // The same from bytes; nomFichier only serves the messages.
    bool chargeOctets(QByteArray octets, const QString &nomFichier, QString *erreur = nullptr);
    // A document holding only the declaration and an empty root element.
    void initialise(const char *racine);

    // The file's bytes as the program writes them.
    QByteArray octets() const;
    // Writes the file atomically; the modified mark is cleared on success.
    bool enregistre(const QString &chemin, QString *erreur = nullptr);

    pugi::xml_node racine() const;
    bool estVide() const;

    // Set by every change made through the typed nodes, so that an unchanged dossier is not
    // rewritten. Its address stays valid until the document is loaded again.
    bool modifie() const;
    void setModifie(bool modifie);
    bool *drapeauModifie();

    // The three lines that open every new dossier file: declaration, opening and closing tag.
    static QByteArray fichierVide(const QString &racine);

private:
    struct Etat;
    std::unique_ptr<Etat> m_etat;
};

// The date texts of the XML files: dd/mm/yyyy, and " hh:mm:ss" after it when the time of day
// is not midnight. Reading also accepts d/m/yy, "." or "-" as separators, a time without
// seconds, and yyyy-mm-dd[Thh:mm:ss]; nullopt when the text is no date.
QString texteDateXml(const QDateTime &date);
std::optional<QDateTime> lisDateXml(QStringView texte);
// A whole number, blanks around it allowed; nullopt when the text is none or overflows.
std::optional<int> lisEntierXml(QStringView texte);
