/*
 * A right-aligned entry field that filters typed characters and, when editing ends, reads its text
 * as a number and rewrites it in the standard form with its unit.
 */
#include "ChampValeurUnite.h"

#include "catalogue/ValeurUnite.h"
#include "core/Messagerie.h"

#include <QKeyEvent>

ChampValeurUnite::ChampValeurUnite(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight);
    connect(this, &QLineEdit::editingFinished, this, &ChampValeurUnite::metEnForme);
}

void ChampValeurUnite::setUnite(const QString &unite)
{
    // The text shown is not redrawn: set the unit before calling setValeur.
    m_unite = unite;
}

double ChampValeurUnite::valeur() const
{
    return lectureValeurUnite(text());
}

void ChampValeurUnite::setValeur(double valeur)
{
    setText(texteValeurUnite(valeur, m_unite));
}

void ChampValeurUnite::metEnForme()
{
    setValeur(valeur());
}

void ChampValeurUnite::keyPressEvent(QKeyEvent *event)
{
    const QString texte = event->text();
    // Keys without printable text, such as Backspace or Enter, skip the filter.
    if (!texte.isEmpty() && texte.at(0).isPrint()) {
        static const QString permis = QStringLiteral("0123456789+-., \u00A0");
        for (const QChar c : texte)
            if (!permis.contains(c) && !m_unite.contains(c)) {
                // Returning without calling the base class leaves the text unchanged.
                Messagerie::courante().bip();
                return;
            }
    }
    QLineEdit::keyPressEvent(event);
}
