#pragma once
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

class QHBoxLayout;
class QMenu;
class QStackedWidget;

// The command ribbon: a row of page tabs above the active page, each page a row of titled
// groups of large buttons (icon above caption). It paints itself with the colours of the
// current theme (Themes.h).
//
// Keyboard: Tab walks the buttons; Left/Right move between the buttons of a page and
// between the tabs; Down from the tabs enters the page, Up from a button goes back to the
// tabs; Enter or Space presses a button (or opens its menu); a "&" in a page or button
// caption gives its Alt+letter.

// One command of the ribbon. text() keeps the caption exactly as given; the painting
// simplifies its blanks and wraps it onto two lines when it is long.
class BoutonRuban : public QToolButton
{
    Q_OBJECT
public:
    BoutonRuban(const QString &legende, const QIcon &icone, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int tailleIcone = 32;

signals:
    // A button with a menu pressed with Ctrl held: when this signal is connected, it is sent
    // instead of opening the menu (the help button opens the maintenance window so).
    void ctrlClic();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool detourneParCtrl(Qt::KeyboardModifiers modificateurs);
    QStringList lignes() const;
    int hauteurTexte() const;
};

// A titled group of buttons. Its title is painted under the buttons.
class GroupeRuban : public QWidget
{
    Q_OBJECT
public:
    GroupeRuban(const QString &titre, QWidget *parent = nullptr);

    // A large button; objectName is the command's name (BT_Dossier_Nouveau ...), the hint
    // shows as a tooltip (a title and a note may be given as "title\nnote").
    BoutonRuban *ajouteBouton(const QString &legende, const QIcon &icone, const QString &nomObjet,
                              const QString &bulle = {});
    // Any other control, placed after the buttons.
    void ajouteWidget(QWidget *widget);
    QString titre() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *m_rangee;
    QString m_titre;
};

// One page of the ribbon: groups side by side, from the left.
class PageRuban : public QWidget
{
    Q_OBJECT
public:
    PageRuban(const QString &titre, QWidget *parent = nullptr);

    GroupeRuban *ajouteGroupe(const QString &titre, const QString &nomObjet = {});
    QString titre() const { return m_titre; }
    QList<BoutonRuban *> boutons() const;

private:
    QString m_titre;
    QHBoxLayout *m_groupes;
};

class OngletsRuban : public QTabBar
{
    Q_OBJECT
public:
    explicit OngletsRuban(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    QSize tabSizeHint(int index) const override;
};

class Ruban : public QWidget
{
    Q_OBJECT
public:
    explicit Ruban(QWidget *parent = nullptr);

    PageRuban *ajoutePage(const QString &titre, const QString &nomObjet = {});
    int nombrePages() const;
    PageRuban *page(int index) const;
    int indexPage(const PageRuban *page) const;

    // Shows or hides a page's tab; hiding the active page activates the first visible one.
    void montrePage(PageRuban *page, bool visible);
    bool pageVisible(const PageRuban *page) const;
    void activePage(PageRuban *page);
    PageRuban *pageActive() const;

    // The ribbon's button of that objectName (on any page), or nullptr.
    BoutonRuban *bouton(const QString &nomObjet) const;
    void activeCommande(const QString &nomObjet, bool actif);
    // The menu opens as soon as the button is pressed (by mouse, Enter or Space).
    static void attacheMenu(QToolButton *bouton, QMenu *menu);

    QTabBar *onglets() const { return m_onglets; }

signals:
    void pageChangee(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    OngletsRuban *m_onglets;
    QStackedWidget *m_pages;
};
