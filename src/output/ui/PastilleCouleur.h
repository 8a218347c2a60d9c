#pragma once
#include <QToolButton>

#include <functional>
#include <optional>

// A colour swatch: a button filled with a colour of the settings (a 0x00BBGGRR number, -1
// when none was chosen, shown black). A click opens the colour chooser.
class PastilleCouleur : public QToolButton
{
    Q_OBJECT
public:
    PastilleCouleur(const QString &nomObjet, const QString &nomAccessible, QWidget *parent = nullptr);

    int couleur() const { return m_bgr; }
    void setCouleur(int bgr);
    QColor couleurAffichee() const;

    // The colour chooser, the system's by default; tests give their own answer.
    using Choisisseur = std::function<std::optional<QColor>(const QColor &initiale, QWidget *parent)>;
    static Choisisseur &choisisseur();

public slots:
    // Opens the chooser; a chosen colour replaces the swatch's and is signalled.
    void choisit();

signals:
    void couleurChoisie(int bgr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_bgr = 0;
};
