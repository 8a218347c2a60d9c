#pragma once
#include "core/TableSnapshot.h"

#include <QDialog>

class ModeleTableTexte;
class QLabel;
class QTableView;

// The documents of a dossier that is not open, read from its file: date, type, number,
// title and amounts, one row per document. A click on the window or a right click in the
// list closes it.
class TFormContenuDossier : public QDialog
{
    Q_OBJECT
public:
    explicit TFormContenuDossier(QWidget *parent = nullptr);

    // Reads the dossier file; false, with the reason shown, when it cannot be read.
    bool remplit(const QString &chemin, const QString &client);
    void remplit(const TableSnapshot &table, const QString &client);
    // Fills and shows the window modally; false when the file could not be read.
    bool montre(const QString &chemin, const QString &client);
    void montre(const TableSnapshot &table, const QString &client);

    QTableView *grille() const { return m_grille; }
    const TableSnapshot &table() const;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultat) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    ModeleTableTexte *m_modele;
    QTableView *m_grille = nullptr;
    QLabel *m_resume;
};
