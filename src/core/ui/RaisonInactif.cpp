#include "RaisonInactif.h"

#include <QAction>
#include <QEvent>
#include <QTextDocument>
#include <QWidget>

namespace raisonInactif {

namespace {

QString compose(const QString &bulle, const QString &raison)
{
    // On one line: a rich tooltip otherwise wraps at a narrow width.
    const QString motif = QStringLiteral("<nobr><i>%1</i></nobr>").arg(raison.toHtmlEscaped());
    if (bulle.isEmpty())
        return motif;
    const QString debut = Qt::mightBeRichText(bulle) ? bulle : bulle.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return debut + QStringLiteral("<br>") + motif;
}

// Follows one command: keeps its hint and shows the reason while the command is disabled.
// Both kinds of command have setToolTip, toolTip, isEnabled and an accessible description
// (an action's is its status tip, the one screen readers and the status bar read).
class Suivi : public QObject
{
public:
    template<typename Commande>
    explicit Suivi(Commande *commande)
        : QObject(commande)
        , m_description(description(commande))
    {
        setObjectName(QStringLiteral("RaisonInactif"));
    }

    QString raison;

    template<typename Commande>
    void applique(Commande *c)
    {
        const QString affichee = c->toolTip();
        // A tooltip that is not ours is the command's new hint.
        if (affichee != m_affichee)
            m_bulle = affichee;
        const bool motive = !c->isEnabled() && !raison.isEmpty();
        m_affichee = motive ? compose(m_bulle, raison) : m_bulle;
        if (affichee != m_affichee)
            c->setToolTip(m_affichee);
        decris(c, motive && !m_description.isEmpty() ? m_description + QLatin1Char(' ') + raison : motive ? raison : m_description);
    }

    bool eventFilter(QObject *objet, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ToolTipChange)
            applique(static_cast<QWidget *>(objet));
        return false;
    }

private:
    static QString description(const QWidget *w) { return w->accessibleDescription(); }
    static QString description(const QAction *a) { return a->statusTip(); }
    static void decris(QWidget *w, const QString &texte) { w->setAccessibleDescription(texte); }
    static void decris(QAction *a, const QString &texte) { a->setStatusTip(texte); }

    QString m_description;
    QString m_bulle;
    QString m_affichee;
};

Suivi *trouve(const QObject *commande)
{
    return dynamic_cast<Suivi *>(commande->findChild<QObject *>(QStringLiteral("RaisonInactif"), Qt::FindDirectChildrenOnly));
}

template<typename Commande>
Suivi *suivi(Commande *c)
{
    if (Suivi *s = trouve(c))
        return s;
    auto *s = new Suivi(c);
    if constexpr (std::is_base_of_v<QWidget, Commande>)
        c->installEventFilter(s);
    else
        QObject::connect(c, &QAction::changed, s, [s, c] { s->applique(c); });
    return s;
}

template<typename Commande>
void attacheA(Commande *c, const QString &raison)
{
    Suivi *s = suivi(c);
    s->raison = raison;
    s->applique(c);
}

} // namespace

void attache(QWidget *commande, const QString &raison)
{
    attacheA(commande, raison);
}

void attache(QAction *commande, const QString &raison)
{
    attacheA(commande, raison);
}

void aVenir(QWidget *commande)
{
    commande->setEnabled(false);
    attache(commande, VersionUlterieure);
}

void aVenir(QAction *commande)
{
    commande->setEnabled(false);
    attache(commande, VersionUlterieure);
}

QString raison(const QObject *commande)
{
    const Suivi *s = trouve(commande);
    return s ? s->raison : QString();
}

} // namespace raisonInactif
