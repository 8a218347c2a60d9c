#pragma once
#include <QWidget>

class QLabel;

// The information window: a small borderless tool window centred on the screen, one line
// of text in a larger font ("Enregistrement en cours", "Lignes mémorisées : 3"). It shows
// without blocking and without taking the focus, paints at once, and goes after a pause
// during which the program waits.
class TFormAfficherInfo : public QWidget
{
    Q_OBJECT
public:
    explicit TFormAfficherInfo(QWidget *parent = nullptr);

    // Shows the text now, painted before this returns.
    void montre(const QString &texte);
    // Waits pauseMs milliseconds (the program does nothing else), then hides the window.
    void cacheApres(int pauseMs);
    // Both: shows the text for pauseMs milliseconds.
    void affiche(const QString &texte, int pauseMs);

    QLabel *labelInfo() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_label;
};
