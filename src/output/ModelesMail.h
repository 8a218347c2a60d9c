#pragma once
#include <QString>
#include <optional>

// One mail template: line 1 of its file is the subject, the other lines the message.
struct ModeleMail
{
    QString objet;
    QString corps;
    bool operator==(const ModeleMail &) const = default;
};

// The five mail templates Mail1.TXT to Mail5.TXT of the data folder, made the first time from
// the model Mail.TXT.
class ModelesMail
{
public:
    static constexpr int Nombre = 5;

    explicit ModelesMail(QString cheminDatas);

    static QString nomModele() { return QStringLiteral("Mail.TXT"); }
    static QString nomFichier(int numero);
    QString chemin(int numero) const;

    // When Mail1.TXT is missing, Mail.TXT is copied to the five templates. True when they
    // were made; false with a message when they were needed and could not be.
    bool prepare(bool *crees = nullptr, QString *erreur = nullptr) const;

    // Nothing when the file is missing or unreadable (the message then says why).
    std::optional<ModeleMail> lit(int numero, QString *erreur = nullptr) const;
    // The subject as line 1, the message without its trailing empty lines.
    bool ecrit(int numero, const ModeleMail &modele, QString *erreur = nullptr) const;

    // A template text split into subject and message (files of older versions are
    // Windows-1252, ours UTF-8; either line ending).
    static ModeleMail depuisTexte(const QByteArray &octets);
    static QByteArray versTexte(const ModeleMail &modele);

private:
    QString m_dossier;
};
