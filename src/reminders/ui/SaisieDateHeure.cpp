/*
 * Pairs a date input with a time input and reads or sets them as one moment cut to the minute.
 */
#include "SaisieDateHeure.h"

#include "core/Formats.h"
#include "core/Horloge.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QTimeEdit>

// Both inputs are children of `parent`; this object only keeps pointers to them.
SaisieDateHeure::SaisieDateHeure(QWidget *parent, const QString &nomDate, const QString &nomHeure)
    : m_date(new QDateEdit(parent))
    , m_heure(new QTimeEdit(parent))
{
    m_date->setObjectName(nomDate);
    m_date->setAccessibleName(QStringLiteral("Date"));
    m_date->setDisplayFormat(Formats::courant().formatDate());
    m_date->setCalendarPopup(true);
    m_heure->setObjectName(nomHeure);
    m_heure->setAccessibleName(QStringLiteral("Heure"));
    m_heure->setDisplayFormat(QStringLiteral("HH:mm"));
}

// Makes a new layout on each call, so it is meant to be called once and the result added to the
// window's own layout.
QHBoxLayout *SaisieDateHeure::rangee() const
{
    auto *h = new QHBoxLayout;
    h->addWidget(m_date);
    h->addWidget(m_heure);
    h->addStretch();
    return h;
}

QDateTime SaisieDateHeure::valeur() const
{
    const QTime t = m_heure->time();
    // Rebuilt from hour and minute to drop seconds the input may hold without displaying them:
    // 14:35:48 gives 14:35:00.
    return QDateTime(m_date->date(), QTime(t.hour(), t.minute()));
}

void SaisieDateHeure::setValeur(const QDateTime &moment)
{
    m_date->setDate(moment.date());
    m_heure->setTime(QTime(moment.time().hour(), moment.time().minute()));
}

void SaisieDateHeure::metMaintenant()
{
    setValeur(maintenant());
}
