/*
 * Draws and drives a ribbon: a row of tabs over a stack of pages, where a page holds titled groups
 * of buttons side by side. A tab and its page are added together and share one index, so the
 * ribbon converts between them by index alone. Page changes go through the tab bar, whose
 * currentChanged signal switches the stack, repaints the ribbon and tells the outside. Sizes are
 * measured on captions without their mnemonic marks, and the painting code repeats the same sums,
 * so the two must change together. The arrow keys move between tabs and buttons, which relies on
 * the nesting of button, group, page and ribbon.
 */
#include "Ruban.h"

#include "Legendes.h"
#include "Themes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace {
constexpr int margeBouton = 7;      // left and right of a caption
constexpr int hautIcone = 5;        // above the icon
constexpr int largeurMinimale = 50;
constexpr int largeurFleche = 9;    // the drop-down mark of a button with a menu

// The style decides whether mnemonics are underlined at this moment, so this is asked at each
// paint. Either flag keeps the ampersand itself from being drawn.
int drapeauMnemonique(const QWidget *w)
{
    QStyleOption opt;
    opt.initFrom(w);
    return w->style()->styleHint(QStyle::SH_UnderlineShortcut, &opt, w) ? Qt::TextShowMnemonic : Qt::TextHideMnemonic;
}

void dessineFleche(QPainter &p, const QPointF &centre, const QColor &couleur)
{
    QPainterPath fleche;
    fleche.moveTo(centre + QPointF(-3.5, -1.5));
    fleche.lineTo(centre + QPointF(3.5, -1.5));
    fleche.lineTo(centre + QPointF(0, 2));
    fleche.closeSubpath();
    p.fillPath(fleche, couleur);
}
} // namespace

// ---------------------------------------------------------------------------- BoutonRuban

BoutonRuban::BoutonRuban(const QString &legende, const QIcon &icone, QWidget *parent)
    : QToolButton(parent)
{
    setText(legende);
    setIcon(icone);
    setIconSize(QSize(tailleIcone, tailleIcone));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    // A click leaves the focus where the user works (the document grid); Tab still reaches it.
    setFocusPolicy(Qt::TabFocus);
    // Repaints the button when the mouse enters or leaves; the highlight in paintEvent() depends
    // on it.
    setAttribute(Qt::WA_Hover);
    setAccessibleName(sansMnemonique(legende));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Splits the caption into one or two lines, for both sizeHint() and paintEvent(). A caption
// without a space, or at most 64 pixels wide, stays whole; simplified() first turns line breaks
// and runs of spaces into single spaces, so that each space is one possible break.
QStringList BoutonRuban::lignes() const
{
    const QString texte = text().simplified();
    const QFontMetrics fm(font());
    const auto largeur = [&](const QString &t) { return fm.horizontalAdvance(sansMnemonique(t)); };
    if (!texte.contains(QLatin1Char(' ')) || largeur(texte) <= 64)
        return {texte};
    // The break that gives the narrowest button.
    int meilleure = -1;
    // Starts above any real width, so the first space is accepted and the -1 in meilleure never
    // reaches left() and mid().
    int largeurMeilleure = INT_MAX;
    for (qsizetype i = texte.indexOf(QLatin1Char(' ')); i >= 0; i = texte.indexOf(QLatin1Char(' '), i + 1)) {
        // A break costs the width of its wider line. With words of 40, 20 and 50 pixels and spaces
        // of 4, breaking after the first costs max(40, 74) = 74 and after the second max(64, 50) =
        // 64, so the second wins. On a tie the earlier break stays.
        const int l = std::max(largeur(texte.left(i)), largeur(texte.mid(i + 1)));
        if (l < largeurMeilleure) {
            largeurMeilleure = l;
            meilleure = int(i);
        }
    }
    return {texte.left(meilleure), texte.mid(meilleure + 1)};
}

int BoutonRuban::hauteurTexte() const
{
    // Always room for two lines, so that every icon of a row sits at the same height.
    return 2 * QFontMetrics(font()).lineSpacing();
}

QSize BoutonRuban::sizeHint() const
{
    const QFontMetrics fm(font());
    const QStringList l = lignes();
    int largeurTexte = 0;
    for (int i = 0; i < l.size(); ++i) {
        int w = fm.horizontalAdvance(sansMnemonique(l.at(i)));
        // The menu arrow follows the last line, so only that line grows, by 9 + 2 = 11 pixels.
        if (menu() && i == l.size() - 1)
            w += largeurFleche + 2;
        largeurTexte = std::max(largeurTexte, w);
    }
    const int largeur = std::max({largeurMinimale, tailleIcone + 2 * margeBouton, largeurTexte + 2 * margeBouton});
    return {largeur, hautIcone + tailleIcone + 3 + hauteurTexte() + 4};
}

void BoutonRuban::paintEvent(QPaintEvent *)
{
    const Theme &th = themeCourant();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so that a one-pixel antialiased outline falls on whole pixels and is
    // not clipped at the edge.
    const QRectF cadre = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    // An open menu keeps the pressed look, so the user sees which button it belongs to.
    const bool enfonce = isDown() || isChecked() || (menu() && menu()->isVisible());
    if (isEnabled() && (enfonce || underMouse())) {
        QColor bord = th.palette.color(QPalette::Highlight);
        bord.setAlphaF(enfonce ? 0.55 : 0.35);
        p.setPen(bord);
        p.setBrush(enfonce ? th.enfonce : th.survol);
        p.drawRoundedRect(cadre, 4, 4);
    }
    if (hasFocus()) {
        QPen pen(th.palette.color(QPalette::Highlight), 1.6);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(cadre.adjusted(1, 1, -1, -1), 3.5, 3.5);
    }

    const QRect zoneIcone((width() - tailleIcone) / 2, hautIcone, tailleIcone, tailleIcone);
    icon().paint(&p, zoneIcone, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);

    // The active colours are used even when the window is inactive, so the captions do not change
    // when another window takes the focus.
    const QColor couleurTexte = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    p.setPen(couleurTexte);
    const QFontMetrics fm(font());
    const QStringList l = lignes();
    // bottom() is the last row of the icon, not the one after it: adding 4 leaves the gap of 3
    // pixels counted in sizeHint().
    int y = zoneIcone.bottom() + 4;
    const int flags = Qt::AlignHCenter | Qt::AlignTop | drapeauMnemonique(this);
    for (int i = 0; i < l.size(); ++i) {
        const bool derniere = i == l.size() - 1;
        // Text and arrow are centred as one block. The text is then drawn from the left of that
        // block, which leaves the last 11 pixels to the arrow.
        const int w = fm.horizontalAdvance(sansMnemonique(l.at(i))) + (menu() && derniere ? largeurFleche + 2 : 0);
        const QRect ligne((width() - w) / 2, y, w, fm.lineSpacing());
        p.drawText(ligne, flags & ~Qt::AlignHCenter, l.at(i));
        if (menu() && derniere)
            dessineFleche(p, QPointF(ligne.right() - largeurFleche / 2.0, ligne.center().y() + 1), couleurTexte);
        y += fm.lineSpacing();
    }
}

// Gives a button with a menu a second action on Ctrl. It returns true when the event is used up;
// with no menu, no Ctrl or nobody connected to ctrlClic, it returns false and the press acts as
// usual.
bool BoutonRuban::detourneParCtrl(Qt::KeyboardModifiers modificateurs)
{
    if (!menu() || !(modificateurs & Qt::ControlModifier) || !isSignalConnected(QMetaMethod::fromSignal(&BoutonRuban::ctrlClic)))
        return false;
    emit ctrlClic();
    return true;
}

void BoutonRuban::mousePressEvent(QMouseEvent *event)
{
    // Tested before the base class, which opens an instant popup menu as soon as the button is
    // pressed.
    if (event->button() == Qt::LeftButton && detourneParCtrl(event->modifiers()))
        return;
    QToolButton::mousePressEvent(event);
}

void BoutonRuban::keyPressEvent(QKeyEvent *event)
{
    const bool presse = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (presse && detourneParCtrl(event->modifiers()))
        return;
    switch (event->key()) {
    // Enter acts like a click here, or opens the menu. A plain Space is left to the base class.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (menu())
            showMenu();
        else
            animateClick();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // The page is the grandparent, through the group. A button placed elsewhere has no
        // neighbours to move to and leaves the key to the base class.
        auto *page = qobject_cast<PageRuban *>(parentWidget() ? parentWidget()->parentWidget() : nullptr);
        if (!page)
            break;
        QList<BoutonRuban *> voisins;
        for (BoutonRuban *b : page->boutons())
            if (b->isVisibleTo(page) && b->isEnabled())
                voisins.append(b);
        // The list holds only usable buttons, so disabled and hidden ones are stepped over: with
        // A, B disabled and C, Right goes from A to C. There is no wrapping, and at either end the
        // key is used up without effect.
        const qsizetype i = voisins.indexOf(this);
        const qsizetype j = i + (event->key() == Qt::Key_Left ? -1 : 1);
        if (i >= 0 && j >= 0 && j < voisins.size())
            voisins.at(j)->setFocus(Qt::TabFocusReason);
        return;
    }
    case Qt::Key_Up:
        for (QWidget *w = parentWidget(); w; w = w->parentWidget())
            if (auto *ruban = qobject_cast<Ruban *>(w)) {
                ruban->onglets()->setFocus(Qt::TabFocusReason);
                return;
            }
        break;
    default:
        break;
    }
    QToolButton::keyPressEvent(event);
}

void BoutonRuban::changeEvent(QEvent *event)
{
    // The size hint depends on the font and the size policy is fixed, so the layout must ask for
    // the hint again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QToolButton::changeEvent(event);
}

// ---------------------------------------------------------------------------- GroupeRuban

GroupeRuban::GroupeRuban(const QString &titre, QWidget *parent)
    : QWidget(parent)
    , m_titre(titre)
{
    setAccessibleName(sansMnemonique(titre));
    auto *colonne = new QVBoxLayout(this);
    // The title is not a widget: paintEvent() draws it in the bottom margin, which is made high
    // enough for it here.
    const int hauteurTitre = QFontMetrics(font()).height() + 4;
    colonne->setContentsMargins(5, 3, 6, hauteurTitre);
    m_rangee = new QHBoxLayout;
    m_rangee->setSpacing(2);
    m_rangee->setContentsMargins(0, 0, 0, 0);
    colonne->addLayout(m_rangee);
    colonne->addStretch();
    // A group is never narrower than its title.
    setMinimumWidth(QFontMetrics(font()).horizontalAdvance(sansMnemonique(titre)) + 14);
}

// The group owns the button returned. The object name is the key by which Ruban::bouton() and
// activeCommande() find it later. In a hint of several lines, the first becomes a bold heading and
// the rest also serves as the accessible description; a hint of one line sets the tooltip alone.
BoutonRuban *GroupeRuban::ajouteBouton(const QString &legende, const QIcon &icone, const QString &nomObjet,
                                       const QString &bulle)
{
    auto *b = new BoutonRuban(legende, icone, this);
    b->setObjectName(nomObjet);
    if (!bulle.isEmpty()) {
        const qsizetype saut = bulle.indexOf(QLatin1Char('\n'));
        if (saut < 0) {
            b->setToolTip(bulle);
        } else {
            // Both parts go in with a single arg() call, so a percent sign and digit in the
            // heading are not taken for a place to fill.
            b->setToolTip(QStringLiteral("<b>%1</b><br>%2").arg(bulle.left(saut).toHtmlEscaped(), bulle.mid(saut + 1).toHtmlEscaped()));
            b->setAccessibleDescription(bulle.mid(saut + 1));
        }
    }
    m_rangee->addWidget(b, 0, Qt::AlignTop);
    return b;
}

// The group becomes the widget's parent and so its owner. The arrow keys pass over it unless it is
// a BoutonRuban, the only type boutons() collects.
void GroupeRuban::ajouteWidget(QWidget *widget)
{
    widget->setParent(this);
    m_rangee->addWidget(widget, 0, Qt::AlignTop);
}

QString GroupeRuban::titre() const
{
    return m_titre;
}

void GroupeRuban::paintEvent(QPaintEvent *)
{
    const Theme &th = themeCourant();
    QPainter p(this);
    const QFontMetrics fm(font());
    const QRect zoneTitre(0, height() - fm.height() - 5, width() - 1, fm.height() + 2);
    p.setPen(isEnabled() ? th.titreGroupe : palette().color(QPalette::Disabled, QPalette::WindowText));
    p.drawText(zoneTitre, Qt::AlignCenter | Qt::TextHideMnemonic, fm.elidedText(sansMnemonique(m_titre), Qt::ElideRight, zoneTitre.width()));
    p.setPen(th.separateur);
    p.drawLine(width() - 1, 5, width() - 1, height() - 5);
}

// ---------------------------------------------------------------------------- PageRuban

PageRuban::PageRuban(const QString &titre, QWidget *parent)
    : QWidget(parent)
    , m_titre(titre)
{
    setAccessibleName(sansMnemonique(titre));
    m_groupes = new QHBoxLayout(this);
    m_groupes->setContentsMargins(4, 2, 4, 1);
    m_groupes->setSpacing(3);
    // This stretch must stay the last item: it takes the spare width and keeps the groups to the
    // left.
    m_groupes->addStretch();
}

GroupeRuban *PageRuban::ajouteGroupe(const QString &titre, const QString &nomObjet)
{
    auto *g = new GroupeRuban(titre, this);
    if (!nomObjet.isEmpty())
        g->setObjectName(nomObjet);
    // Inserts just before the final stretch: the first group finds one item and goes to index 0,
    // the second finds two and goes to 1.
    m_groupes->insertWidget(m_groupes->count() - 1, g);
    return g;
}

QList<BoutonRuban *> PageRuban::boutons() const
{
    // In the order the user sees them, left to right.
    QList<BoutonRuban *> liste = findChildren<BoutonRuban *>();
    // findChildren() follows the object tree, not the screen, hence the sort on the x position
    // within the page. Equal positions, as before the first layout, keep their order. Hidden and
    // disabled buttons are included, and callers filter them.
    std::stable_sort(liste.begin(), liste.end(), [this](const BoutonRuban *a, const BoutonRuban *b) {
        return a->mapTo(this, QPoint()).x() < b->mapTo(this, QPoint()).x();
    });
    return liste;
}

// ---------------------------------------------------------------------------- OngletsRuban

OngletsRuban::OngletsRuban(QWidget *parent)
    : QTabBar(parent)
{
    setDrawBase(false);
    setExpanding(false);
    setDocumentMode(true);
    setUsesScrollButtons(false);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

QSize OngletsRuban::tabSizeHint(int index) const
{
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(sansMnemonique(tabText(index))) + 30, fm.height() + 12};
}

void OngletsRuban::paintEvent(QPaintEvent *)
{
    const Theme &th = themeCourant();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // tabAt() gives -1 when the mouse is off the tabs, and then none is highlighted.
    const int survole = tabAt(mapFromGlobal(QCursor::pos()));
    const int flags = Qt::AlignCenter | drapeauMnemonique(this);
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i))
            continue;
        const QRect r = tabRect(i);
        if (i == currentIndex()) {
            QPainterPath forme;
            // The outline starts and ends at the bottom corners and is never closed, so no line is
            // drawn between the active tab and its page; the fill still covers the whole shape.
            const QRectF f = QRectF(r).adjusted(0.5, 2.5, -0.5, 1);
            forme.moveTo(f.bottomLeft());
            forme.lineTo(f.left(), f.top() + 3);
            forme.quadTo(f.topLeft(), QPointF(f.left() + 3, f.top()));
            forme.lineTo(f.right() - 3, f.top());
            forme.quadTo(f.topRight(), QPointF(f.right(), f.top() + 3));
            forme.lineTo(f.bottomRight());
            p.fillPath(forme, th.panneauHaut);
            p.setPen(th.bordure);
            p.drawPath(forme);
            p.setPen(th.palette.color(QPalette::WindowText));
        } else {
            if (i == survole && isEnabled()) {
                p.setPen(Qt::NoPen);
                p.setBrush(th.survol);
                p.drawRoundedRect(QRectF(r).adjusted(1, 3, -1, -1), 3, 3);
            }
            p.setPen(th.texteOnglet);
        }
        // Comes after both branches, so that a disabled tab is greyed whether it is the active one
        // or not.
        if (!isTabEnabled(i))
            p.setPen(th.palette.color(QPalette::Disabled, QPalette::WindowText));
        p.drawText(r.adjusted(0, 2, 0, 0), flags, tabText(i));
        if (i == currentIndex() && hasFocus()) {
            p.setPen(QPen(th.palette.color(QPalette::Highlight), 1.4));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(r).adjusted(4, 5, -4, -2), 3, 3);
        }
    }
}

// ---------------------------------------------------------------------------- Ruban

Ruban::Ruban(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Ruban"));
    setAccessibleName(QStringLiteral("Ruban"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 2, 0, 0);
    colonne->setSpacing(0);
    auto *ligneOnglets = new QHBoxLayout;
    ligneOnglets->setContentsMargins(8, 0, 8, 0);
    m_onglets = new OngletsRuban(this);
    m_onglets->setObjectName(QStringLiteral("OngletsRuban"));
    m_onglets->setAccessibleName(QStringLiteral("Pages du ruban"));
    // The filter sees wheel and key events before the tab bar does; eventFilter() decides which of
    // them the bar still gets.
    m_onglets->installEventFilter(this);
    ligneOnglets->addWidget(m_onglets);
    ligneOnglets->addStretch();
    colonne->addLayout(ligneOnglets);
    m_pages = new QStackedWidget(this);
    m_pages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    colonne->addWidget(m_pages);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    connect(m_onglets, &QTabBar::currentChanged, this, [this](int index) {
        m_pages->setCurrentIndex(index);
        update();
        emit pageChangee(index);
    });
}

PageRuban *Ruban::ajoutePage(const QString &titre, const QString &nomObjet)
{
    auto *page = new PageRuban(titre, m_pages);
    if (!nomObjet.isEmpty())
        page->setObjectName(nomObjet);
    // The page goes in before its tab: adding the first tab emits currentChanged at once, and the
    // handler, like any listener of pageChangee, expects the page to be in the stack already.
    m_pages->addWidget(page);
    m_onglets->addTab(titre);
    return page;
}

int Ruban::nombrePages() const
{
    return m_pages->count();
}

PageRuban *Ruban::page(int index) const
{
    // Null for an index outside the stack, including the -1 of a ribbon with no tab.
    return qobject_cast<PageRuban *>(m_pages->widget(index));
}

int Ruban::indexPage(const PageRuban *page) const
{
    return m_pages->indexOf(const_cast<PageRuban *>(page));
}

void Ruban::montrePage(PageRuban *page, bool visible)
{
    const int i = indexPage(page);
    if (i < 0)
        return;
    // QTabBar itself moves on to the next visible tab; the first one is wanted.
    const bool etaitActive = m_onglets->currentIndex() == i;
    // Whether the page was active has to be read before this call, which already moves the current
    // tab. Showing a page again does not activate it.
    m_onglets->setTabVisible(i, visible);
    // The tab bar takes its new width: a tab shown again would otherwise cut the last caption.
    m_onglets->updateGeometry();
    if (!visible && etaitActive)
        for (int j = 0; j < m_onglets->count(); ++j)
            if (m_onglets->isTabVisible(j)) {
                m_onglets->setCurrentIndex(j);
                break;
            }
    update();
}

bool Ruban::pageVisible(const PageRuban *page) const
{
    // Tells whether the page's tab is shown, not whether the page is the one in front. A page from
    // elsewhere counts as not visible.
    const int i = indexPage(page);
    return i >= 0 && m_onglets->isTabVisible(i);
}

void Ruban::activePage(PageRuban *page)
{
    const int i = indexPage(page);
    if (i >= 0)
        m_onglets->setCurrentIndex(i);
}

PageRuban *Ruban::pageActive() const
{
    return page(m_onglets->currentIndex());
}

BoutonRuban *Ruban::bouton(const QString &nomObjet) const
{
    // Searches all the pages, not only the active one.
    return findChild<BoutonRuban *>(nomObjet);
}

void Ruban::activeCommande(const QString &nomObjet, bool actif)
{
    if (BoutonRuban *b = bouton(nomObjet))
        b->setEnabled(actif);
}

// The button does not take ownership of the menu. InstantPopup opens it on a press anywhere on the
// button, and the layout is told because the arrow makes the size hint wider.
void Ruban::attacheMenu(QToolButton *bouton, QMenu *menu)
{
    bouton->setMenu(menu);
    bouton->setPopupMode(QToolButton::InstantPopup);
    bouton->updateGeometry();
}

bool Ruban::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_onglets)
        return QWidget::eventFilter(watched, event);
    // The wheel would land on hidden tabs too; the ribbon does not scroll.
    if (event->type() == QEvent::Wheel)
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const int touche = static_cast<QKeyEvent *>(event)->key();
    if (touche == Qt::Key_Down) {
        // Down enters the active page at its first usable button. When there is none, the key goes
        // on to the tab bar.
        if (PageRuban *p = pageActive())
            for (BoutonRuban *b : p->boutons())
                if (b->isVisibleTo(p) && b->isEnabled()) {
                    b->setFocus(Qt::TabFocusReason);
                    return true;
                }
    } else if (touche == Qt::Key_Left || touche == Qt::Key_Right) {
        // The next visible tab that way (the tab bar's own move would stop on hidden ones).
        const int pas = touche == Qt::Key_Left ? -1 : 1;
        // With tab 1 hidden, Right goes from 0 to 2. The key is used up even when no tab is left
        // that way, so the bar's own move never runs.
        for (int i = m_onglets->currentIndex() + pas; i >= 0 && i < m_onglets->count(); i += pas)
            if (m_onglets->isTabVisible(i) && m_onglets->isTabEnabled(i)) {
                m_onglets->setCurrentIndex(i);
                break;
            }
        return true;
    }
    return false;
}

void Ruban::paintEvent(QPaintEvent *)
{
    const Theme &th = themeCourant();
    QPainter p(this);
    p.fillRect(rect(), th.fondOnglets);
    // Starts one pixel above the pages, so that the border lies on the last row of the tab strip
    // and meets the active tab.
    const QRect panneau = m_pages->geometry().adjusted(0, -1, 0, 0);
    QLinearGradient degrade(panneau.topLeft(), panneau.bottomLeft());
    degrade.setColorAt(0, th.panneauHaut);
    degrade.setColorAt(1, th.panneauBas);
    p.fillRect(panneau, degrade);
    p.setPen(th.bordure);
    // The top edge stops under the active tab, which opens onto its page.
    int debut = panneau.left(), fin = panneau.right();
    const int courant = m_onglets->currentIndex();
    if (courant >= 0 && m_onglets->isTabVisible(courant)) {
        // tabRect() is relative to the tab bar, so its position is added. For a panel from 0 to
        // 799 and a tab from 60 to 139, the edge is drawn from 0 to 60 and from 140 to 799; with
        // no visible current tab it is one full line.
        const QRect onglet = m_onglets->tabRect(courant).translated(m_onglets->pos());
        p.drawLine(debut, panneau.top(), onglet.left(), panneau.top());
        debut = onglet.right() + 1;
    }
    p.drawLine(debut, panneau.top(), fin, panneau.top());
    p.drawLine(panneau.left(), panneau.bottom(), fin, panneau.bottom());
}
