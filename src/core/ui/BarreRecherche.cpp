#include "BarreRecherche.h"

#include "core/Messagerie.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>

BarreRecherche::BarreRecherche(QTableView *vue, QWidget *parent)
    : QWidget(parent)
    , m_vue(vue)
    , m_champ(new QLineEdit(this))
    , m_precedent(new QPushButton(QStringLiteral("&Précédent"), this))
    , m_suivant(new QPushButton(QStringLiteral("S&uivant"), this))
    , m_note(new QLabel(this))
{
    setObjectName(QStringLiteral("BarreRecherche"));
    auto *etiquette = new QLabel(QStringLiteral("Rechercher :"), this);
    etiquette->setBuddy(m_champ);
    m_champ->setObjectName(QStringLiteral("Ed_Recherche"));
    m_champ->setAccessibleName(QStringLiteral("Rechercher"));
    m_champ->setClearButtonEnabled(true);
    m_champ->setPlaceholderText(QStringLiteral("Texte à trouver dans la liste (Ctrl+F)"));
    m_precedent->setObjectName(QStringLiteral("Btn_RecherchePrecedent"));
    m_precedent->setAccessibleName(QStringLiteral("Précédent"));
    m_precedent->setToolTip(QStringLiteral("Ligne précédente contenant le texte (Maj+F3)"));
    m_precedent->setAutoDefault(false);
    m_suivant->setObjectName(QStringLiteral("Btn_RechercheSuivant"));
    m_suivant->setAccessibleName(QStringLiteral("Suivant"));
    m_suivant->setToolTip(QStringLiteral("Ligne suivante contenant le texte (F3)"));
    m_suivant->setAutoDefault(false);
    m_note->setObjectName(QStringLiteral("LbRecherche"));

    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(etiquette);
    h->addWidget(m_champ, 1);
    h->addWidget(m_precedent);
    h->addWidget(m_suivant);
    h->addWidget(m_note);

    connect(m_champ, &QLineEdit::textEdited, this, [this](const QString &texte) {
        m_note->clear();
        if (!texte.isEmpty())
            cherche(false, true);
    });
    connect(m_champ, &QLineEdit::returnPressed, this, [this] { cherche(false); });
    connect(m_suivant, &QPushButton::clicked, this, [this] { cherche(false); });
    connect(m_precedent, &QPushButton::clicked, this, [this] { cherche(true); });
    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), this, [this] { cherche(false); });
    auto *majF3 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this, [this] { cherche(true); });
    auto *ctrlF = new QShortcut(QKeySequence::Find, this, [this] {
        m_champ->setFocus(Qt::ShortcutFocusReason);
        m_champ->selectAll();
    });
    for (QShortcut *s : {f3, majF3, ctrlF})
        s->setContext(Qt::WindowShortcut);
}

bool BarreRecherche::correspond(int ligne, const QString &texte) const
{
    const QAbstractItemModel *m = m_vue->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (!m_vue->isColumnHidden(c) && m->index(ligne, c).data().toString().contains(texte, Qt::CaseInsensitive))
            return true;
    return false;
}

bool BarreRecherche::cherche(bool avant, bool inclus)
{
    const QString texte = m_champ->text();
    const int nombre = m_vue->model()->rowCount();
    if (texte.isEmpty() || nombre == 0 || !isEnabled())
        return false;
    const bool signale = !inclus;
    const QModelIndex courant = m_vue->selectionModel()->currentIndex();
    int depart = courant.row();
    if (!courant.isValid()) {
        depart = avant ? nombre - 1 : 0;
        inclus = true;
    }
    const int pas = avant ? -1 : 1;
    for (int i = inclus ? 0 : 1; i <= nombre; ++i) {
        const int ligne = ((depart + pas * i) % nombre + nombre) % nombre;
        if (correspond(ligne, texte)) {
            const QModelIndex index = m_vue->model()->index(ligne, 0);
            m_vue->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_vue->scrollTo(index);
            m_note->clear();
            m_note->setAccessibleName(QString());
            return true;
        }
    }
    m_note->setText(QStringLiteral("Introuvable"));
    m_note->setAccessibleName(m_note->text());
    if (signale)
        Messagerie::courante().bip();
    return false;
}
