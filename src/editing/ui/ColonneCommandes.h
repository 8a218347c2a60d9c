#pragma once
#include <QList>
#include <QWidget>

// The editor's command column: square buttons from top to bottom, the last one (help) kept
// at the foot. On a short screen it never holds the editor's height up: the buttons wrap
// into further columns beside the first, and the column grows wider instead of taller.
class ColonneCommandes : public QWidget
{
    Q_OBJECT
public:
    explicit ColonneCommandes(QWidget *parent = nullptr);

    // Buttons in order; each must have its fixed size (all the same).
    void ajoute(QWidget *bouton);
    // The button at the foot of the column.
    void ajouteEnBas(QWidget *bouton);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QSize case_() const;
    void place();

    QList<QWidget *> m_boutons;
    QWidget *m_bas = nullptr;
    int m_colonnes = 1;
    static constexpr int espace = 2;
};
