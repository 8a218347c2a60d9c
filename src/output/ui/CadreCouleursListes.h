#pragma once
#include <QGroupBox>

class PastilleCouleur;
class QSpinBox;
class QTableWidget;

// The group "Couleur des listes" of the settings window: the two band colours of the lists,
// the band length ("Interlignage", 0: no bands) and a small list that shows the result.
class CadreCouleursListes : public QGroupBox
{
    Q_OBJECT
public:
    explicit CadreCouleursListes(QWidget *parent = nullptr);

    // Colours as 0x00BBGGRR numbers; interline 0 when the bands are off.
    void montre(int couleur1, int couleur2, int interligne);
    int couleur1() const;
    int couleur2() const;
    int interligne() const;

private:
    void couleurChoisie();
    void majExemple();

    PastilleCouleur *m_couleur1;
    PastilleCouleur *m_couleur2;
    QSpinBox *m_interligne;
    QTableWidget *m_exemple;
};
