#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The find bar under a grid: the row whose shown text contains what is typed, in either
// case, becomes the selected row. Typing searches from the selected row on; Enter, F3 and
// "Suivant" go to the next row that matches, Shift+F3 and "Précédent" to the previous one,
// both wrapping round. Ctrl+F in the window reaches it.
class BarreRecherche : public QWidget
{
    Q_OBJECT
public:
    BarreRecherche(QTableView *vue, QWidget *parent);

    QLineEdit *champ() const { return m_champ; }
    QPushButton *boutonSuivant() const { return m_suivant; }
    QPushButton *boutonPrecedent() const { return m_precedent; }
    // "Introuvable" when the text is in no row.
    QLabel *note() const { return m_note; }

    // Selects the next (or previous) row that matches, counted from the selected row (from
    // the first, or the last, when none is); `inclus`: the selected row itself may be the
    // one, as while typing. False with a note when no row matches, and a beep unless typing.
    bool cherche(bool avant, bool inclus = false);

private:
    bool correspond(int ligne, const QString &texte) const;

    QTableView *m_vue;
    QLineEdit *m_champ;
    QPushButton *m_precedent;
    QPushButton *m_suivant;
    QLabel *m_note;
};
