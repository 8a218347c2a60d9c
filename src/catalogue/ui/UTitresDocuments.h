#pragma once
#include "UTableRef.h"

class QLineEdit;

// The document-title window ("Titres des documents (Sélection et Gestion) "): the ready-made
// titles, kept with add, edit and delete; a double-click returns a title for the document
// being edited. Closing it writes the list.
class TFormTitresDocuments : public TFormTabRef
{
    Q_OBJECT
public:
    TFormTitresDocuments(const QString &chemin, QWidget *parent = nullptr);

    // Runs the window on the file; the title double-clicked, or empty when closed without.
    static QString choisit(const QString &chemin, QWidget *parent);

    const QString &resultat() const { return m_resultat; }
    QLineEdit *champEdition() const { return m_edition; }

public slots:
    void valider() override;

protected:
    void clicListe(int ligne) override;
    void quandFerme() override;

private:
    QStringList titres() const;

    QString m_chemin;
    QString m_resultat;
    QLineEdit *m_edition;
};
